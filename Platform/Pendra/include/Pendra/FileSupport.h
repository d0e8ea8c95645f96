// Folders of the installation that the system library knows by a four-character type code.
#pragma once

#include <Pendra/FileSpec.h>
#include <Pendra/Pendra_export.h>

#include <cstdint>
#include <filesystem>

namespace Pendra {
namespace FileSupport {

// The folder type of the folder that holds the program's executable: 'bina'.
constexpr std::uint32_t kAppBinaryFolderType = 0x62696E61;

// The application package folder of a type: for kAppBinaryFolderType the folder of the running
// executable (or the folder set by SetAppPackageFolderOverride). Other types give an invalid
// FileSpec. create asks for a missing folder to be made; the program's folder always
// exists, so it changes nothing here.
PENDRA_EXPORT FileSpec GetAppPackageFolder(std::uint32_t folderType, bool create);

// Makes GetAppPackageFolder answer folder instead of the executable's folder (tests that lay out
// an installation); an empty path restores the executable's folder.
PENDRA_EXPORT void SetAppPackageFolderOverride(const std::filesystem::path& folder);

}  // namespace FileSupport
}  // namespace Pendra
