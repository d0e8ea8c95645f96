// Where a writer's file goes: checks made when the writer is created, and the save at its end.
#pragma once

#include <string>

namespace Kastrel {

// Whether a file can be made at path: a name, in a folder that exists and may be written.
bool CanMakeFile(const std::string& path);
// Saves bytes as the whole file path through a temporary file in the same folder renamed over
// it; 0, or -1 with an existing file unchanged.
int SaveFile(const std::string& path, const std::string& bytes);

} // namespace Kastrel
