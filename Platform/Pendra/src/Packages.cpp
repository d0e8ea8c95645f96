// The package registry and the base package.
#include "Pendra/Packages.h"

#include "Generation.h"

#include <atomic>

namespace Pendra {
namespace {
std::atomic<std::uint64_t> generation{1};
}  // namespace

std::uint64_t InstallationGeneration() { return generation.load(); }
void NoteInstallationChange() { generation.fetch_add(1); }

Packages::Package::Package() = default;
Packages::Package::~Package() = default;

FileSpec Packages::Package::GetResourceFolderSpecSelf(bool mustExist) const
{
    if (!m_resources.IsValid() || (mustExist && !FileSpecFunctions().IsFolder(m_resources)))
        return FileSpec();
    return m_resources;
}

Packages& Packages::GetInstance()
{
    static Packages instance;
    return instance;
}

void Packages::PushPackage(std::unique_ptr<Package> package)
{
    if (!package)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_packages.push_back(std::move(package));
    NoteInstallationChange();
}

std::unique_ptr<Packages::Package> Packages::PopPackage()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_packages.empty())
        return nullptr;
    std::unique_ptr<Package> last = std::move(m_packages.back());
    m_packages.pop_back();
    NoteInstallationChange();
    return last;
}

std::vector<FileSpec> Packages::GetResourceFolders() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<FileSpec> folders;
    for (auto it = m_packages.rbegin(); it != m_packages.rend(); ++it) {
        const FileSpec folder = (*it)->GetResourceFolderSpecSelf(false);
        if (folder.IsValid())
            folders.push_back(folder);
        if (!(*it)->GetGoToNextIfNotFound())
            break;
    }
    return folders;
}

}  // namespace Pendra
