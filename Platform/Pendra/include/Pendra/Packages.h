// The package registry: the packages of the process (the program's, and any others pushed)
// whose resources folders the localisation searches, the last pushed first.
#pragma once

#include <Pendra/FileSpec.h>
#include <Pendra/Pendra_export.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Pendra {

// A number that changes whenever what resource and text look-ups can find may have changed: a
// package pushed or popped, the application package folder override set, the language set.
// Callers that keep resolved folders or texts resolve them again when it differs from the one
// they resolved them under.
PENDRA_EXPORT std::uint64_t InstallationGeneration();

class PENDRA_EXPORT Packages {
public:
    class PENDRA_EXPORT Package {
    public:
        Package();
        virtual ~Package();
        Package(const Package&) = delete;
        Package& operator=(const Package&) = delete;

        // The package's resources folder: the folder given to SetResourceFolder; an invalid
        // FileSpec when none was given, or when mustExist is true and it is no folder.
        // Derived packages add their own layouts.
        virtual FileSpec GetResourceFolderSpecSelf(bool mustExist) const;

        void SetRoot(const FileSpec& root) { m_root = root; }
        const FileSpec& GetRoot() const { return m_root; }
        void SetResourceFolder(const FileSpec& folder) { m_resources = folder; }
        // True: a look-up that finds nothing in this package goes on to the next one.
        void SetGoToNextIfNotFound(bool goOn) { m_goToNext = goOn; }
        bool GetGoToNextIfNotFound() const { return m_goToNext; }

    private:
        FileSpec m_root;
        FileSpec m_resources;
        bool m_goToNext = false;
    };

    static Packages& GetInstance();

    // Adds a package in front of the others; the registry owns it from now on. Null is ignored.
    void PushPackage(std::unique_ptr<Package> package);
    // Removes the package pushed last and hands it back (null when there is none).
    std::unique_ptr<Package> PopPackage();
    // The resources folders to search, the last pushed package first, up to and including the
    // first package that does not go on to the next; packages without one are skipped.
    std::vector<FileSpec> GetResourceFolders() const;

private:
    Packages() = default;
    mutable std::mutex m_mutex;
    std::vector<std::unique_ptr<Package>> m_packages;
};

}  // namespace Pendra
