// Read-only queries on the screen catalogue: basic dots, single keys and records, counts, sorted
// copies and informational texts.
#include <Dottavel/ScreenGenDB_Priv.h>

#include "ScreenGenDBFields.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <tuple>
#include <vector>

namespace {

constexpr const char* kNoCode = "QVNONE";

CQN_ErrorHandler& target(CQN_ErrorHandler* handler, CQN_ErrorHandler& own)
{
    return handler != nullptr ? *handler : own;
}

std::string where(const char* operation)
{
    return std::string("CScreenGenDB::") + operation;
}

int compareNoCase(const char* a, const char* b)
{
    return strcasecmp(a, b);
}

// Application then plate (by plate first when plateFirst), without regard to case.
int compareKeys(const screengendatakey& a, const screengendatakey& b, bool plateFirst)
{
    const char* a1 = plateFirst ? a.plate : a.application;
    const char* b1 = plateFirst ? b.plate : b.application;
    const char* a2 = plateFirst ? a.application : a.plate;
    const char* b2 = plateFirst ? b.application : b.plate;
    if (int c = compareNoCase(a1, b1))
        return c;
    return compareNoCase(a2, b2);
}

} // namespace

void CScreenGenDB_Priv::FormatRecordLine(int mode, const screengendatakey* key, const screengendatarecord* record,
                                         std::string& output)
{
    if (key == nullptr) {
        output = "No key for Record";
        return;
    }
    if (record == nullptr) {
        output = "Empty Record";
        return;
    }
    output.clear();
    for (const char* field : {key->application, key->plate, key->plateInfo, record->screenCode, record->shortName,
                              record->longName, key->plateInfo, record->basicDotCode, record->basicDotName}) {
        output += field;
        output += ';';
    }
    output += std::to_string(record->versionStamp) + ";";
    if (mode == 2)
        output += ";" + std::to_string(record->recordIdent);
}

int CScreenGenDB::GetNumBasicDotShapes() const
{
    return static_cast<int>(m_priv->basicDots.size());
}

const char* CScreenGenDB::GetBasicDotCode(int index) const
{
    if (index < 0 || index >= GetNumBasicDotShapes())
        return nullptr;
    return std::next(m_priv->basicDots.begin(), index)->first.c_str();
}

const char* CScreenGenDB::GetBasicDotName(const char* code) const
{
    if (code == nullptr)
        return nullptr;
    const auto it = m_priv->basicDots.find(code);
    return it == m_priv->basicDots.end() ? nullptr : it->second.c_str();
}

const char* CScreenGenDB::GetUniqueDataRecordKey(const screengendatarecord& record)
{
    thread_local std::string text;
    text = std::string(record.longName) + "|" + record.basicDotCode;
    return text.c_str();
}

int CScreenGenDB::GetScreenGenDBKey(int64_t keyIdent, screengendatakey& key, CQN_ErrorHandler* handler)
{
    CQN_ErrorHandler& errors = target(handler, *this);
    const std::string w = where("GetScreenGenDBKey");
    if (!IsLoaded())
        return errors.SetError(w.c_str(), -1, "ScreenGenDB not loaded");
    if (m_priv->keys.empty())
        return errors.SetError(w.c_str(), -1, "No ScreenGenDB keys");
    const auto it = m_priv->keys.find(keyIdent);
    if (it == m_priv->keys.end())
        return errors.SetError(w.c_str(), -1, "Key ID %" PRId64 " not found", keyIdent);
    key = it->second;
    return 0;
}

int CScreenGenDB::GetScreenGenDBRecord(const char* longName, screengendatakey& key, screengendatarecord& record,
                                       CQN_ErrorHandler* handler)
{
    CQN_ErrorHandler& errors = target(handler, *this);
    const std::string w = where("GetScreenGenDBRecord");
    if (!IsLoaded())
        return errors.SetError(w.c_str(), -1, "ScreenGenDB not loaded");
    if (m_priv->records.empty())
        return errors.SetError(w.c_str(), -1, "No ScreenGenDB records");
    const char* name = longName != nullptr ? longName : "";
    const auto it = m_priv->records.find(name);
    if (it == m_priv->records.end())
        return errors.SetError(w.c_str(), -1, "No record for screen %s found in ScreenGenDB", name);
    const auto k = m_priv->keys.find(it->second.keyIdent);
    if (k == m_priv->keys.end())
        return errors.SetError(w.c_str(), -1, "No valid key %" PRId64 " for screen %s", it->second.keyIdent, name);
    key = k->second;
    record = it->second;
    return 0;
}

int CScreenGenDB::GetScreenGenDBRecord_FromIdent(int64_t recordIdent, screengendatakey& key,
                                                 screengendatarecord& record, CQN_ErrorHandler* handler)
{
    CQN_ErrorHandler& errors = target(handler, *this);
    const std::string w = where("GetScreenGenDBRecord_FromIdent");
    if (!IsLoaded())
        return errors.SetError(w.c_str(), -1, "ScreenGenDB not loaded");
    for (const auto& entry : m_priv->records) {
        if (entry.second.recordIdent != recordIdent)
            continue;
        const auto k = m_priv->keys.find(entry.second.keyIdent);
        if (k == m_priv->keys.end())
            return errors.SetError(w.c_str(), -1, "No valid key %" PRId64 " for screen %s", entry.second.keyIdent,
                                   entry.second.longName);
        key = k->second;
        record = entry.second;
        return 0;
    }
    return errors.SetError(w.c_str(), -1, "Screen ID not found in Velbrant database");
}

int CScreenGenDB::GetScreenGenDBRecord_FromCode(const char* screenCode, screengendatakey& key,
                                                screengendatarecord& record, CQN_ErrorHandler* handler)
{
    CQN_ErrorHandler& errors = target(handler, *this);
    const std::string w = where("GetScreenGenDBRecord_FromCode");
    if (!IsLoaded())
        return errors.SetError(w.c_str(), -1, "ScreenGenDB not loaded");
    const char* code = screenCode != nullptr ? screenCode : "";
    for (const auto& entry : m_priv->records) {
        const char* stored = entry.second.screenCode;
        if (compareNoCase(stored, kNoCode) == 0 || compareNoCase(stored, code) != 0)
            continue;
        const auto k = m_priv->keys.find(entry.second.keyIdent);
        if (k == m_priv->keys.end())
            return errors.SetError(w.c_str(), -1, "No valid key %" PRId64 " for screen %s", entry.second.keyIdent,
                                   code);
        key = k->second;
        record = entry.second;
        return 0;
    }
    return errors.SetError(w.c_str(), -1, "Screen %s not found in Velbrant database", code);
}

int CScreenGenDB::GetNumKeys() const
{
    return IsLoaded() ? static_cast<int>(m_priv->keys.size()) : 0;
}

int CScreenGenDB::GetNumScreens() const
{
    if (!IsLoaded())
        return 0;
    int n = 0;
    for (const auto& entry : m_priv->records)
        n += m_priv->keys.count(entry.second.keyIdent) != 0 ? 1 : 0;
    return n;
}

int CScreenGenDB::GetNumScreensFromKey(int64_t keyIdent, const char* basicDotCode, const char*, int currentOnly) const
{
    if (!IsLoaded() || m_priv->keys.count(keyIdent) == 0)
        return 0;
    int n = 0;
    for (const auto& entry : m_priv->records) {
        const screengendatarecord& r = entry.second;
        if (r.keyIdent != keyIdent)
            continue;
        if (currentOnly > 0 && r.versionStamp % 1000000 != m_priv->version)
            continue;
        if (basicDotCode != nullptr && compareNoCase(r.basicDotCode, basicDotCode) != 0)
            continue;
        ++n;
    }
    return n;
}

namespace {

// Copies found into out in order, or fails when the capacity is too small.
template <typename T>
int copyOut(const std::vector<T>& found, int& count, T* out, CQN_ErrorHandler& errors, const char* w,
            const char* noRoom)
{
    if (count < 0 || static_cast<size_t>(count) < found.size() || (out == nullptr && !found.empty()))
        return errors.SetError(w, -1, "%s", noRoom);
    std::copy(found.begin(), found.end(), out);
    count = static_cast<int>(found.size());
    return 0;
}

} // namespace

int CScreenGenDB::GetScreenKeys(int, const char*, int& count, screengendatakey* keys, CQN_ErrorHandler* handler,
                                int sortMode)
{
    if (!IsLoaded() || m_priv->keys.empty()) {
        count = 0;
        return 0;
    }
    std::vector<screengendatakey> found;
    for (const auto& entry : m_priv->keys)
        found.push_back(entry.second);
    const bool plateFirst = sortMode == 2;
    std::sort(found.begin(), found.end(), [plateFirst](const screengendatakey& a, const screengendatakey& b) {
        const int c = compareKeys(a, b, plateFirst);
        return c != 0 ? c < 0 : a.keyIdent < b.keyIdent;
    });
    return copyOut(found, count, keys, target(handler, *this), where("GetScreenKeys").c_str(),
                   "Not enough room to copy screen keys");
}

namespace {

void sortRecords(std::vector<screengendatarecord>& found, const std::map<int64_t, screengendatakey>& keys,
                 int sortMode)
{
    const bool plateFirst = sortMode != 1;
    std::sort(found.begin(), found.end(), [&](const screengendatarecord& a, const screengendatarecord& b) {
        if (a.keyIdent == b.keyIdent) {
            const int c = compareNoCase(a.longName, b.longName);
            return c != 0 ? c < 0 : std::strcmp(a.longName, b.longName) < 0;
        }
        const int c = compareKeys(keys.at(a.keyIdent), keys.at(b.keyIdent), plateFirst);
        return c != 0 ? c < 0 : a.keyIdent < b.keyIdent;
    });
}

} // namespace

int CScreenGenDB::GetScreenRecords(int, const char*, int& count, screengendatarecord* records,
                                   CQN_ErrorHandler* handler, int sortMode)
{
    if (!IsLoaded() || m_priv->records.empty()) {
        count = 0;
        return 0;
    }
    std::vector<screengendatarecord> found;
    for (const auto& entry : m_priv->records)
        if (m_priv->keys.count(entry.second.keyIdent) != 0)
            found.push_back(entry.second);
    sortRecords(found, m_priv->keys, sortMode);
    return copyOut(found, count, records, target(handler, *this), where("GetScreenRecords").c_str(),
                   "Not enough room to copy screen records");
}

int CScreenGenDB::GetScreenRecordsFromKey(int64_t keyIdent, const char* basicDotCode, const char*, int currentOnly,
                                          int& count, screengendatarecord* records, CQN_ErrorHandler* handler,
                                          int sortMode)
{
    if (!IsLoaded() || m_priv->records.empty() || m_priv->keys.count(keyIdent) == 0) {
        count = 0;
        return 0;
    }
    std::vector<screengendatarecord> found;
    for (const auto& entry : m_priv->records) {
        const screengendatarecord& r = entry.second;
        if (r.keyIdent != keyIdent || (currentOnly > 0 && r.versionStamp % 1000000 != m_priv->version) ||
            (basicDotCode != nullptr && compareNoCase(r.basicDotCode, basicDotCode) != 0))
            continue;
        found.push_back(r);
    }
    sortRecords(found, m_priv->keys, sortMode);
    return copyOut(found, count, records, target(handler, *this), where("GetScreenRecordsFromKey").c_str(),
                   "Not enough room to copy screen records");
}

int CScreenGenDB::GetScreenGenDBInfo(int& version, char* updated, char* modified) const
{
    const int s = m_priv->state;
    if (s != CScreenGenDB_Priv::kLoaded && s != CScreenGenDB_Priv::kDirty) {
        version = 0;
        for (char* buffer : {updated, modified})
            if (buffer != nullptr) {
                std::memset(buffer, 0, 26);
                std::memcpy(buffer, "DB Not Loaded", 13);
            }
        return 0;
    }
    version = m_priv->version;
    const std::pair<char*, int64_t> texts[] = {{updated, m_priv->updateTime}, {modified, m_priv->writeTime}};
    for (const auto& t : texts)
        if (t.first != nullptr) {
            const std::string text = timeText(t.second).substr(0, 24);
            std::memcpy(t.first, text.c_str(), text.size() + 1);
        }
    return 0;
}

const char* CScreenGenDB::GetScreenGenDBVersionStr() const
{
    thread_local std::string text;
    const int s = m_priv->state;
    if (s != CScreenGenDB_Priv::kLoaded && s != CScreenGenDB_Priv::kDirty)
        text = "ScreenGenDB Not Loaded";
    else
        text = "ScreenGenDB Version " + std::to_string(m_priv->version) + "\nLast database update:" +
               timeText(m_priv->updateTime) + "Last screen install:" + timeText(m_priv->writeTime);
    return text.c_str();
}

int CScreenGenDB::ShowScreenGenDB_AvailableScreens(const char*, std::string& output, CQN_ErrorHandler* handler)
{
    CQN_ErrorHandler& errors = target(handler, *this);
    const std::string w = where("ShowScreenGenDB_AvailableScreens");
    if (!IsLoaded())
        return errors.SetError(w.c_str(), -1, "ScreenGenDB not loaded");
    if (m_priv->records.empty()) {
        output = "Screens Available: 0";
        return 0;
    }
    output += "Screens Available: " + std::to_string(m_priv->records.size()) + "\n";
    std::string line;
    for (const auto& entry : m_priv->records) {
        const auto k = m_priv->keys.find(entry.second.keyIdent);
        if (k == m_priv->keys.end())
            return errors.SetError(w.c_str(), -1, "No valid key %" PRId64 " for screen %s", entry.second.keyIdent,
                                   entry.second.screenCode);
        CScreenGenDB_Priv::FormatRecordLine(0, &k->second, &entry.second, line);
        output += line + "\n";
    }
    return 0;
}
