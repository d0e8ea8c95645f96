// Updates of the screen catalogue from list files: reading the list, its keys and screen families,
// merging them into the catalogue, checking the result and writing the file under a lock.
#include <Dottavel/ScreenGenDB_Priv.h>

#include "CatalogueLock.h"
#include "ScreenGenDBFields.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <strings.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

constexpr const char* kWhereUpdate = "CScreenGenDB::UpdateScreenDBFromSDBFile";
constexpr const char* kWhereList = "CScreenGenDB_Priv::LoadUpdateFile";
constexpr const char* kWhereCollect = "CScreenGenDB_Priv::CollectKeysInfo_FromListFile";
constexpr const char* kWhereRead = "CScreenGenDB_Priv::ReadRecordFromList";
constexpr const char* kWhereAddKey = "CScreenGenDB_Priv::AddScreenGenDBKey";
constexpr const char* kWhereAddRecord = "CScreenGenDB_Priv::AddScreenGenDBRecord";
constexpr const char* kWhereRemoveKey = "CScreenGenDB_Priv::RemoveScreensWithKeyFromDB";
constexpr const char* kWhereVerify = "CScreenGenDB_Priv::VerifyScreenDB";
constexpr const char* kListIdent = "SCREENGENDBLIST VERSION=";
constexpr size_t kListIdentLength = 24;
constexpr size_t kMaxLineLength = 1019;

template <size_t N> void setUpdateText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(N - 1, ::strnlen(text.c_str(), text.size())));
}

// As atoi, without its undefined overflow: out-of-range values stop at the int limits.
int toInt(const std::string& text)
{
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v)));
}

// Identifiers are whole 64-bit numbers; out-of-range values stop at the limits.
int64_t toIdent(const std::string& text)
{
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

std::string lowerText(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool isKeyLine(const std::string& firstToken)
{
    const std::string k = lowerText(firstToken);
    return k == "basicdotshape" || k == "key" || k == "key1" || k == "key2" || k == "key_link";
}

// How readListLine ended a line.
enum class LineEnd { None, NewLine, EndOfFile, TooLong };

// One line of a list file without its line end. A line that reaches kMaxLineLength + 2 characters
// (room for a carriage return) stops there: TooLong, the rest of the file unread.
LineEnd readListLine(FILE* file, std::string& line)
{
    line.clear();
    for (int c; (c = std::getc(file)) != EOF;) {
        if (c == '\n')
            return LineEnd::NewLine;
        line.push_back(static_cast<char>(c));
        if (line.size() > kMaxLineLength + 1)
            return LineEnd::TooLong;
    }
    return line.empty() ? LineEnd::None : LineEnd::EndOfFile;
}

// The list file opened for reading; null when it cannot be opened, and then regular is false when
// it exists but is not a regular file (a device or a pipe would never end or block the reader).
FILE* openListFile(const char* name, bool& regular)
{
    FILE* file = *name != '\0' ? fopen_regular_utf8(name) : nullptr;
    regular = file != nullptr || *name == '\0' || errno != EINVAL;
    return file;
}

// Under the lock: loads the file when nothing is loaded, and loads it again when its header differs
// from the one last read or written (another process wrote it). No file: the catalogue stays as it
// is. A file that cannot be loaded fails the update unless the update replaces the whole catalogue.
int syncWithFile(CScreenGenDB& db, bool replacing)
{
    CScreenGenDB_Priv& p = db.Priv();
    // A catalogue that exists but cannot be opened (a named pipe, a folder) is one that cannot be
    // loaded, not a missing one.
    FILE* file = fopen_regular_utf8(p.path.c_str());
    if (file == nullptr && errno == ENOENT)
        return 0;
    unsigned char onDisk[CScreenGenDB_Priv::kHeaderSize] = {0};
    const size_t n = file != nullptr ? std::fread(onDisk, 1, sizeof onDisk, file) : 0;
    if (file != nullptr)
        std::fclose(file);
    if (p.state == CScreenGenDB_Priv::kLoaded) {
        // The header as last read or written: changes made in memory since do not count.
        unsigned char held[CScreenGenDB_Priv::kHeaderSize];
        p.EncodeHeader(held, p.dataSize);
        for (int k = 0; k < 4; ++k) {
            held[28 + k] = static_cast<unsigned char>(static_cast<uint32_t>(p.keyCount) >> (8 * k));
            held[32 + k] = static_cast<unsigned char>(static_cast<uint32_t>(p.recordCount) >> (8 * k));
        }
        if (n == sizeof onDisk && std::memcmp(onDisk + 4, held + 4, sizeof onDisk - 4) == 0)
            return 0;
    }
    p.Reset();
    p.state = CScreenGenDB_Priv::kInit;
    if (db.LoadScreenGenDB() == 0)
        return 0;
    p.Reset();
    p.state = CScreenGenDB_Priv::kInit;
    if (!replacing)
        return db.AppendError(kWhereUpdate, 0, "Error in LoadScreenGenDB()");
    db.DumpErrorBufferToConsole(true);
    p.fileSeen = false; // the update replaces the unreadable file as it stands
    return 0;
}

} // namespace

std::vector<std::string> CScreenGenDB_Priv::SplitTokens(const std::string& text, const char* separators,
                                                        const char* trim)
{
    std::vector<std::string> tokens;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(trim, start);
        if (first != std::string::npos && first < end) {
            const size_t last = text.find_last_not_of(trim, end - 1);
            tokens.push_back(text.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return tokens;
}

std::string CScreenGenDB_Priv::FillTemplate(const std::string& text,
                                            std::initializer_list<std::string> values)
{
    std::string out;
    size_t at = 0;
    for (const std::string& value : values) {
        const size_t hole = text.find("%s", at);
        if (hole == std::string::npos)
            break;
        out.append(text, at, hole - at);
        out += value;
        at = hole + 2;
    }
    out.append(text, at, std::string::npos);
    return out;
}

int CScreenGenDB_Priv::ConvertScreenDBList(int)
{
    return m_owner.SetError("CScreenGenDB_Priv::ConvertScreenDBList", -1, "Cannot convert ScreenDB");
}

int CScreenGenDB_Priv::LoadUpdateFile(const char* listFile, ListFile& list)
{
    list = ListFile();
    const char* name = listFile != nullptr ? listFile : "";
    bool regular = true;
    FILE* file = openListFile(name, regular);
    if (file == nullptr) {
        if (!regular)
            m_owner.SetError(kWhereList, -1, "Could not open %s: not a regular file", name);
        else
            m_owner.SetError(kWhereList, -1, "Could not open %s", name);
        return *name ? m_owner.AppendError(kWhereList, 0, Fylgrin::openFailureText(name).c_str(), true)
                     : m_owner.GetErrorNr();
    }
    const std::unique_ptr<FILE, int (*)(FILE*)> closer(file, std::fclose);

    // Line by line, each line checked before the next is read: a file without line ends stops
    // after one line of the longest length plus two characters.
    std::string first;
    const LineEnd firstEnd = readListLine(file, first);
    if (firstEnd == LineEnd::None)
        return m_owner.SetError(kWhereList, -1, "Error in reading keys: Could not load 1st line");
    const size_t firstLength = first.size() + (firstEnd == LineEnd::NewLine ? 1 : 0);
    while (!first.empty() && (first.back() == '\n' || first.back() == '\r'))
        first.pop_back();
    if (first.size() < kListIdentLength || strncasecmp(first.c_str(), kListIdent, kListIdentLength) != 0)
        return m_owner.SetError(kWhereList, -1, "Error in reading keys: Invalid file IDENT");
    if (firstLength < kListIdentLength + 1)
        return m_owner.SetError(kWhereList, -1, "Error in reading keys: Invalid file IDENT length");
    if (firstEnd == LineEnd::TooLong || first.size() > kMaxLineLength)
        return m_owner.SetError(kWhereList, -1, "Error in reading keys: line 1 longer than %d characters",
                                static_cast<int>(kMaxLineLength));
    list.version = toInt(first.substr(kListIdentLength));

    int lineNumber = 1;
    std::string line;
    for (LineEnd end; (end = readListLine(file, line)) != LineEnd::None;) {
        ++lineNumber;
        if (end != LineEnd::TooLong && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (end == LineEnd::TooLong || line.size() > kMaxLineLength)
            return m_owner.SetError(kWhereList, -1,
                                    "Error in reading keys: line %d longer than %d characters", lineNumber,
                                    static_cast<int>(kMaxLineLength));
        // A carriage return inside a line ends a line as well.
        for (const std::string& piece : SplitTokens(line, "\r", "")) {
            std::vector<std::string> tokens = SplitTokens(piece, ";", " \r");
            if (tokens.size() < 2)
                continue;
            if (strcasecmp(tokens[0].c_str(), "updatemode") == 0) {
                if (tokens.size() < 3)
                    return m_owner.SetError(kWhereList, -1, "Error in reading file info: Invalid updatemode");
                list.mode = toInt(tokens[1]);
                list.requiredVersion = toInt(tokens[2]);
                continue;
            }
            list.body.push_back(std::move(tokens));
        }
    }
    if (std::ferror(file))
        return m_owner.SetError(kWhereList, -1, "Could not read %s", name);

    const int major = list.version / 1000;
    if (major == 3 || major == 4) {
        m_owner.ShowInfo(1, "ScreenDB List file converted from %d to %d\n", major, kCatalogueMajorVersion);
    } else if (major != kCatalogueMajorVersion) {
        ConvertScreenDBList(major);
        m_owner.DumpErrorBufferToConsole(true);
        list.body.clear();
        return m_owner.SetError(
            kWhereList, -1,
            "The ScreenDB Update file is not compatible with this version.\nDetected Update "
            "version: %d, Required version:%d\nPlease uninstall the installer first.",
            major, kCatalogueMajorVersion);
    }
    return 0;
}

int CScreenGenDB_Priv::AddScreenGenDBKey(screengendatakey key, int mode)
{
    const auto it = keys.find(key.keyIdent);
    if (it == keys.end()) {
        keys.emplace(key.keyIdent, key);
        return 0;
    }
    if (mode == 0 && (std::strcmp(it->second.application, key.application) != 0 ||
                      std::strcmp(it->second.plate, key.plate) != 0))
        return m_owner.SetError(kWhereAddKey, -1,
                                "ScreenGenDB update error: Screen key %" PRId64
                                " already exists with different parameters",
                                key.keyIdent);
    if (mode == -1)
        return m_owner.SetError(kWhereAddKey, -1, "Duplicate Key [%" PRId64 "]", key.keyIdent);
    key.reserved = it->second.reserved;
    it->second = key;
    return 0;
}

int CScreenGenDB_Priv::CollectKeysInfo_FromListFile(ListFile& list, int flags)
{
    list.keyInfo.clear();
    list.links.clear();
    list.key1.clear();
    list.key2.clear();
    for (size_t i = 0; i < list.body.size(); ++i) {
        const std::vector<std::string>& t = list.body[i];
        const int line = static_cast<int>(i + 1);
        const std::string kind = lowerText(t[0]);
        if (kind == "basicdotshape") {
            if (t.size() < 3)
                return m_owner.SetError(
                    kWhereCollect, -1,
                    "Error in reading keys: basicdotshape invalid number of topics (line %d)", line);
            screengendatarecord cut; // the code and name as a record holds them
            setUpdateText(cut.basicDotCode, t[1]);
            setUpdateText(cut.basicDotName, t[2]);
            basicDots[cut.basicDotCode] = cut.basicDotName;
        } else if (kind == "key") {
            if (t.size() < 8)
                return m_owner.SetError(
                    kWhereCollect, -1, "Error in reading keys: key invalid number of topics (line %d)", line);
            screengendatakey key;
            key.keyIdent = toIdent(t[1]);
            setUpdateText(key.reservedText, t[2]);
            setUpdateText(key.application, t[3]);
            setUpdateText(key.plate, t[4]);
            setUpdateText(key.targetTemplate, t[5]);
            setUpdateText(key.plateInfo, t[6]);
            setUpdateText(key.plateInfoLink, t[7]);
            key.dbVersion = list.version;
            if (AddScreenGenDBKey(key, flags) != 0) {
                const std::string text =
                    NumberText::format("Error in reading keys: Error adding key %" PRId64 " to map (line %d)",
                                       key.keyIdent, line);
                return m_owner.AppendError(kWhereCollect, -1, text.c_str());
            }
        } else if (kind == "key1") {
            if (t.size() < 6)
                return m_owner.SetError(kWhereCollect, -1,
                                        "Error in reading keys: key1 invalid number of topics (line %d)",
                                        line);
            list.key1[toInt(t[1])] = ListFile::Key1{t[2], t[3], t[4], t[5]};
        } else if (kind == "key2") {
            if (t.size() < 5)
                return m_owner.SetError(kWhereCollect, -1,
                                        "Error in reading keys: key2 invalid number of topics (line %d)",
                                        line);
            list.key2[toInt(t[1])] = ListFile::Key2{t[2], t[3], t[4]};
        } else if (kind == "key_link") {
            if (t.size() < 6)
                return m_owner.SetError(kWhereCollect, -1,
                                        "Error in reading keys: key_link invalid number of topics (line %d)",
                                        line);
            const int64_t ident = toIdent(t[1]);
            const int n1 = toInt(t[2]);
            const int n2 = toInt(t[3]);
            const int64_t link = toIdent(t[4]);
            const auto k1 = list.key1.find(n1);
            if (k1 == list.key1.end())
                return m_owner.SetError(kWhereCollect, -1,
                                        "Error in reading keys: key1 (%d) ink key_link (%" PRId64
                                        ") not found (line %d)",
                                        n1, ident, line);
            const auto k2 = list.key2.find(n2);
            if (k2 == list.key2.end())
                return m_owner.SetError(kWhereCollect, -1,
                                        "Error in reading keys: key2 (%d) ink key_link (%" PRId64
                                        ") not found (line %d)",
                                        n2, ident, line);
            screengendatakey key;
            key.keyIdent = ident;
            setUpdateText(key.reservedText, k1->second.reserved);
            setUpdateText(key.application, k2->second.application);
            setUpdateText(key.plate, k1->second.plate);
            setUpdateText(key.targetTemplate, t[5]);
            setUpdateText(key.plateInfo, k1->second.plateInfo);
            setUpdateText(key.plateInfoLink, k1->second.plateInfoLink);
            key.dbVersion = list.version;
            if (AddScreenGenDBKey(key, flags) != 0) {
                const std::string text = NumberText::format(
                    "Error in reading keys: Error adding key_link %" PRId64 " yo map (line %d)", ident, line);
                return m_owner.AppendError(kWhereCollect, -1, text.c_str());
            }
            list.keyInfo[ident] =
                ListFile::KeyInfo{k2->second.shortTemplate, k2->second.longTemplate, k1->second.plate};
            if (link != 0)
                list.links.emplace_back(ident, link);
        }
    }
    AddHistoryEntry("Screen Database Keys Loaded",
                    NumberText::format("ScreenGenDB Version %d", list.version).c_str());
    return 0;
}

int CScreenGenDB_Priv::AddScreenGenDBRecord(const screengendatarecord& record, int mode)
{
    for (const auto& dot : basicDots) {
        screengendatarecord r = record;
        setUpdateText(r.longName, FillTemplate(record.longName, {dot.first}));
        setUpdateText(r.shortName, FillTemplate(record.shortName, {dot.first}));
        setUpdateText(r.basicDotCode, dot.first);
        setUpdateText(r.basicDotName, dot.second);
        r.recordIdent = 0;
        setUpdateText(r.screenCode, "QVNONE");
        const auto it = records.find(r.longName);
        if (it == records.end()) {
            records.emplace(r.longName, r);
            continue;
        }
        if (mode == -1)
            return m_owner.SetError(kWhereAddRecord, -1, "Duplicate Long Screen Name [%s]", r.longName);
        const screengendatarecord& old = it->second;
        r.recordIdent = old.recordIdent;
        std::memcpy(r.screenCode, old.screenCode, sizeof r.screenCode);
        r.reserved = old.reserved;
        bool differ = old.keyIdent != r.keyIdent || std::strcmp(old.shortName, r.shortName) != 0 ||
                      std::strcmp(old.basicDotCode, r.basicDotCode) != 0;
        for (int i = 0; i < screengendatarecord::kNumParameters && !differ; ++i)
            differ = old.parameters[i] != r.parameters[i];
        if (mode == 0 && differ)
            return m_owner.SetError(kWhereAddRecord, -1,
                                    "Screen [%s] has different parameters in new database", r.longName);
        it->second = r;
    }
    return 0;
}

int CScreenGenDB_Priv::ReadRecordFromList(const ListFile& list, size_t bodyIndex, int flags)
{
    const std::vector<std::string>& t = list.body[bodyIndex];
    if (isKeyLine(t[0]) || t.size() < 5)
        return 0;
    const bool rec = t[0] == "rec";
    if (!rec && t[3] != "Velbrant Screen")
        return 0;

    screengendatarecord record;
    record.keyIdent = toIdent(rec ? t[1] : t[0]);
    setUpdateText(record.info, t[3]);
    const int importance = toInt(t[4]);
    const int64_t stamp =
        importance >= 1 ? int64_t{list.version} + (int64_t{importance} - 1) * 1000000 : importance;
    if (stamp < INT32_MIN || stamp > INT32_MAX)
        return m_owner.SetError(kWhereRead, -1, "Error in reading record: importance %d out of range",
                                importance);
    record.versionStamp = static_cast<int32_t>(stamp);
    const int count =
        t.size() > 5 ? std::max(0, std::min(toInt(t[5]), screengendatarecord::kNumParameters)) : 0;
    for (int i = 0; i < count && static_cast<size_t>(6 + i) < t.size(); ++i) {
        const double v = NumberText::atof(t[6 + i].c_str());
        if (!std::isfinite(v))
            return m_owner.SetError(kWhereRead, -1,
                                    "Error in reading record: value %d is not a finite number", i + 1);
        record.parameters[i] = v;
    }

    const ListFile::KeyInfo* info = nullptr;
    if (rec) {
        const auto it = list.keyInfo.find(record.keyIdent);
        if (it == list.keyInfo.end())
            return m_owner.SetError(kWhereRead, -1,
                                    "Error in reading record: Key %" PRId64 " for record not found",
                                    record.keyIdent);
        info = &it->second;
        setUpdateText(record.shortName, FillTemplate(info->shortTemplate, {"%s", t[2]}));
        setUpdateText(record.longName, FillTemplate(info->longTemplate, {"%s", t[2], info->plate}));
    } else {
        setUpdateText(record.shortName, t[1]);
        setUpdateText(record.longName, t[2]);
    }
    if (AddScreenGenDBRecord(record, flags) != 0) {
        const std::string text = NumberText::format(
            "Error in reading record: Error AddScreenGenDBRecord() for record %" PRId64, record.keyIdent);
        return m_owner.AppendError(kWhereRead, -1, text.c_str());
    }
    if (!rec)
        return 0;
    for (const auto& link : list.links) {
        if (link.second <= 0 || link.second != record.keyIdent)
            continue;
        const auto dest = list.keyInfo.find(link.first);
        if (dest == list.keyInfo.end())
            return m_owner.SetError(kWhereRead, -2,
                                    "Error in reading record: Error duplicating record source key %" PRId64
                                    ", dest key %" PRId64 " not found)",
                                    record.keyIdent, link.first);
        screengendatarecord copy = record;
        copy.keyIdent = link.first;
        setUpdateText(copy.shortName, FillTemplate(dest->second.shortTemplate, {"%s", t[2]}));
        setUpdateText(copy.longName,
                      FillTemplate(dest->second.longTemplate, {"%s", t[2], dest->second.plate}));
        if (AddScreenGenDBRecord(copy, flags) != 0) {
            const std::string text =
                NumberText::format("Error in reading record: Error AddScreenGenDBRecord() for "
                                   "record %" PRId64 ", duplicate from %" PRId64,
                                   link.first, record.keyIdent);
            return m_owner.AppendError(kWhereRead, -1, text.c_str());
        }
    }
    return 0;
}

int CScreenGenDB_Priv::RemoveScreensWithKeyFromDB(int64_t keyIdent)
{
    if (state < kInit)
        return m_owner.SetError(kWhereRemoveKey, -1, "ScreenGenDB not initialised");
    for (auto it = records.begin(); it != records.end();)
        it = it->second.keyIdent == keyIdent ? records.erase(it) : std::next(it);
    keys.erase(keyIdent);
    return 0;
}

int CScreenGenDB_Priv::VerifyScreenDB()
{
    for (auto& entry : records) {
        screengendatarecord& r = entry.second;
        const auto key = keys.find(r.keyIdent);
        if (key == keys.end())
            return m_owner.SetError(kWhereVerify, -1, "No key (%" PRId64 ") found for Record: %s", r.keyIdent,
                                    r.longName);
        r.versionStamp = r.versionStamp >= 1000001 ? version + 1000000 * (r.versionStamp / 1000000) : version;
        key->second.dbVersion = version;
    }
    return 0;
}

int CScreenGenDB::UpdateScreenDBFromSDBFile(int flags, bool allowPartial, int& requiredVersion,
                                            const char* listFile, const char* folder, const char* fileName)
{
    CScreenGenDB_Priv& p = *m_priv;
    p.AddHistoryEntry("Screen Database Update", "Started");
    if (p.state < CScreenGenDB_Priv::kInit)
        return SetError(kWhereUpdate, -1, "Could not update database: Database not Initialised");
    if (p.state == CScreenGenDB_Priv::kDirty)
        return SetError(kWhereUpdate, -1, "Could not update database: Database not proper state");
    requiredVersion = 0;

    CScreenGenDB_Priv::ListFile list;
    if (p.LoadUpdateFile(listFile, list) != 0)
        return AppendError(kWhereUpdate, 0, "Error in ReadAndHandleListInfo()");

    const CatalogueLock lock(p);
    if (!lock.held()) {
        SetError(kWhereUpdate, -1, "Could not lock %s.lock", p.path.c_str());
        return AppendError(kWhereUpdate, 0, lock.failure().c_str(), true);
    }

    int passedFlags = 0;
    if (list.mode == kUpdateModeFile_CompleteUpdate) {
        const bool replacing = (flags & kDBUpdateMode_AllowRemoval) != 0;
        if (syncWithFile(*this, replacing) != 0)
            return GetErrorNr();
        if (IsLoaded() && replacing) {
            const int logging = SetLogging(0);
            RemoveScreenDB(nullptr, 1);
            SetLogging(logging);
        }
        passedFlags = flags;
    } else {
        if (!allowPartial)
            return SetError(kWhereUpdate, -1, "The Database Update File is NOT a complete screen datatabase");
        requiredVersion = list.requiredVersion;
        if (folder != nullptr) {
            // The installed catalogue is read from there; the result is written where this one lies.
            const std::string ownFolder = p.folder, ownName = p.fileName, ownPath = p.path,
                              ownHistory = p.historyPath;
            const bool ownHistoryGiven = p.historyGiven;
            const int logging = SetLogging(0);
            Init(folder, fileName);
            if (LoadScreenGenDB() != 0)
                DumpErrorBufferToConsole(true);
            SetLogging(logging);
            p.folder = ownFolder;
            p.fileName = ownName;
            p.path = ownPath;
            p.historyPath = ownHistory;
            p.historyGiven = ownHistoryGiven;
            p.fileSeen = false; // the result replaces this catalogue's file as it stands
            if (p.state < CScreenGenDB_Priv::kInit)
                p.state = CScreenGenDB_Priv::kInit;
        } else if (syncWithFile(*this, false) != 0) {
            return GetErrorNr();
        }
        if (IsLoaded() && list.requiredVersion != p.version && list.version != p.version)
            return SetError(
                kWhereUpdate, -1,
                "The Partial Update File requires DB Version %d or %d (Installed Database Version is %d)",
                list.requiredVersion, list.version, p.version);
    }
    p.version = list.version;

    const auto fail = [&](const std::string& text) {
        AppendError(kWhereUpdate, -1, text.c_str());
        std::string errors = GetErrorBuffer();
        while (!errors.empty() && errors.back() == '\n')
            errors.pop_back();
        p.AddHistoryEntry("Screen Database Update Failed", errors.c_str());
        return GetErrorNr();
    };
    if (p.CollectKeysInfo_FromListFile(list, passedFlags) != 0)
        return fail("Error in CollectKeysInfo_FromListFile()");
    for (const auto& link : list.links) {
        if (link.second >= 0 || link.second == INT64_MIN)
            continue;
        if (p.state < CScreenGenDB_Priv::kInit)
            return SetError(kWhereUpdate, -1, "ScreenGenDB not initialised");
        if (p.RemoveScreensWithKeyFromDB(-link.second) != 0)
            return fail("Error in RemoveScreensWithKeyFromDB()");
    }
    for (size_t i = 0; i < list.body.size(); ++i)
        if (p.ReadRecordFromList(list, i, passedFlags) != 0)
            return fail(NumberText::format("Error reading record (line %d)", static_cast<int>(i + 1)));

    p.state = CScreenGenDB_Priv::kDirty;
    if (p.VerifyScreenDB() != 0)
        return fail("Error in VerifyScreenDB()");
    p.updateTime = static_cast<int64_t>(std::time(nullptr));
    if (WriteScreenGenDBFile() != 0)
        return fail("Error in WriteScreenGenDBFile()");
    p.AddHistoryEntry("Screen Database Updated",
                      NumberText::format("ScreenGenDB Version %d", p.version).c_str());
    return 0;
}
