// The layouts one measuring window keeps in the layout store: adding, replacing and removing
// its own, the names they are stored under, and going back to the ones kept.
#include "LayoutEntries.h"

#include <algorithm>

#include <QString>

#include <Nucleorin/TCgats.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/TLayout.h>

namespace Measure {
namespace Panel {

namespace {

// Far more windows than a process shows at once hold a layout of one name.
const int kMaxSameNames = 1000;

} // namespace

bool sameLayoutName(const std::string& a, const std::string& b)
{
    return QString::fromUtf8(a.c_str()).compare(QString::fromUtf8(b.c_str()), Qt::CaseInsensitive) == 0;
}

LayoutEntries::~LayoutEntries()
{
    for (const Entry& entry : m_entries)
        takeOut(entry);
}

std::vector<LayoutEntries::Entry>::iterator LayoutEntries::find(const std::string& name)
{
    return std::find_if(m_entries.begin(), m_entries.end(),
                        [&name](const Entry& entry) { return sameLayoutName(entry.name, name); });
}

bool LayoutEntries::stillStored(const Entry& entry)
{
    return entry.layout && TCMS_LayoutFind(entry.stored.c_str()) == entry.layout;
}

void LayoutEntries::takeOut(const Entry& entry)
{
    // A layout of that name that someone else stored since is not the window's.
    if (stillStored(entry))
        TCMS_LayoutRemove(entry.stored.c_str());
}

std::string LayoutEntries::freeName(const std::string& name)
{
    if (!TCMS_LayoutExists(name.c_str()))
        return name;
    for (int n = 2; n <= kMaxSameNames; ++n) {
        const std::string numbered = name + " (" + std::to_string(n) + ")";
        if (!TCMS_LayoutExists(numbered.c_str()))
            return numbered;
    }
    // The store then refuses the name, and the window says so.
    return name;
}

int LayoutEntries::add(const ChartContext& context, const char* instrument, const std::string& name,
                       const TCgats& chart)
{
    remove(name);
    const std::string stored = freeName(name);
    const int r = addLayout(context, instrument, stored.c_str(), chart, name.c_str());
    if (r != 0)
        return r;
    m_entries.push_back({name, stored, TCMS_LayoutFind(stored.c_str())});
    return 0;
}

std::string LayoutEntries::storedName(const std::string& name) const
{
    for (const Entry& entry : m_entries)
        if (sameLayoutName(entry.name, name))
            return entry.stored;
    return name;
}

void LayoutEntries::remove(const std::string& name)
{
    const auto at = find(name);
    if (at == m_entries.end())
        return;
    takeOut(*at);
    m_entries.erase(at);
}

void LayoutEntries::restore(const Kept& kept)
{
    const auto sameLayout = [](const Entry& a, const Entry& b) { return a.layout == b.layout; };
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (std::none_of(kept.begin(), kept.end(), [&](const Entry& k) { return sameLayout(k, *it); })) {
            takeOut(*it);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (const Entry& k : kept) {
        if (std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return sameLayout(e, k); }))
            continue;
        const TCgats* chart = k.layout ? k.layout->GetCgats() : nullptr;
        if (!chart)
            continue;
        // The layout as it was stored: its chart, instrument and types; under its stored name
        // when that is free again (the model and the controller read it by that name).
        const std::string stored = TCMS_LayoutExists(k.stored.c_str()) ? freeName(k.name) : k.stored;
        const char* instrument = k.layout->GetSpectrophotometer();
        if (TCMS_LayoutAddFromCgats(stored.c_str(), chart, instrument ? instrument : "", k.layout->GetTypes(),
                                    false) == 0)
            m_entries.push_back({k.name, stored, TCMS_LayoutFind(stored.c_str())});
    }
}

} // namespace Panel
} // namespace Measure
