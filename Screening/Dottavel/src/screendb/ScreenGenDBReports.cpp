// Reports on a loaded screen catalogue: the XML difference report against a newer catalogue and
// the semicolon-separated listing of its screens.
#include <Dottavel/EffectParameters.h>
#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <new>
#include <set>
#include <strings.h>
#include <vector>

using NumberText::format;

namespace {

constexpr const char* kWhereCompare = "CScreenGenDB::CompareDatabase";
constexpr const char* kWhereCompareScreens = "CScreenGenDB_Priv::CompareScreenRecords";
constexpr const char* kWhereDump = "CScreenGenDB::DumpToFile";

// A text as an XML attribute value: UTF-8 (8-bit text that is not UTF-8 is taken as
// Windows-1252), markup characters and line ends as references, other control characters, which
// XML cannot carry, as '?'.
std::string xml(const char* raw)
{
    const std::string utf8 = IsValidUTF8String(raw) ? std::string(raw) : Fylgrin::localToUtf8(raw);
    std::string out;
    out.reserve(utf8.size());
    for (const char ch : utf8) {
        const unsigned char c = static_cast<unsigned char>(ch);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        case '\t':
            out += "&#9;";
            break;
        default:
            out += c < 0x20 ? '?' : ch;
            break;
        }
    }
    return out;
}

std::string xml(const std::string& raw)
{
    return xml(raw.c_str());
}

// One difference element with its old and new values (already escaped).
std::string diffElement(const char* tag, const char* name, const std::string& oldValue,
                        const std::string& newValue)
{
    return format("  <%s name=\"%s\">\n   <DIFFVAL name=\"Old\" value=\"%s\"></DIFFVAL>\n"
                  "   <DIFFVAL name=\"New\" value=\"%s\"></DIFFVAL>\n  </%s>\n",
                  tag, name, oldValue.c_str(), newValue.c_str(), tag);
}

std::string identText(int64_t v)
{
    return format("%" PRId64, v);
}

// The difference element of two identifiers when they differ: 1 then, else 0.
int diffIdent(const char* tag, const char* name, int64_t oldIdent, int64_t newIdent, std::string& output)
{
    if (oldIdent == newIdent)
        return 0;
    output += diffElement(tag, name, identText(oldIdent), identText(newIdent));
    return 1;
}

struct TextPair {
    const char* name;
    const char* oldText;
    const char* newText;
};

// The difference elements of the texts that differ (ignoring case), in order; their number.
int diffTexts(const char* tag, std::initializer_list<TextPair> texts, std::string& output)
{
    int n = 0;
    for (const TextPair& t : texts) {
        if (strcasecmp(t.oldText, t.newText) != 0) {
            output += diffElement(tag, t.name, xml(t.oldText), xml(t.newText));
            ++n;
        }
    }
    return n;
}

bool dotPasses(const screengendatarecord& r, const char* dot)
{
    return dot == nullptr || dot[0] == '\0' || strcasecmp(r.basicDotCode, dot) == 0;
}

std::string filterText(const CFilter& f)
{
    if (f.IsFilterOff())
        return "";
    return format("Filter: A.Offset:%d, Flexo:%d, Ruling Range:%.0f - %.0fLPI",
                  f.OffsetAngleAllowed() ? 1 : 0, f.FlexoAngleAllowed() ? 1 : 0, f.GetMinRuling(),
                  f.GetMaxRuling());
}

using Groups = std::map<std::string, std::vector<std::string>>;

// A group block: the opening line, one wrapper per name around its fragments, the closing line.
std::string groupBlock(const Groups& groups, const char* tag, const char* title, const char* wrapper)
{
    if (groups.empty())
        return "";
    const char* wrapperName = std::strcmp(wrapper, "PLATE") == 0 ? "Plate" : "Application";
    std::string out = format("<%s name=\"%s\" value=\"%d\">\n", tag, title, static_cast<int>(groups.size()));
    for (const auto& group : groups) {
        out += format("<%s name=\"%s\" value=\"%s\">\n", wrapper, wrapperName, xml(group.first).c_str());
        for (const std::string& fragment : group.second)
            out += fragment;
        out += format("</%s>\n", wrapper);
    }
    out += format("</%s>\n", tag);
    return out;
}

bool anyKeyWith(const std::vector<const screengendatakey*>& keys, bool plate, const char* name)
{
    for (const screengendatakey* k : keys)
        if (std::strcmp(plate ? k->plate : k->application, name) == 0)
            return true;
    return false;
}

} // namespace

int CScreenGenDB_Priv::CompareKeys(const screengendatakey& oldKey, const screengendatakey& newKey,
                                   std::string& output)
{
    int n = diffIdent("DIFFKEY", "Different Key Ident", oldKey.keyIdent, newKey.keyIdent, output);
    n += diffTexts("DIFFKEY",
                   {
                       {"Different Application", oldKey.application, newKey.application},
                       {"Different Plate", oldKey.plate, newKey.plate},
                       {"Different Target Template", oldKey.targetTemplate, newKey.targetTemplate},
                       {"Different Plate Info", oldKey.plateInfo, newKey.plateInfo},
                       {"Different Plate Info Link", oldKey.plateInfoLink, newKey.plateInfoLink},
                   },
                   output);
    return n;
}

int CScreenGenDB_Priv::CompareRecordPair(const screengendatarecord& oldRecord,
                                         const screengendatarecord& newRecord, std::string& output)
{
    int n = diffIdent("DIFFSCREEN", "Different Ident", oldRecord.recordIdent, newRecord.recordIdent, output);
    n += diffIdent("DIFFSCREEN", "Different Key", oldRecord.keyIdent, newRecord.keyIdent, output);
    n += diffTexts("DIFFSCREEN",
                   {
                       {"Different Short Name", oldRecord.shortName, newRecord.shortName},
                       {"Different Long Name", oldRecord.longName, newRecord.longName},
                       {"Different Info", oldRecord.info, newRecord.info},
                       {"Different Basic Dot Code", oldRecord.basicDotCode, newRecord.basicDotCode},
                       {"Different Basic Dot Name", oldRecord.basicDotName, newRecord.basicDotName},
                   },
                   output);
    bool differ = false;
    for (int i = 0; i < screengendatarecord::kNumParameters && !differ; ++i)
        differ = !(oldRecord.parameters[i] == newRecord.parameters[i]);
    if (differ) {
        const char* env = std::getenv("MERROWIN_SHOWPARAMS");
        const int detail = env != nullptr ? std::atoi(env) : 0;
        if (detail == 0) {
            output += "  <DIFFSCREEN name=\"Different Parameters\">\n  </DIFFSCREEN>\n";
        } else {
            std::string oldText, newText;
            CFilter filter;
            ParametersText(oldRecord, filter, detail, oldText);
            ParametersText(newRecord, filter, detail, newText);
            output += diffElement("DIFFSCREEN", "Different Parameters", xml(oldText), xml(newText));
        }
        ++n;
    }
    return n;
}

int CScreenGenDB_Priv::CompareScreenRecords(CScreenGenDB& newDB, int64_t keyIdent, const char* basicDotCode,
                                            int& newScreens, int& changedScreens, int& obsoleteScreens,
                                            std::string& output, CQN_ErrorHandler& errors, int)
{
    if (keyIdent < 0)
        return errors.SetError(kWhereCompareScreens, -1, "Invalid key to compare");
    // A key without screens in the new catalogue compares as an empty list: the active
    // catalogue's screens of the key are then obsolete.
    std::set<std::string> newNames;
    for (const auto& entry : newDB.Priv().records) {
        const screengendatarecord& r = entry.second;
        if (r.keyIdent != keyIdent)
            continue;
        newNames.insert(entry.first);
        if (!dotPasses(r, basicDotCode))
            continue;
        const auto active = records.find(entry.first);
        if (active == records.end()) {
            output += format("    <SCREEN name=\"New Screen\" value=\"%s\">\n    </SCREEN>\n",
                             xml(r.longName).c_str());
            ++newScreens;
            continue;
        }
        std::string differences;
        if (CompareRecordPair(active->second, r, differences) > 0) {
            output += format("    <SCREEN name=\"Changed Screen\" value=\"%s\">\n      %s\n    </SCREEN>\n",
                             xml(r.longName).c_str(), differences.c_str());
            ++changedScreens;
        }
    }
    for (const auto& entry : records) {
        const screengendatarecord& r = entry.second;
        if (r.keyIdent != keyIdent || newNames.count(entry.first) != 0 || !dotPasses(r, basicDotCode))
            continue;
        output += format("    <SCREEN name=\"Obsolete Screen\" value=\"%s\">    </SCREEN>\n",
                         xml(r.longName).c_str());
        ++obsoleteScreens;
    }
    return 0;
}

int CScreenGenDB::CompareDatabase(const char* reportPath, CScreenGenDB& newDB, int updateNumber, const char*,
                                  const char* basicDotCode, int& newKeys, int& changedGroups,
                                  int& obsoleteKeys, int& newScreens, int& changedScreens,
                                  int& obsoleteScreens, int& unusedCounter, CQN_ErrorHandler* handler,
                                  int mode)
{
    CQN_ErrorHandler& errors = handler != nullptr ? *handler : *this;
    newKeys = changedGroups = obsoleteKeys = newScreens = changedScreens = obsoleteScreens = unusedCounter =
        0;
    if (!IsLoaded())
        return errors.SetError(kWhereCompare, -1, "No database active");
    if (m_priv->keys.empty())
        return errors.SetError(kWhereCompare, -1, "Active database has no applications nor plates");
    if (!newDB.IsLoaded())
        return errors.SetError(kWhereCompare, -1, "New database not loaded");
    if (newDB.Priv().keys.empty())
        return errors.SetError(kWhereCompare, -1, "New database has no applications nor plates");
    int count = newDB.GetNumKeys();
    std::vector<screengendatakey> newKeyList;
    try {
        newKeyList.resize(static_cast<size_t>(count));
    } catch (const std::bad_alloc&) {
        return errors.SetError(kWhereCompare, -1, "Not enough memory to allocate keys");
    }
    if (newDB.GetScreenKeys(0, nullptr, count, newKeyList.data(), nullptr, mode) != 0)
        return errors.SetError(kWhereCompare, -1, "Error in inDBToCompare.GetScreenKeys()");
    newKeyList.resize(static_cast<size_t>(count));

    const bool plateMode = mode == 2;
    std::vector<const screengendatakey*> activeKeys, newKeyPointers;
    for (const auto& entry : m_priv->keys)
        activeKeys.push_back(&entry.second);
    for (const screengendatakey& k : newKeyList)
        newKeyPointers.push_back(&k);

    Groups newPlates, newApplications, obsoletePlates, obsoleteApplications, changedPlates,
        changedApplications;
    const auto applFragment = [](const char* name, const char* value, const std::string& inner) {
        return format("  <APPL name=\"%s\" value=\"%s\">\n", name, xml(value).c_str()) + inner +
               "  </APPL>\n";
    };
    const auto plateFragment = [](const char* name, const char* value, const std::string& inner) {
        return format("  <PLATE name=\"%s\" value=\"%s\">\n", name, xml(value).c_str()) + inner +
               "  </PLATE>\n";
    };

    for (const screengendatakey& nk : newKeyList) {
        const auto active = m_priv->keys.find(nk.keyIdent);
        if (active == m_priv->keys.end()) {
            ++newKeys;
            const bool nameNew = !anyKeyWith(activeKeys, plateMode, plateMode ? nk.plate : nk.application);
            if (!plateMode || nameNew)
                newPlates[nk.plate].push_back(applFragment("Application", nk.application, ""));
            if (plateMode || nameNew)
                newApplications[nk.application].push_back(plateFragment("Plate", nk.plate, ""));
            continue;
        }
        std::string keyDifferences, screens;
        const int keyChanges = CScreenGenDB_Priv::CompareKeys(active->second, nk, keyDifferences);
        int sNew = 0, sChanged = 0, sObsolete = 0;
        if (m_priv->CompareScreenRecords(newDB, nk.keyIdent, basicDotCode, sNew, sChanged, sObsolete, screens,
                                         errors, mode) != 0)
            return errors.AppendError(kWhereCompare, 0, "Error in CompareScreenRecords()");
        if (sNew + sChanged + sObsolete == 0) {
            if (keyChanges > 0) {
                changedPlates[nk.plate].push_back(
                    applFragment("Changed Application (Properties)", nk.application, keyDifferences));
                changedApplications[nk.application].push_back(
                    plateFragment("Changed Plate (Properties)", nk.plate, keyDifferences));
            }
            continue;
        }
        changedPlates[nk.plate].push_back(
            applFragment("Changed Application (Screens)", nk.application, keyDifferences + screens));
        changedApplications[nk.application].push_back(
            plateFragment("Changed Plate (Screens)", nk.plate, keyDifferences + screens));
        newScreens += sNew;
        changedScreens += sChanged;
        obsoleteScreens += sObsolete;
    }

    std::set<int64_t> newIdents;
    for (const screengendatakey& k : newKeyList)
        newIdents.insert(k.keyIdent);
    for (const screengendatakey* ak : activeKeys) {
        if (newIdents.count(ak->keyIdent) != 0)
            continue;
        ++obsoleteKeys;
        const bool gone = !anyKeyWith(newKeyPointers, plateMode, plateMode ? ak->plate : ak->application);
        if (!plateMode || gone)
            obsoletePlates[ak->plate].push_back(applFragment("Obsolete Application", ak->application, ""));
        if (plateMode || gone)
            obsoleteApplications[ak->application].push_back(plateFragment("Obsolete Plate", ak->plate, ""));
    }

    int version = 0, newVersion = 0;
    char updated[26], modified[26], newUpdated[26], newModified[26];
    GetScreenGenDBInfo(version, updated, modified);
    newDB.GetScreenGenDBInfo(newVersion, newUpdated, newModified);
    const std::string versionText =
        updateNumber >= 1 ? format("%d (Update %d)", newVersion, updateNumber) : format("%d", newVersion);
    std::string report = format("<DBINFO name=\"Database Info\">\n  <DBINFODIFF name=\"Old\">\n"
                                "    <DBVER name=\"Database Version\" value=\"%d\"></DBVER>\n"
                                "    <DATE name=\"Last Update\" value=\"%s\"></DATE>\n"
                                "    <DATE name=\"Last Screen Install-Remove\" value=\"%s\"></DATE>\n"
                                "  </DBINFODIFF>\n",
                                version, xml(updated).c_str(), xml(modified).c_str());
    report +=
        format("  <DBINFODIFF name=\"New\">\n    <DBVER name=\"Database Version\" value=\"%s\"></DBVER>\n"
               "    <DATE name=\"Date\" value=\"%s\"></DATE>\n  </DBINFODIFF>\n</DBINFO>\n",
               versionText.c_str(), xml(newUpdated).c_str());
    if (plateMode) {
        changedGroups = static_cast<int>(changedPlates.size());
        report += groupBlock(changedPlates, "KEYCHANGE", "Changed Plates", "PLATE");
    } else {
        changedGroups = static_cast<int>(changedApplications.size());
        report += groupBlock(changedApplications, "KEYCHANGE", "Changed Applications", "APPL");
    }
    report += groupBlock(newPlates, "KEYNEWPLATE", "New Plates", "PLATE");
    report += groupBlock(obsoletePlates, "KEYOBSOLETE", "Obsolete Plates", "PLATE");
    report += groupBlock(newApplications, "KEYNEWAPPL", "New Applications", "APPL");
    report += groupBlock(obsoleteApplications, "KEYOBSOLETE", "Obsolete Applications", "APPL");
    if (newKeys == 0 && obsoleteKeys == 0 && changedGroups == 0)
        report += "<NOCHANGE name=\"No Differences Found\"></NOCHANGE>\n";

    const std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScreenDBDifference>\n" +
                                 report + "</ScreenDBDifference>\n";
    const char* path = reportPath != nullptr ? reportPath : "";
    if (write_file_atomic_utf8(path, document.data(), document.size()) != 0)
        return errors.SetError(kWhereCompare, -1, "Could not write file %s", path);
    return 0;
}

int CScreenGenDB::DumpToFile(const char*, const char* outputPath)
{
    const char* path = outputPath != nullptr ? outputPath : "";
    std::string out;
    int rc = 0;
    // The listing is built in memory and saved whole; a failure keeps the lines made before it.
    const auto finish = [&]() {
        if (write_file_atomic_utf8(path, out.data(), out.size()) != 0)
            return SetError(kWhereDump, -1, "Could not dump DB to file %s", path);
        return rc;
    };
    if (!IsLoaded()) {
        rc = SetError(kWhereDump, -1, "ScreenGenDB not loaded");
        return finish();
    }
    if (m_priv->records.empty()) {
        rc = SetError(kWhereDump, -1, "No screens available");
        return finish();
    }
    int version = 0;
    char updated[26], modified[26];
    GetScreenGenDBInfo(version, updated, modified);
    out += format("Database Info:\nVersion: %d\nUpdated:%s\nModified:%s\n\n", version, updated, modified);
    const char* env = std::getenv("MERROWIN_SHOWPARAMS");
    const bool withParameters = env != nullptr && std::atoi(env) == 13;
    out += "\nID;DB;Plate;PlateFullName;Application;Long Screen Name;Short Screen Name;Application "
           "Filter;Screen "
           "Filter;";
    if (withParameters)
        out += "BumpInfo;Target;Image;Importance;Parameters";
    out += "\n";

    for (const auto& entry : m_priv->keys) {
        const screengendatakey& key = entry.second;
        const char* target = nullptr;
        const char* image = nullptr;
        double bumpRuling = 0, bumpPercent = 0;
        CFilter applicationFilter;
        ParseScreenTargetString(key.targetTemplate, &target, &image, bumpRuling, bumpPercent,
                                applicationFilter);
        const std::string targetText = target, imageText = image;
        const std::string bump = format("Bump %.1f%% at %.0fLPI", bumpPercent, bumpRuling);
        const std::string applicationText = filterText(applicationFilter);

        int count = GetNumScreensFromKey(key.keyIdent, "C", nullptr, 0);
        std::vector<screengendatarecord> found;
        try {
            found.resize(static_cast<size_t>(count));
        } catch (const std::bad_alloc&) {
            rc = SetError(kWhereDump, -1, "Not enough memory to allocate screens");
            return finish();
        }
        if (count > 0 &&
            GetScreenRecordsFromKey(key.keyIdent, "C", nullptr, 0, count, found.data(), nullptr, 2) != 0) {
            rc = SetError(kWhereDump, -1, "Error in inDBToCompare.GetNumScreensFromKey()");
            return finish();
        }
        found.resize(static_cast<size_t>(count));
        for (const screengendatarecord& r : found) {
            // Only the catalogue sections of the vector matter for the screen's filter.
            scrparams params;
            CFilter screenFilter;
            ScreenGenDBParameters2ScreenParams(&r, &params, screenFilter, 0x1Fu, 0);
            out += format("%" PRId64 ";%d;", r.keyIdent, r.versionStamp % 1000000);
            for (const char* field : {key.plate, key.plateInfo, key.application, r.longName, r.shortName})
                out += std::string(field) + ";";
            out += applicationText + ";" + filterText(screenFilter);
            if (withParameters) {
                std::string text;
                CFilter textFilter;
                CScreenGenDB_Priv::ParametersText(r, textFilter, 1, text);
                while (!text.empty() && text.back() == '\n')
                    text.pop_back();
                std::string flat;
                for (size_t i = 0; i < text.size(); ++i) {
                    if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] == '\t') {
                        flat += ' ';
                        ++i;
                    } else {
                        flat += text[i] == '\n' ? ';' : text[i];
                    }
                }
                out += ";" + bump + ";" + targetText + ";" + imageText + ";" +
                       std::to_string(r.versionStamp / 1000000) + ";" + flat;
            }
            out += "\n";
        }
    }
    return finish();
}
