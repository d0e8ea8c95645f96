// The press record in its group of the press database: writing brings the group in line with
// the record (lists synchronised in place), reading fills a fresh record and rejects what it
// cannot trust.
#include "Press.h"

#include "Session.h"

#include <Colvarin/Processes.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace Quentic {

namespace {

const char kCategory[] = "Press";

// The item names of a press group that reading recognises.
enum class Field {
    PressName, PressType, PressSubType, PressPC, OEMType, DFEName, HotFolder, DFEVersion,
    MaxWidth, MaxHeight, MinWidth, MinHeight,
    White, DoubleStrike, Magenta1, InkLimitation, InlineSpectro, Rotate, Mirroring,
    Resolution, InkSet, Substrate, Screen, InkType, Connected, CurrentCMSID, CMSInfoGroup, Epm,
    SubstrateDimensions, SubstrateNames
};

const char* const kFieldNames[] = {
    "PressName", "PressType", "PressSubType", "PressPC", "OEMType", "DFEName", "hotfolder", "dfeversion",
    "maxwidth", "maxheight", "minwidth", "minheight",
    "white", "doublestrike", "magenta1", "inklimitation", "inlinespectro", "rotate", "mirroring",
    "resolution", "inkset", "substrate", "screen", "inktype", "connected", "currentcmsid", "CMSInfo", "epm",
    "substrate-dimensions", "substrate-names"};

std::optional<Field> FieldOf(const std::string& name)
{
    for (std::size_t i = 0; i < sizeof kFieldNames / sizeof kFieldNames[0]; ++i) {
        if (name == kFieldNames[i])
            return static_cast<Field>(i);
    }
    return std::nullopt;
}

using Items = std::vector<PressItem>;

Items Children(const PressIO& database, PressIO::Item group)
{
    Items items;
    for (PressIO::Item child = database.FirstChildItem(group); child; child = database.NextItem(child))
        items.push_back(database.ReadItem(child));
    return items;
}

QNBPressInfo::Resolution ReadResolution(const PressIO& database, PressIO::Item group)
{
    QNBPressInfo::Resolution resolution{-1.0, -1.0};
    for (const PressItem& item : Children(database, group)) {
        if (item.name == "horizontal")
            resolution.first = item.doubleValue;
        else if (item.name == "vertical")
            resolution.second = item.doubleValue;
    }
    return resolution;
}

QNBPressInfo::InkSet ReadInkSet(const PressIO& database, PressIO::Item group)
{
    QNBPressInfo::InkSet inkSet;
    for (PressIO::Item info = database.FindItem("inkinfo", group); info; info = database.FindNextItem("inkinfo", info)) {
        QNBPressInfo::Ink ink;
        for (const PressItem& item : Children(database, info)) {
            if (item.name == "bookname")
                ink.first = item.DecodedValue();
            else if (item.name == "inkname")
                ink.second = item.DecodedValue();
        }
        if (ink.first.empty() || ink.second.empty())
            return {};
        inkSet.push_back(std::move(ink));
    }
    return inkSet;
}

// The first item of each of the names, in the order of names; complete when all are present.
struct Keyed {
    bool complete = true;
    std::vector<PressItem> values;
};

Keyed ReadKeyed(const PressIO& database, PressIO::Item group, const std::vector<const char*>& names)
{
    Keyed keyed;
    for (const char* name : names) {
        const PressIO::Item item = database.FindItem(name, group);
        keyed.complete = keyed.complete && item;
        keyed.values.push_back(item ? database.ReadItem(item) : PressItem());
    }
    return keyed;
}

const std::vector<const char*> kDimensionItems{"substrate", "width", "height"};
const std::vector<const char*> kNameItems{"id", "name"};

// Removes every element of name directly inside group that keep() rejects.
template <typename Keep>
void RemoveStale(PressIO& database, PressIO::Item group, const char* name, Keep keep)
{
    for (bool removed = true; removed;) {
        removed = false;
        for (PressIO::Item item = database.FindItem(name, group); item; item = database.FindNextItem(name, item)) {
            if (!keep(item)) {
                database.Remove(item);
                removed = true;
                break;
            }
        }
    }
}

// The first element of name directly inside group for which match() holds, or none.
template <typename Match>
PressIO::Item FindElement(const PressIO& database, PressIO::Item group, const char* name, Match match)
{
    for (PressIO::Item item = database.FindItem(name, group); item; item = database.FindNextItem(name, item)) {
        if (match(item))
            return item;
    }
    return nullptr;
}

bool Fails(int result, int key, const char* message)
{
    if (result == 0)
        return false;
    ErrorLine(key, kCategory, "%s", message);
    return true;
}

int Flag(bool value) { return value ? 1 : 0; }

} // namespace

std::string Press::EncodedProfile(const std::string& profile) const
{
    if (profile.empty())
        return std::string();
    // Three characters per character of the name, and one for the closing NUL.
    std::string buffer(3 * profile.size() + 1, '\0');
    TCMSDB_ProcGetEncodedName(m_library, profile.c_str(), &buffer[0]);
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

int Press::WriteCMSInfo(PressIO& database, PressIO::Item group, int cmsId, const CMSInfo& entry) const
{
    PressIO::Item info = FindCMSInfoGroup(database, group, cmsId);
    if (!info)
        info = database.AddContainer("CMSInfo", group);
    if (!info) {
        ErrorLine(m_sessionKey, kCategory, "WriteToFile() - CMS Info group");
        return -1;
    }
    const int key = m_sessionKey;
    const PrintingPreferences& p = entry.printingPreferences;
    if (Fails(database.SetInteger("CMSID", cmsId, info), key, "WriteToFile() - Error adding CMS ID") ||
        Fails(database.SetInteger("inkset", entry.inkSetNumber, info), key,
              "WriteToFile() - Error adding ink set number") ||
        Fails(database.SetString("substrate", entry.substrate, info, false), key,
              "WriteToFile() - Error adding substrate") ||
        Fails(database.SetString("screen", entry.screen, info, false), key, "WriteToFile() - Error adding screen") ||
        Fails(database.SetString("inktype", entry.inkType, info, false), key,
              "WriteToFile() - Error adding ink type") ||
        Fails(database.SetString("profile", EncodedProfile(entry.profile), info, false), key,
              "WriteToFile() - Error adding profile") ||
        Fails(database.SetString("inklimit", entry.inkLimit, info, true), key,
              "WriteToFile() - Error adding ink limitation") ||
        Fails(database.SetString("refinement", entry.refinement, info, false), key,
              "WriteToFile() - Error adding recalibration") ||
        Fails(database.SetInteger("unfinishedwork", Flag(entry.unfinishedWork), info), key,
              "WriteToFile() - Error adding unfinished work") ||
        Fails(database.SetInteger("magenta1", Flag(p.magenta1), info), key, "WriteToFile() - Error adding magenta1") ||
        Fails(database.SetInteger("white", Flag(p.white), info), key, "WriteToFile() - Error adding white") ||
        Fails(database.SetInteger("mirroring", Flag(p.mirroring), info), key,
              "WriteToFile() - Error adding mirroring") ||
        Fails(database.SetInteger("rotate", p.rotation, info), key, "WriteToFile() - Error adding rotation"))
        return -1;
    return 0;
}

int Press::WriteLists(PressIO& database, PressIO::Item group) const
{
    const int key = m_sessionKey;

    // Resolutions.
    for (const auto& resolution : m_info.resolutions) {
        if (FindElement(database, group, "resolution",
                        [&](PressIO::Item item) { return ReadResolution(database, item) == resolution; }))
            continue;
        const PressIO::Item added = database.AddContainer("resolution", group);
        if (Fails(database.SetDouble("horizontal", resolution.first, added), key,
                  "WriteToFile() - Error Adding resolution") ||
            Fails(database.SetDouble("vertical", resolution.second, added), key,
                  "WriteToFile() - Error Adding resolution"))
            return -1;
    }
    RemoveStale(database, group, "resolution", [&](PressIO::Item item) {
        const auto r = ReadResolution(database, item);
        return std::find(m_info.resolutions.begin(), m_info.resolutions.end(), r) != m_info.resolutions.end();
    });

    // Ink sets.
    for (const auto& inkSet : m_info.inkSets) {
        if (FindElement(database, group, "inkset",
                        [&](PressIO::Item item) { return ReadInkSet(database, item) == inkSet; }))
            continue;
        const PressIO::Item added = database.AddContainer("inkset", group);
        if (!added) {
            ErrorLine(key, kCategory, "WriteToFile() - Error adding ink set group");
            return -1;
        }
        for (const auto& ink : inkSet) {
            const PressIO::Item info = database.AddContainer("inkinfo", added);
            if (!info) {
                ErrorLine(key, kCategory, "WriteToFile() - Error adding ink info group");
                return -1;
            }
            if (Fails(database.SetString("bookname", ink.first, info, true) |
                          database.SetString("inkname", ink.second, info, true),
                      key, "WriteToFile() - Error adding ink and book name to ink info group"))
                return -1;
        }
    }
    RemoveStale(database, group, "inkset", [&](PressIO::Item item) {
        const auto s = ReadInkSet(database, item);
        return std::find(m_info.inkSets.begin(), m_info.inkSets.end(), s) != m_info.inkSets.end();
    });

    // Plain text lists, stored as given.
    const auto syncTexts = [&](const char* name, const std::vector<std::string>& list, const char* message) {
        for (const std::string& text : list) {
            if (FindElement(database, group, name,
                            [&](PressIO::Item item) { return database.ReadItem(item).value == text; }))
                continue;
            if (Fails(database.AddString(name, text, group, false), key, message))
                return -1;
        }
        RemoveStale(database, group, name, [&](PressIO::Item item) {
            return std::find(list.begin(), list.end(), database.ReadItem(item).value) != list.end();
        });
        return 0;
    };
    if (syncTexts("substrate", m_info.substrates, "WriteToFile() - Error adding substrate") != 0)
        return -1;

    // Substrate dimensions, keyed by substrate.
    for (const auto& [substrate, size] : m_info.substrateDimensions) {
        // clang refuses to capture a structured binding, so the lambda gets its own reference.
        PressIO::Item item = FindElement(
            database, group, "substrate-dimensions", [&, &wanted = substrate](PressIO::Item candidate) {
                const Keyed k = ReadKeyed(database, candidate, kDimensionItems);
                return k.complete && k.values[0].value == wanted;
            });
        if (!item)
            item = database.AddContainer("substrate-dimensions", group);
        if (Fails(database.SetString("substrate", substrate, item, false) |
                      database.SetDouble("width", size.first, item) | database.SetDouble("height", size.second, item),
                  key, "WriteToFile() - Error Adding/Replacing substrate dimensions"))
            return -1;
    }
    RemoveStale(database, group, "substrate-dimensions", [&](PressIO::Item item) {
        return m_info.substrateDimensions.count(ReadKeyed(database, item, kDimensionItems).values[0].value) != 0;
    });

    // Substrate names, keyed by identifier.
    for (const auto& [id, name] : m_info.substrateNames) {
        PressIO::Item item =
            FindElement(database, group, "substrate-names", [&, &wanted = id](PressIO::Item candidate) {
                const Keyed k = ReadKeyed(database, candidate, kNameItems);
                return k.complete && k.values[0].value == wanted;
            });
        if (!item)
            item = database.AddContainer("substrate-names", group);
        if (Fails(database.SetString("id", id, item, false) | database.SetString("name", name, item, false), key,
                  "WriteToFile() - Error Adding/Replacing substrate names"))
            return -1;
    }
    RemoveStale(database, group, "substrate-names", [&](PressIO::Item item) {
        return m_info.substrateNames.count(ReadKeyed(database, item, kNameItems).values[0].value) != 0;
    });

    if (syncTexts("screen", m_info.screens, "WriteToFile() - Error adding screen") != 0 ||
        syncTexts("inktype", m_info.inkTypes, "WriteToFile() - Error adding ink type") != 0)
        return -1;
    return 0;
}

int Press::WriteToFile(PressIO& database, PressIO::Item group, const int* cmsId) const
{
    const int key = m_sessionKey;
    const QNBPressInfo& i = m_info;
    if (Fails(database.SetString("PressName", i.pressName, group, false), key,
              "WriteToFile() - Error setting press name") ||
        Fails(database.SetString("PressType", i.pressType, group, false), key,
              "WriteToFile() - Error setting press type") ||
        Fails(database.SetString("PressSubType", i.pressSubType, group, false), key,
              "WriteToFile() - Error setting press subtype") ||
        Fails(database.SetString("PressPC", i.pressPC, group, false), key, "WriteToFile() - Error setting press PC") ||
        Fails(database.SetString("OEMType", i.oemType, group, false), key, "WriteToFile() - Error setting OEM type") ||
        Fails(database.SetString("DFEName", i.dfeName, group, false), key, "WriteToFile() - Error setting DFE name") ||
        Fails(database.SetString("hotfolder", i.hotFolder, group, false), key,
              "WriteToFile() - Error setting hotfolder path") ||
        Fails(database.SetString("dfeversion", i.dfeVersion, group, false), key,
              "WriteToFile() - Error setting DFE version") ||
        Fails(database.SetDouble("maxwidth", i.maxWidth, group), key,
              "WriteToFile() - Error setting max printable width") ||
        Fails(database.SetDouble("maxheight", i.maxHeight, group), key,
              "WriteToFile() - Error setting max printable height") ||
        Fails(database.SetDouble("minwidth", i.minWidth, group), key,
              "WriteToFile() - Error setting min printable width") ||
        Fails(database.SetDouble("minheight", i.minHeight, group), key,
              "WriteToFile() - Error setting min printable height") ||
        Fails(database.SetInteger("white", Flag(i.white), group), key, "WriteToFile() - Error setting white support") ||
        Fails(database.SetInteger("doublestrike", Flag(i.doubleStrike), group), key,
              "WriteToFile() - Error setting double strike support") ||
        Fails(database.SetInteger("magenta1", Flag(i.magenta1), group), key,
              "WriteToFile() - Error setting Magenta1 support") ||
        Fails(database.SetInteger("inklimitation", Flag(i.inkLimitation), group), key,
              "WriteToFile() - Error setting ink limitation support") ||
        Fails(database.SetInteger("inlinespectro", Flag(i.inlineSpectro), group), key,
              "WriteToFile() - Error setting inline measurement support") ||
        Fails(database.SetInteger("rotate", Flag(i.rotate), group), key,
              "WriteToFile() - Error setting rotate support") ||
        Fails(database.SetInteger("mirroring", Flag(i.mirroring), group), key,
              "WriteToFile() - Error setting mirroring support") ||
        Fails(database.SetInteger("epm", Flag(i.epm), group), key, "WriteToFile() - Error setting EPM support"))
        return -1;
    if (WriteLists(database, group) != 0)
        return -1;
    if (Fails(database.SetInteger("connected", Flag(m_connected), group), key,
              "WriteToFile() - Error connecting/disconnecting") ||
        Fails(database.SetInteger("currentcmsid", m_currentCMSID, group), key,
              "WriteToFile() - Error setting current CMS ID"))
        return -1;
    for (const auto& [id, entry] : m_cms) {
        if (cmsId && *cmsId != id)
            continue;
        if (WriteCMSInfo(database, group, id, entry) != 0)
            return -1;
    }
    return 0;
}

int Press::ReadCMSInfo(PressIO& database, PressIO::Item group)
{
    const Items items = Children(database, group);
    CMSInfo entry;
    int cmsId = -1;
    for (const PressItem& item : items) {
        if (item.name == "CMSID")
            cmsId = item.intValue;
        else if (item.name == "inkset")
            entry.inkSetNumber = item.intValue;
        else if (item.name == "substrate")
            entry.substrate = item.value;
        else if (item.name == "screen")
            entry.screen = item.value;
        else if (item.name == "inktype")
            entry.inkType = item.value;
        else if (item.name == "refinement")
            entry.refinement = item.value;
        else if (item.name == "profile")
            entry.profile = item.DecodedValue();
        else if (item.name == "inklimit")
            entry.inkLimit = item.DecodedValue();
        else if (item.name == "unfinishedwork")
            entry.unfinishedWork = item.intValue != 0;
        else if (item.name == "magenta1")
            entry.printingPreferences.magenta1 = item.intValue != 0;
        else if (item.name == "white")
            entry.printingPreferences.white = item.intValue != 0;
        else if (item.name == "mirroring")
            entry.printingPreferences.mirroring = item.intValue != 0;
        else if (item.name == "rotate")
            entry.printingPreferences.rotation = item.intValue;
    }
    if (items.empty() || cmsId < 0) {
        ErrorLine(m_sessionKey, kCategory, "Invalid CMS ID in cms info");
        return -1;
    }
    m_cms.emplace(cmsId, std::move(entry)); // the first group of a CMS ID wins
    return 0;
}

int Press::ReadFromFile(PressIO& database, PressIO::Item group)
{
    m_info.substrateDimensions.clear();
    for (PressIO::Item child = database.FirstChildItem(group); child; child = database.NextItem(child)) {
        const PressItem item = database.ReadItem(child);
        const std::optional<Field> field = FieldOf(item.name);
        if (!field)
            continue;
        const bool flag = item.intValue != 0;
        switch (*field) {
        case Field::PressName: m_info.pressName = item.value; break;
        case Field::PressType: m_info.pressType = item.value; break;
        case Field::PressSubType: m_info.pressSubType = item.value; break;
        case Field::PressPC: m_info.pressPC = item.value; break;
        case Field::OEMType: m_info.oemType = item.value; break;
        case Field::DFEName: m_info.dfeName = item.value; break;
        case Field::HotFolder: m_info.hotFolder = item.value; break;
        case Field::DFEVersion: m_info.dfeVersion = item.value; break;
        case Field::MaxWidth:
        case Field::MaxHeight:
        case Field::MinWidth:
        case Field::MinHeight:
            if (!std::isfinite(item.doubleValue)) {
                ErrorLine(m_sessionKey, kCategory, "Invalid printable size");
                return -1;
            }
            (*field == Field::MaxWidth    ? m_info.maxWidth
             : *field == Field::MaxHeight ? m_info.maxHeight
             : *field == Field::MinWidth  ? m_info.minWidth
                                          : m_info.minHeight) = item.doubleValue;
            break;
        case Field::White: m_info.white = flag; break;
        case Field::DoubleStrike: m_info.doubleStrike = flag; break;
        case Field::Magenta1: m_info.magenta1 = flag; break;
        case Field::InkLimitation: m_info.inkLimitation = flag; break;
        case Field::InlineSpectro: m_info.inlineSpectro = flag; break;
        case Field::Rotate: m_info.rotate = flag; break;
        case Field::Mirroring: m_info.mirroring = flag; break;
        case Field::Epm: m_info.epm = flag; break;
        case Field::Connected: m_connected = flag; break;
        case Field::CurrentCMSID: m_currentCMSID = item.intValue; break;
        case Field::Substrate: m_info.substrates.push_back(item.value); break;
        case Field::Screen: m_info.screens.push_back(item.value); break;
        case Field::InkType: m_info.inkTypes.push_back(item.value); break;
        case Field::Resolution: {
            const auto resolution = ReadResolution(database, child);
            if (!(resolution.first >= 0) || !(resolution.second >= 0) || !std::isfinite(resolution.first) ||
                !std::isfinite(resolution.second)) {
                ErrorLine(m_sessionKey, kCategory, "Invalid resolution");
                return -1;
            }
            m_info.resolutions.push_back(resolution);
            break;
        }
        case Field::InkSet: {
            QNBPressInfo::InkSet inkSet = ReadInkSet(database, child);
            if (inkSet.empty()) {
                ErrorLine(m_sessionKey, kCategory, "Error reading ink set");
                return -1;
            }
            m_info.inkSets.push_back(std::move(inkSet));
            break;
        }
        case Field::SubstrateDimensions: {
            const Keyed k = ReadKeyed(database, child, kDimensionItems);
            if (!k.complete || !std::isfinite(k.values[1].doubleValue) || !std::isfinite(k.values[2].doubleValue))
                ErrorLine(m_sessionKey, kCategory, "Error substrate dimensions");
            else if (m_info.substrateDimensions.count(k.values[0].value))
                ErrorLine(m_sessionKey, kCategory, "Duplicate substrate dimensions found");
            else
                m_info.substrateDimensions[k.values[0].value] = {k.values[1].doubleValue, k.values[2].doubleValue};
            break;
        }
        case Field::SubstrateNames: {
            const Keyed k = ReadKeyed(database, child, kNameItems);
            if (!k.complete)
                ErrorLine(m_sessionKey, kCategory, "Error substrate names");
            else if (m_info.substrateNames.count(k.values[0].value))
                ErrorLine(m_sessionKey, kCategory, "Duplicate substrate names found");
            else
                m_info.substrateNames[k.values[0].value] = k.values[1].value;
            break;
        }
        case Field::CMSInfoGroup:
            if (ReadCMSInfo(database, child) != 0)
                return -1;
            break;
        }
    }
    SetCurrentCMSID(m_currentCMSID);
    return 0;
}

} // namespace Quentic
