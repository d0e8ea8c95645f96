// Loading the patch sets from the read-only folder "layout/patchset".
#include <Ostrivo/TPatchSetRegistry.h>

#include <strings.h>

#include <Cadrillo/Cadrillo.h>
#include <Colvarin/Paths.h>
#include <Ostrivo/TLayoutStore.h>

namespace Ostrivo {

bool TPatchSetRegistry::LessNoCase::operator()(const std::string& a, const std::string& b) const
{
    return strcasecmp(a.c_str(), b.c_str()) < 0;
}

TPatchSetRegistry::TPatchSetRegistry(const TCMSLibraryPtr& library) : m_library(library)
{
    char pattern[256] = {0};
    if (TCMS_GetPath(m_library, pattern, sizeof pattern, "layout\\patchset", "*", "it8", "r", false,
                     kLayoutSearchCharacters) != 0)
        return;
    cdl_search* search = fsinit(0, pattern, "");
    if (!search)
        return;
    std::vector<char> file(CDL_PATH_MAX, '\0');
    while (fsearch(search, file.data()) > 0) {
        auto chart = std::make_shared<TCgats>(file.data());
        const char* name = chart->GetGUIName();
        if (chart->GetError() != 0 || !name)
            continue;
        m_sets.emplace(name, std::move(chart)); // an equal name keeps the first set
    }
    fsfree(search);
}

std::vector<std::string> TPatchSetRegistry::List(int inkSet) const
{
    std::vector<std::string> names;
    for (const auto& entry : m_sets)
        if (entry.second->GetInkSetNumber() == inkSet)
            names.push_back(entry.first);
    return names;
}

const TCgats* TPatchSetRegistry::Find(const char* name) const
{
    if (!name)
        return nullptr;
    const auto it = m_sets.find(name);
    return it == m_sets.end() ? nullptr : it->second.get();
}

} // namespace Ostrivo
