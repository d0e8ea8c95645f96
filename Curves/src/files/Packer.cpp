// Collecting curve files into an archive and unpacking archives into a curve folder.
#include "files/Packer.h"

#include "AtomicFile.h"

#include "FileStatus.h"
#include "Log.h"
#include "StoredName.h"

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include <Fylgrin/Fylgrin.h>
#include <Rebbelon/FilePacker.h>

#include <algorithm>
#include <cstdio>
#include <new>

namespace Sarnith {

namespace {

void Progress(int severity, const std::string& text)
{
    LogMessage(LOG_PROGRESS, severity, text);
}

std::string QuotedMember(const std::string& text)
{
    return "\"" + text + "\"";
}

// The whole file, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    FILE* file = fopen_regular_utf8(path.c_str());
    if (!file)
        return false;
    bytes.clear();
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    const bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

} // namespace

bool Sarnith_TPacker::IsUnpackableName(const std::string& name)
{
    return !CurveFolderMemberName(name).empty();
}

Sarnith_TPacker::Sarnith_TPacker(Sarnith_TResourceMgr* manager, const char* const* names,
                                 const std::string& path)
    : libraryHandle(manager), archivePath(path)
{
    std::vector<std::string> collected;
    for (const char* const* name = names; name && *name; ++name) {
        std::unique_ptr<Sarnith_TResource> resource(new (std::nothrow)
                                                        Sarnith_TResource(manager, std::string(*name), 0));
        const int status = resource ? resource->GetError() : -1;
        if (resource && resource->GetCurve() && IsAcceptedCurveStatus(status) && status != -57) {
            resource->Pack(collected);
        } else {
            Progress(SARNITH_SEVERITY_WARNING,
                     "File " + QuotedMember(*name) +
                         " could not be openend and will not be addded to archive " +
                         QuotedMember(archivePath));
        }
    }
    const std::string root = manager ? manager->RootDir() : std::string();
    for (const std::string& name : collected) {
        std::vector<char> bytes;
        if (ReadWholeFile(root + name, bytes)) {
            files[name] = std::move(bytes);
        } else {
            Progress(SARNITH_SEVERITY_WARNING, "File " + QuotedMember(name) +
                                                   " could not be opened will not addded to archive " +
                                                   QuotedMember(archivePath));
            missingFiles.push_back(name);
        }
    }
}

Sarnith_TPacker::Sarnith_TPacker(Sarnith_TResourceMgr* manager, const std::string& path,
                                 const std::string& dir)
    : libraryHandle(manager), archivePath(path)
{
    Progress(SARNITH_SEVERITY_INFO, "Opening archive " + QuotedMember(archivePath) + " ...");
    archive.reset(new (std::nothrow) FilePacker(archivePath.c_str(), FilePacker::ModeRead, nullptr));
    if (!archive) {
        LogError("Failed to initialize archive, probably memory problem");
        if (libraryHandle)
            libraryHandle->SetLastError(-251);
        return;
    }
    char reason[FilePacker::kNameBufferSize] = {};
    if (const int error = archive->GetError(reason)) {
        LogError(std::string("Failed to open archive, reason: ") + reason);
        if (libraryHandle)
            libraryHandle->SetLastError(error == FilePacker::ErrorNotArchive ? -252 : -251);
        archive.reset();
        return;
    }
    unpackDir = !dir.empty() ? dir : (manager ? manager->RootDir() : std::string());
    if (!unpackDir.empty() && unpackDir.back() != '/' && unpackDir.back() != '\\')
        unpackDir += '/';
    const char* bytes = nullptr;
    size_t count = 0;
    char name[FilePacker::kNameBufferSize];
    while (archive->UnpackFileAsBuffer(&bytes, &count, name) == 0) {
        // Members written with "\" name the same file as with "/".
        const std::string member = CurveFolderMemberName(name);
        if (member.empty()) {
            LogError("File " + QuotedMember(name) + " of archive " + QuotedMember(archivePath) +
                     " lies outside the curve folder and will not be unpacked");
            continue;
        }
        if (FileExists((unpackDir + member).c_str()) == -1) {
            Progress(SARNITH_SEVERITY_INFO, "File " + QuotedMember(member) + " will be copied.");
        } else {
            Progress(SARNITH_SEVERITY_INFO, "File " + QuotedMember(member) + " already exists.");
            if (std::find(existingFiles.begin(), existingFiles.end(), member) == existingFiles.end())
                existingFiles.push_back(member);
        }
        files[member].assign(bytes, bytes + count);
    }
}

Sarnith_TPacker::~Sarnith_TPacker() = default;

int Sarnith_TPacker::Pack()
{
    auto failed = [&](const std::string& text) {
        LogError(text);
        if (libraryHandle)
            libraryHandle->SetLastError(-250);
        return -250;
    };
    Progress(SARNITH_SEVERITY_INFO, "Creating archive " + QuotedMember(archivePath) + " ...");
    std::unique_ptr<FilePacker> writer(new (std::nothrow)
                                           FilePacker(archivePath.c_str(), FilePacker::ModeCreate, ""));
    if (!writer)
        return failed("Failed to create archive, probably memory problem");
    char reason[FilePacker::kNameBufferSize] = {};
    if (writer->GetError(reason) != 0)
        return failed(std::string("Failed to create archive, reason: ") + reason);
    for (const auto& [name, bytes] : files) {
        if (writer->AddFileAsBuffer(bytes.data(), bytes.size(), name.c_str()) != 0) {
            writer->GetError(reason);
            writer->Abandon();
            return failed("Failed to add the file " + QuotedMember(name) + " to archive " +
                          QuotedMember(archivePath) + ", reason: " + reason);
        }
        Progress(SARNITH_SEVERITY_INFO, "File " + QuotedMember(name) + " successfully addded to archive " +
                                            QuotedMember(archivePath));
    }
    if (writer->Close() != 0) {
        writer->GetError(reason);
        return failed(std::string("Failed to create archive, reason: ") + reason);
    }
    return 0;
}

int Sarnith_TPacker::Unpack(int overwrite)
{
    for (const auto& [name, bytes] : files) {
        if (overwrite == 0 &&
            std::find(existingFiles.begin(), existingFiles.end(), name) != existingFiles.end())
            continue;
        const std::string path = unpackDir + name;
        if (WriteFileAtomically(path, bytes.data(), bytes.size()) != 0) {
            LogError("Failed to unpack the file " + QuotedMember(path));
            if (libraryHandle)
                libraryHandle->SetLastError(-1);
            return -1;
        }
    }
    return 0;
}

} // namespace Sarnith
