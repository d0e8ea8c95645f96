// Reading and writing whole files in tests, and the paths of the test data folders.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace TestSupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
// 4 KiB of bytes from a fixed linear congruential sequence, with no line a CGATS reader takes.
std::string unreadableBytes();

// The demo installation folder data/ of the source tree ($HALVORN_DATA_DIR when set).
std::filesystem::path dataDir();
// The source folder of the project ($HALVORN_SOURCE_DIR when set, else the one built from).
std::filesystem::path sourceDir();

// The names of the entries directly in folder (files, folders and links alike).
std::set<std::string> namesIn(const std::filesystem::path& folder);

// Every entry under folder, one line each: its path relative to folder, its kind, and for files
// the size and modification time, in path order. Two listings differ when something was added,
// removed or rewritten (the checkout's data/ must come out of a test as it went in).
std::vector<std::string> folderListing(const std::filesystem::path& folder);

}  // namespace TestSupport
