// CScreenGenDB_Priv: the state, the maps and the file steps of one screen catalogue. The lookups,
// updates and reports of the catalogue work on these members directly.
#pragma once

#include <Dottavel/ScreenGenDB.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

struct fdbtyp;

class DOTTAVEL_EXPORT CScreenGenDB_Priv {
public:
    static constexpr int kHeaderSize = 40;
    static constexpr uint32_t kMagic = 0x8A132337u;
    static constexpr int kCipherKeySize = 24;

    enum State { kNotInit = 0, kInit = 10, kLoaded = 20, kDirty = 30 };

    explicit CScreenGenDB_Priv(CScreenGenDB& owner) : m_owner(owner) { Reset(); }

    // State 0, version, times, checksum and counts zero, maps empty, extra block reset.
    void Reset();
    // Appends "<local time>\t[<tag, right-aligned in 30>]\t<text>\n" to the history file; 0 when
    // history is off or written, -1 when the file cannot be opened or written (historyFailure
    // then says why). Opened without waiting: a pipe or device at that name is refused at once,
    // and so is a link out of the folder and a dangling link (no file is made through it).
    int AddHistoryEntry(const char* tag, const char* text) const;

    // The 24-byte RC4 key of a file: fixed, from the file name and the checksum of the plain data.
    static void CipherKey(const std::string& fileName, uint32_t crc, unsigned char key[kCipherKeySize]);
    // The 40-byte header from the members (writeTime as held).
    void EncodeHeader(unsigned char out[kHeaderSize], int64_t dataSize) const;
    // Plain data block: keys in identifier order, then records in long-name order.
    std::vector<unsigned char> PlainData() const;

    // The tokens of text between separator characters, each trimmed of the trim characters at
    // both ends; empty tokens are dropped.
    static std::vector<std::string> SplitTokens(const std::string& text, const char* separators, const char* trim);
    // Replaces the "%s" placeholders of text in order by values, taken literally; the inserted
    // texts are not scanned again and placeholders beyond the values stay.
    static std::string FillTemplate(const std::string& text, std::initializer_list<std::string> values);

    // A list file as read: its version, update mode, required version and body lines (tokens).
    struct ListFile {
        struct Key1 {
            std::string reserved, plate, plateInfo, plateInfoLink;
        };
        struct Key2 {
            std::string application, shortTemplate, longTemplate;
        };
        struct KeyInfo {
            std::string shortTemplate, longTemplate, plate;
        };
        int version = 0;
        int mode = kUpdateModeFile_CompleteUpdate;
        int requiredVersion = 0;
        std::vector<std::vector<std::string>> body;
        std::map<int, Key1> key1;
        std::map<int, Key2> key2;
        std::map<int64_t, KeyInfo> keyInfo;
        std::vector<std::pair<int64_t, int64_t>> links; // (key, linked key; negative: remove it)
    };
    int LoadUpdateFile(const char* listFile, ListFile& list);
    int CollectKeysInfo_FromListFile(ListFile& list, int flags);
    int ReadRecordFromList(const ListFile& list, size_t bodyIndex, int flags);
    int AddScreenGenDBKey(screengendatakey key, int mode);
    int AddScreenGenDBRecord(const screengendatarecord& record, int mode);
    int RemoveScreensWithKeyFromDB(int64_t keyIdent);
    int VerifyScreenDB();

    // Difference report steps; each returns the number of differences written to output.
    static int CompareKeys(const screengendatakey& oldKey, const screengendatakey& newKey, std::string& output);
    static int CompareRecordPair(const screengendatarecord& oldRecord, const screengendatarecord& newRecord,
                                 std::string& output);
    int CompareScreenRecords(CScreenGenDB& newDB, int64_t keyIdent, const char* basicDotCode, int& newScreens,
                             int& changedScreens, int& obsoleteScreens, std::string& output, CQN_ErrorHandler& errors,
                             int mode);
    // The text of a record's parameter vector; switches filter off, then sets it from the vector.
    static void ParametersText(const screengendatarecord& record, CFilter& filter, int detail, std::string& text);

    // One listing line of a record: its key's and its own fields, each followed by ';' (mode 2
    // adds ";<record identifier>").
    static void FormatRecordLine(int mode, const screengendatakey* key, const screengendatarecord* record,
                                 std::string& output);

    int state = kNotInit;
    std::string folder;
    std::string fileName;
    std::string path;
    int version = 0;
    int64_t updateTime = 0;
    int64_t writeTime = 0;
    uint32_t dataCrc = 0;
    int64_t keyCount = 0, recordCount = 0, dataSize = 0;
    std::map<int64_t, screengendatakey> keys;
    std::map<std::string, screengendatarecord> records;
    std::map<std::string, std::string> basicDots;
    std::string historyPath;
    // The history file was named by the caller (SetHistoryFile): it is opened as given. The one
    // beside the catalogue lies in the shared screen folder: a link there that leads out of the
    // folder is refused, as every append of a shared folder refuses it.
    bool historyGiven = false;
    // Why the last history entry was not written, naming the file; empty when it was.
    mutable std::string historyFailure;
    screengenextradata extra;

    // The file as this object last loaded or wrote it: its header bytes, empty when there was no
    // file; fileSeen is false until the object loaded or wrote it once. A write under the lock
    // refuses to replace a file that changed since (another object or process wrote it).
    std::vector<unsigned char> fileHeader;
    bool fileSeen = false;
    // Whether the file on disk is the one last loaded or written (true when none was seen yet).
    bool FileUnchanged() const;
    // The catalogue lock's handle (Tollomir) and how many scopes of this object hold it.
    intptr_t lockHandle = 0;
    int lockDepth = 0;
    std::vector<unsigned char> pendingHeader; // the header the running load read

private:
    friend class CScreenGenDB;
    int LoadScreenDBHeader(fdbtyp* fd, int64_t fileSize);
    int ConvertScreenDB(int major);
    int ConvertScreenDBList(int major);
    int ReadExtraBlock(fdbtyp* fd);
    int getDataKeys(const unsigned char* data);
    int getDataRecords(const unsigned char* data);

    CScreenGenDB& m_owner;
};
