// CScreenGenDB: the catalogue of screens the screening library can generate. Keys (application,
// plate and target), screen records (names, basic dot, 64 generation parameters) and the basic dot
// shapes live in one file in the screen data folder, with an optional text history file beside it.
//
// States: 0 not initialised, 10 initialised, 20 loaded, 30 dirty. Every failure is recorded in
// the object's own error handler (module "SCREENGENDB") and its code returned: -102 cannot open,
// -103 incompatible version, -104 size mismatch, -105 memory or short read, 1000 checksum and
// data failures of a load, -1 others.
#pragma once

#include <Dottavel/Dottavel_export.h>
#include <Dottavel/ErrorHandler.h>

#include <cstdint>
#include <string>

#define kScreenGenDBFile "SCR_GENDB.dat"

enum {
    kScreenGenDBMode_ReadOnly = 1,
    kScreenGenDBMode_UpdateScreenRecord = 2,
    kScreenGenDBMode_CreateDB = 3,
    kDBUpdateMode_AllowChange = 1,
    kDBUpdateMode_AllowRemoval = 2,
    kUpdateModeFile_CompleteUpdate = 1,
    kUpdateModeFile_PartialUpdate = 2,
};

// One key of the catalogue (976 bytes in the file). Texts are NUL-terminated and NUL-padded.
struct DOTTAVEL_EXPORT screengendatakey {
    static constexpr int kFileSize = 976;
    int64_t keyIdent = 0;
    int32_t reserved = 0;          // preserved as read
    char reservedText[64] = {0};   // preserved as read
    char application[64] = {0};
    char plate[64] = {0};
    char targetTemplate[256] = {0};
    char plateInfo[256] = {0};
    char plateInfoLink[256] = {0};
    int32_t dbVersion = 0; // catalogue version that last stamped the key

    // Little-endian layout of kFileSize bytes; decoding forces every text NUL-terminated.
    void Encode(unsigned char* out) const;
    void Decode(const unsigned char* in);
};

// One screen record (1496 bytes in the file).
struct DOTTAVEL_EXPORT screengendatarecord {
    static constexpr int kFileSize = 1496;
    static constexpr int kNumParameters = 64;
    int64_t keyIdent = 0;
    int64_t recordIdent = 0;
    int32_t reserved = 0;
    int32_t versionStamp = 0; // catalogue version + 1000000 x importance level
    double parameters[kNumParameters] = {0};
    char screenCode[64] = {0}; // "QVNONE" without code
    char shortName[64] = {0};
    char longName[256] = {0}; // unique in the catalogue
    char info[256] = {0};
    char basicDotCode[64] = {0};
    char basicDotName[256] = {0};

    void Encode(unsigned char* out) const;
    void Decode(const unsigned char* in);
};

// The block behind the data (544 bytes, not enciphered): a marker, the rest preserved as read.
struct DOTTAVEL_EXPORT screengenextradata {
    static constexpr int kFileSize = 544;
    static constexpr uint32_t kMarker = 0x18018260u;
    unsigned char bytes[kFileSize] = {0};

    // All zero, the marker in bytes 0-3 and 0xFF in bytes 16-31.
    void Reset();
    bool Valid() const;
};

class CFilter;
class CScreenGenDB_Priv;
struct scrparams;

class DOTTAVEL_EXPORT CScreenGenDB : public CQN_ErrorHandler {
public:
    explicit CScreenGenDB(const char* folder = nullptr);
    ~CScreenGenDB() override;
    CScreenGenDB(const CScreenGenDB&) = delete;
    CScreenGenDB& operator=(const CScreenGenDB&) = delete;

    // Discards the catalogue; a non-empty folder (else a set XJ_DATA_SCREENS, else the previous
    // folder) becomes the folder, the file lies at "<expanded folder>/<fileName>". State 10.
    int Init(const char* folder, const char* fileName);
    int LoadScreenGenDB();
    // Replaces the file as a whole (a failed write keeps the old one). A catalogue with neither
    // keys nor records has no file: the file is deleted. A write of a catalogue loaded before
    // another writer changed the file is refused, to be loaded again.
    int WriteScreenGenDBFile();
    // Removes every key and record (the basic dots stay); mode 0 then writes the file.
    int RemoveScreenDB(const char* unused, int mode);
    // A path becomes the history file (deleted at once with remove set); null switches history off.
    void SetHistoryFile(const char* path, bool remove);

    // Merges a list file into the catalogue and writes the file. flags combine
    // kDBUpdateMode_AllowChange and kDBUpdateMode_AllowRemoval; a partial list is taken only with
    // allowPartial and returns its required version; folder and fileName (both may be null) name
    // the installed catalogue a partial list is applied to. The update holds an advisory lock on
    // "<catalogue file>.lock" from loading the catalogue to writing it, so that updates from
    // several processes land one after the other: under the lock the file is loaded when nothing
    // is loaded yet, and loaded again when another process wrote it since.
    int UpdateScreenDBFromSDBFile(int flags, bool allowPartial, int& requiredVersion, const char* listFile,
                                  const char* folder, const char* fileName);

    // ---- Reports. The XML difference report of this (active) catalogue against a newer one,
    // grouped by plate (mode 2) or by application (other modes), UTF-8 with LF line ends; the
    // counters are set from 0. basicDotCode selects the screens compared (null or "" all).
    int CompareDatabase(const char* reportPath, CScreenGenDB& newDB, int updateNumber, const char* unused,
                        const char* basicDotCode, int& newKeys, int& changedGroups, int& obsoleteKeys,
                        int& newScreens, int& changedScreens, int& obsoleteScreens, int& unusedCounter,
                        CQN_ErrorHandler* handler, int mode);
    // A semicolon-separated listing of the basic dot "C" variant of every screen.
    int DumpToFile(const char* unused, const char* outputPath);

    // ---- The 64-value parameter vector of a record. Encoding returns the number of values
    // written (a set that needs more than 64 is cut at a section boundary with a warning) and,
    // when typeTags is given (64 entries), 3 for a section code, 1 for an integer, 2 for a real.
    static int ScreenParams2ScreenGenDBParameters(const scrparams* params, const CFilter& filter,
                                                  screengendatarecord* record, int* typeTags);
    // Bit i of skipMask passes over the sections of effect i; keep 0 clears params first.
    static int ScreenGenDBParameters2ScreenParams(const screengendatarecord* record, scrparams* params,
                                                  CFilter& filter, unsigned skipMask, int keep);
    // A readable text of the vector (detail 0 one line per section, 1 and above the values); the
    // filter is set from the vector's filter section.
    static int ScreenGenDBParametersInfo(const screengendatarecord& record, CFilter& filter, int detail,
                                         std::string& text);

    bool IsInit() const;
    bool IsLoaded() const;
    bool IsDirty() const;
    int GetScreenGenDBVersion() const;
    const std::string& GetScreenGenDBPath() const;
    int GetExtraData(screengenextradata& out) const;

    // ---- Lookups. Unless said otherwise they need a loaded catalogue; failures go to handler
    // (the object's own when null) with code -1. Identifiers print as 64-bit decimals.
    // Basic dot shapes (any state), in byte-wise code order.
    int GetNumBasicDotShapes() const;
    const char* GetBasicDotCode(int index) const;
    const char* GetBasicDotName(const char* code) const;
    // "<longName>|<basicDotCode>", valid until the next call on this thread.
    static const char* GetUniqueDataRecordKey(const screengendatarecord& record);

    int GetScreenGenDBKey(int64_t keyIdent, screengendatakey& key, CQN_ErrorHandler* handler = nullptr);
    int GetScreenGenDBRecord(const char* longName, screengendatakey& key, screengendatarecord& record,
                             CQN_ErrorHandler* handler = nullptr);
    // The first record in long-name order with that record identifier.
    int GetScreenGenDBRecord_FromIdent(int64_t recordIdent, screengendatakey& key, screengendatarecord& record,
                                       CQN_ErrorHandler* handler = nullptr);
    // The first record in long-name order with that screen code (case-insensitive; "QVNONE" never).
    int GetScreenGenDBRecord_FromCode(const char* screenCode, screengendatakey& key, screengendatarecord& record,
                                      CQN_ErrorHandler* handler = nullptr);

    int GetNumKeys() const;
    int GetNumScreens() const; // records whose key exists
    // Records of the key; currentOnly > 0 keeps those stamped with the catalogue version, a basic
    // dot code (case-insensitive) those of that shape.
    int GetNumScreensFromKey(int64_t keyIdent, const char* basicDotCode, const char* unused, int currentOnly) const;

    // Sorted copies: count is the capacity on entry and the number copied on return; a capacity
    // too small copies nothing and fails.
    int GetScreenKeys(int unusedMode, const char* unused, int& count, screengendatakey* keys,
                      CQN_ErrorHandler* handler, int sortMode);
    int GetScreenRecords(int unusedMode, const char* unused, int& count, screengendatarecord* records,
                         CQN_ErrorHandler* handler, int sortMode);
    int GetScreenRecordsFromKey(int64_t keyIdent, const char* basicDotCode, const char* unused, int currentOnly,
                                int& count, screengendatarecord* records, CQN_ErrorHandler* handler, int sortMode);

    // Buffers of at least 26 bytes.
    int GetScreenGenDBInfo(int& version, char* updated, char* modified) const;
    // Valid until the next call on this thread.
    const char* GetScreenGenDBVersionStr() const;
    int ShowScreenGenDB_AvailableScreens(const char* unused, std::string& output, CQN_ErrorHandler* handler);

    // A key's target template "target | AM_BUMP_<lpi>LPI_<percent> | image | LPISTART_<min>_END_<max>".
    // Defaults: 175 lpi, 6.0 %, "Velbrant_Benchmark", "Velbrant_Image.ct"; the filter comes from
    // the VELBRANT_* variables, narrowed by the fourth token. The texts stay valid until the next
    // call on this thread. Returns 0.
    static int ParseScreenTargetString(const char* text, const char** target, const char** image, double& bumpRuling,
                                       double& bumpPercent, CFilter& filter);

    CScreenGenDB_Priv& Priv() { return *m_priv; }
    const CScreenGenDB_Priv& Priv() const { return *m_priv; }

private:
    CScreenGenDB_Priv* m_priv;
};
