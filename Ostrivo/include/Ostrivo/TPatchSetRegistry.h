// The patch sets of the installation: CGATS files "*.it8" in the read-only folder
// "layout/patchset", read once and kept under their GUI names (case ignored; the first file
// found keeps a name). Read-only after loading.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <Colvarin/Types.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/Ostrivo_export.h>

namespace Ostrivo {

class OSTRIVO_EXPORT TPatchSetRegistry {
public:
    // A missing or empty folder gives an empty registry; unreadable files are skipped.
    explicit TPatchSetRegistry(const TCMSLibraryPtr& library);

    // Names of the sets of that ink set, ascending without regard to case.
    std::vector<std::string> List(int inkSet) const;
    // The set of that name (case ignored), or null; owned by the registry.
    const TCgats* Find(const char* name) const;
    std::size_t Size() const { return m_sets.size(); }

private:
    struct LessNoCase {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    TCMSLibraryPtr m_library;
    std::map<std::string, std::shared_ptr<TCgats>, LessNoCase> m_sets;
};

} // namespace Ostrivo
