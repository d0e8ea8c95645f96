// The press database: temporary databases for export and import, and press archives.
#include "PressIO.h"

#include "FileFunctions.h"
#include "Session.h"

#include <Rebbelon/FilePacker.h>
#include <Tollomir/StaleTempFiles.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace Quentic {

namespace {


// A new folder of its own in folder (empty when it cannot be made), so that exports and imports
// of several processes never share files: a temporary folder of the shared folders' creator,
// held while the database on it lives, and cleared by a later run should this one be killed.
std::shared_ptr<Tollomir::TemporaryEntry> MakeTemporaryFolder(const std::string& folder, const char* prefix)
{
    const std::string target = JoinPath(folder, std::string(prefix));
    Tollomir::RemoveStaleTemporaryFilesOf(target);
    auto entry = std::make_shared<Tollomir::TemporaryEntry>(Tollomir::CreateTemporaryFolder(target, 0700));
    return *entry ? entry : nullptr;
}

// The database on a temporary folder; the folder goes with the last pointer.
std::shared_ptr<PressIO> MakeTemporary(const std::shared_ptr<Tollomir::TemporaryEntry>& folder, int logHandle)
{
    return std::shared_ptr<PressIO>(new PressIO(folder->Path(), logHandle), [folder](PressIO* io) {
        delete io;
        folder->Remove();
    });
}

} // namespace

std::shared_ptr<PressIO> PressIO::CreateForExport(const std::string& root, int logHandle)
{
    const std::string folder = WorkFolder(root);
    const auto exportFolder = EnsureFolder(folder) == 0 ? MakeTemporaryFolder(folder, "export") : nullptr;
    if (!exportFolder) {
        LogLine(logHandle, 0, kPressIOCategory, "Error creating IO object for export in folder %s", root.c_str());
        return nullptr;
    }
    std::shared_ptr<PressIO> io = MakeTemporary(exportFolder, logHandle);
    if (io->Status() != 0 || io->Read() != 0)
        return nullptr;
    return io;
}

int PressIO::SaveToArchive(const std::string& archivePath)
{
    if (Save() != 0)
        return -1;
    FilePacker packer(archivePath.c_str(), FilePacker::ModeCreate, kArchiveIdentification);
    char reason[FilePacker::kNameBufferSize] = {};
    if (packer.GetError(reason) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "Error opening file %s for export: %s", archivePath.c_str(), reason);
        return -1;
    }
    if (packer.AddFile(m_databasePath.c_str(), DatabaseFileName().c_str()) != 0) {
        ErrorLine(m_logHandle, kPressIOCategory, "Error adding file %s to archive %s", m_databasePath.c_str(),
                  archivePath.c_str());
        packer.Abandon();
        return -1;
    }
    // The archive takes the place of the target only when it is complete.
    if (packer.Close() != 0) {
        packer.GetError(reason);
        ErrorLine(m_logHandle, kPressIOCategory, "Error writing archive %s: %s", archivePath.c_str(), reason);
        return -1;
    }
    return 0;
}

std::shared_ptr<PressIO> PressIO::CreateForImport(const std::string& archivePath, const std::string& root,
                                                  int logHandle)
{
    FilePacker packer(archivePath.c_str(), FilePacker::ModeRead, kArchiveIdentification);
    char reason[FilePacker::kNameBufferSize] = {};
    if (packer.GetError(reason) != 0) {
        ErrorLine(logHandle, kPressIOCategory, "Error opening file %s for import: %s", archivePath.c_str(), reason);
        return nullptr;
    }
    // A press archive holds the database file and nothing else.
    if (packer.MemberNames() != std::vector<std::string>{DatabaseFileName()}) {
        ErrorLine(logHandle, kPressIOCategory, "Error opening file %s for import: %s", archivePath.c_str(),
                  ("the archive does not hold just the file " + DatabaseFileName()).c_str());
        return nullptr;
    }
    const std::string folder = WorkFolder(root);
    const auto importFolder = EnsureFolder(folder) == 0 ? MakeTemporaryFolder(folder, "import") : nullptr;
    if (!importFolder) {
        LogLine(logHandle, 0, kPressIOCategory, "Error creating IO object for import in folder %s", root.c_str());
        return nullptr;
    }
    std::shared_ptr<PressIO> io = MakeTemporary(importFolder, logHandle);
    // A database that did not unpack whole is no import: nothing of it is used.
    if (packer.UnpackFile(importFolder->Path().c_str(), reason) != 0) {
        LogLine(logHandle, 0, kPressIOCategory, "Error unpacking file %s", archivePath.c_str());
        ErrorLine(logHandle, kPressIOCategory, "Error unpacking file %s: %s", archivePath.c_str(), reason);
        return nullptr;
    }
    if (io->Status() != 0 || io->Read() != 0)
        return nullptr;
    return io;
}

} // namespace Quentic
