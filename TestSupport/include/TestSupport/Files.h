// Reading and writing whole files in tests, and the paths of the test data folders.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// The demo installation folder data/ of the source tree ($HALVORN_DATA_DIR when set).
std::filesystem::path dataDir();
// The source folder of the project ($HALVORN_SOURCE_DIR when set, else the one built from).
std::filesystem::path sourceDir();

}  // namespace TestSupport
