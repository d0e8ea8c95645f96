// The folder and name rules of the screen resource manager.
#pragma once

#include <string>

namespace Kovaterm {

// A folder with its environment reference expanded, "\" read as "/", trailing blanks and
// separators removed and one "/" appended. An empty folder stands for the screens folder (and
// stays empty when that is not set, meaning the current folder).
std::string NormaliseFolder(const char* folder);

// Whether two normalised folders are the same: equal ignoring ASCII case, or the same folder on
// disk.
bool SameFolder(const std::string& first, const std::string& second);

// A name read from a file or given as a dot code: not empty, no "/" or "\", not "." or "..".
bool IsSingleName(const std::string& name);

// folder + name when that file exists, else the first entry of folder whose name matches ignoring
// ASCII case; empty when neither exists.
std::string FindFile(const std::string& folder, const std::string& name);

// Why the dot file "scrinfo_<code>.dat" of a normalised folder cannot be read, naming its path and
// what it is, when something stands at that name that is not a readable regular file; else empty.
std::string DotFileFailure(const std::string& folder, const std::string& code);

bool EqualsNoCase(const std::string& first, const std::string& second);
bool StartsWithNoCase(const std::string& text, const char* prefix);
std::string LowerCase(std::string text);

} // namespace Kovaterm
