// The screen catalogue object: initialisation, the history file, loading and writing the file.
#include <Dottavel/Crc32.h>
#include <Dottavel/Rc4.h>
#include <Dottavel/ScreenGenDB_Priv.h>

#include "../utilities/OwnedFile.h"
#include "CatalogueLock.h"
#include "ScreenGenDBFields.h"

#include <Cadrillo/Cadrillo.h>
#include <Fylgrin/Fylgrin.h>
#include <Nestovar/Nestovar.h>
#include <Tollomir/StaleTempFiles.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>

namespace {

constexpr const char* kWhereLoad = "CScreenGenDB::LoadScreenGenDB";
constexpr const char* kWhereWrite = "CScreenGenDB::WriteScreenGenDBFile";
constexpr const char* kWhereHeader = "CScreenGenDB_Priv::LoadScreenDBHeader";
constexpr const char* kWhereKeys = "CScreenGenDB_Priv::getDataKeys";
constexpr const char* kWhereRecords = "CScreenGenDB_Priv::getDataRecords";
constexpr int kDataFailure = 1000;

void putU32(unsigned char* p, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<unsigned char>(v >> (8 * k));
}

// The history file beside the database: the file name's extension becomes ".log".
std::string historyPathOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ".log";
    return path.substr(0, dot) + ".log";
}

int64_t requiredSize(int64_t keys, int64_t records)
{
    return int64_t{screengendatakey::kFileSize} * keys + int64_t{screengendatarecord::kFileSize} * records;
}

// Makes a rename in the file's folder durable (best effort).
void syncFolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

// ---- CScreenGenDB_Priv -------------------------------------------------------------------------

void CScreenGenDB_Priv::Reset()
{
    state = kNotInit;
    version = 0;
    updateTime = writeTime = 0;
    dataCrc = 0;
    keyCount = recordCount = dataSize = 0;
    keys.clear();
    records.clear();
    basicDots.clear();
    extra.Reset();
}

int CScreenGenDB_Priv::AddHistoryEntry(const char* tag, const char* text) const
{
    historyFailure.clear();
    if (historyPath.empty())
        return 0;
    FILE* file = historyGiven ? fopen_regular_write_utf8(historyPath.c_str(), "a")
                              : fopen_shared_write_utf8(historyPath.c_str(), "a");
    if (file == nullptr) {
        historyFailure = Fylgrin::openFailureText(historyPath, true);
        return -1;
    }
    const std::string now = timeText(static_cast<int64_t>(std::time(nullptr)));
    const bool written = std::fprintf(file, "%s\t[%30s]\t%s\n", now.c_str(), tag ? tag : "", text ? text : "") > 0;
    if (std::fclose(file) != 0 || !written) {
        historyFailure = "cannot write " + historyPath;
        return -1;
    }
    return 0;
}

// Fixed for all time, or written files could no longer be read: a 24-byte seed text, each byte
// mixed with one byte of the checksum, then every byte of the file name folded in at its position.
void CScreenGenDB_Priv::CipherKey(const std::string& fileName, uint32_t crc, unsigned char key[kCipherKeySize])
{
    static const char seed[kCipherKeySize + 1] = "Halvorn screen catalogue";
    for (int i = 0; i < kCipherKeySize; ++i)
        key[i] = static_cast<unsigned char>(seed[i] ^ static_cast<unsigned char>(crc >> (8 * (i % 4))));
    for (size_t j = 0; j < fileName.size(); ++j) {
        unsigned char& k = key[j % kCipherKeySize];
        k = static_cast<unsigned char>((k ^ static_cast<unsigned char>(fileName[j])) + 13u * (j + 1));
    }
}

void CScreenGenDB_Priv::EncodeHeader(unsigned char out[kHeaderSize], int64_t size) const
{
    putU32(out + 0, kMagic);
    putU32(out + 4, static_cast<uint32_t>(version));
    putU64(out + 8, static_cast<uint64_t>(writeTime));
    putU64(out + 16, static_cast<uint64_t>(updateTime));
    putU32(out + 24, dataCrc);
    putU32(out + 28, static_cast<uint32_t>(keys.size()));
    putU32(out + 32, static_cast<uint32_t>(records.size()));
    putU32(out + 36, static_cast<uint32_t>(size));
}

std::vector<unsigned char> CScreenGenDB_Priv::PlainData() const
{
    std::vector<unsigned char> data(static_cast<size_t>(requiredSize(keys.size(), records.size())));
    unsigned char* p = data.data();
    for (const auto& key : keys) {
        key.second.Encode(p);
        p += screengendatakey::kFileSize;
    }
    for (const auto& record : records) {
        record.second.Encode(p);
        p += screengendatarecord::kFileSize;
    }
    return data;
}

int CScreenGenDB_Priv::ConvertScreenDB(int)
{
    return m_owner.SetError("CScreenGenDB_Priv::ConvertScreenDB", -1, "Cannot convert ScreenDB");
}

int CScreenGenDB_Priv::LoadScreenDBHeader(fdbtyp* fd, int64_t fileSize)
{
    unsigned char header[kHeaderSize];
    if (fgetm(fd, header, kHeaderSize) != kHeaderSize)
        return m_owner.SetError(kWhereHeader, -105, "Could not load all data from database");
    pendingHeader.assign(header, header + kHeaderSize);
    version = getI32(header + 4);
    writeTime = static_cast<int64_t>(getU64(header + 8));
    updateTime = static_cast<int64_t>(getU64(header + 16));
    dataCrc = static_cast<uint32_t>(getI32(header + 24));
    keyCount = getI32(header + 28);
    recordCount = getI32(header + 32);
    dataSize = getI32(header + 36);

    int rc = 0;
    const int major = version / 1000;
    if (major == 3 || major == 4) {
        m_owner.ShowInfo(0, "WARNING: Using ScreenDB with different version (Detected version: %d, Expected version: %d)\n",
                         major, kCatalogueMajorVersion);
    } else if (major != kCatalogueMajorVersion) {
        ConvertScreenDB(major);
        m_owner.DumpErrorBufferToConsole(true);
        rc = m_owner.SetError(kWhereHeader, -103,
                              "Active Screen Database not compatible for this application (Detected version: %d, "
                              "Expected version: %d)",
                              major, kCatalogueMajorVersion);
    }
    if (keyCount < 0 || recordCount < 0)
        return m_owner.SetError(kWhereHeader, -104,
                                "ScreenGenDB Data Size Mismatch (invalid version?): key count %lld, record count %lld",
                                static_cast<long long>(keyCount), static_cast<long long>(recordCount));
    const int64_t required = requiredSize(keyCount, recordCount);
    if (required != dataSize)
        return m_owner.SetError(kWhereHeader, -104,
                                "ScreenGenDB Data Size Mismatch (invalid version?): required size=%" PRId64
                                ", size in file=%" PRId64,
                                required, dataSize);
    // Nothing is allocated for a block the file cannot hold.
    if (dataSize > fileSize - kHeaderSize)
        return m_owner.SetError(kWhereHeader, -104,
                                "ScreenGenDB Data Size Mismatch: data size=%" PRId64 ", file size=%" PRId64, dataSize,
                                fileSize);
    return rc;
}

int CScreenGenDB_Priv::ReadExtraBlock(fdbtyp* fd)
{
    screengenextradata block;
    if (fgetm(fd, block.bytes, screengenextradata::kFileSize) == screengenextradata::kFileSize && block.Valid()) {
        extra = block;
        return 0;
    }
    extra.Reset();
    AddHistoryEntry("Screen Database File", "Extra Data Reset");
    return 1;
}

int CScreenGenDB_Priv::getDataKeys(const unsigned char* data)
{
    keys.clear();
    m_owner.ShowInfo(2, "Num Keys %d\n", static_cast<int>(keyCount));
    for (int64_t i = 0; i < keyCount; ++i) {
        screengendatakey key;
        key.Decode(data + i * screengendatakey::kFileSize);
        if (key.dbVersion / 1000 < 3)
            key.dbVersion = version;
        if (!keys.emplace(key.keyIdent, key).second)
            return m_owner.SetError(kWhereKeys, kDataFailure, "Invalid Screen Gen DB: duplicate key");
    }
    return 0;
}

int CScreenGenDB_Priv::getDataRecords(const unsigned char* data)
{
    records.clear();
    basicDots.clear();
    m_owner.ShowInfo(2, "Num Records %d\n", static_cast<int>(recordCount));
    for (int64_t i = 0; i < recordCount; ++i) {
        screengendatarecord record;
        record.Decode(data + i * screengendatarecord::kFileSize);
        if (record.versionStamp == 1)
            record.versionStamp = version;
        else if (record.versionStamp == 2)
            record.versionStamp = version + 1000000;
        if (records.count(record.longName) != 0)
            return m_owner.SetError(kWhereRecords, kDataFailure, "Invalid Screen Gen DB: duplicate record");
        if (keys.count(record.keyIdent) == 0)
            return m_owner.SetError(kWhereRecords, kDataFailure, "No valid key %" PRId64 " for screen %s",
                                    record.keyIdent, record.screenCode);
        basicDots[record.basicDotCode] = record.basicDotName;
        records.emplace(record.longName, record);
    }
    return 0;
}

// ---- CScreenGenDB ------------------------------------------------------------------------------

CScreenGenDB::CScreenGenDB(const char* folder) : CQN_ErrorHandler("SCREENGENDB"), m_priv(new CScreenGenDB_Priv(*this))
{
    Init(folder, kScreenGenDBFile);
}

CScreenGenDB::~CScreenGenDB()
{
    m_priv->Reset();
    delete m_priv;
}

int CScreenGenDB::Init(const char* folder, const char* fileName)
{
    CScreenGenDB_Priv& p = *m_priv;
    p.Reset();
    if (folder != nullptr && folder[0] != '\0') {
        p.folder = folder;
    } else {
        const char* env = std::getenv("XJ_DATA_SCREENS");
        if (env != nullptr && env[0] != '\0')
            p.folder = env;
    }
    char expanded[4096] = {0};
    scrinfo_expandenvironmentstrings(p.folder.c_str(), expanded, sizeof expanded);
    p.fileName = fileName != nullptr ? fileName : kScreenGenDBFile;
    p.path = expanded;
    if (!p.path.empty() && p.path.back() != '/')
        p.path += '/';
    p.path += p.fileName;
    p.historyPath = historyPathOf(p.path);
    p.historyGiven = false;
    p.state = CScreenGenDB_Priv::kInit;
    return 0;
}

void CScreenGenDB::SetHistoryFile(const char* path, bool remove)
{
    if (path == nullptr) {
        m_priv->historyPath.clear();
        return;
    }
    m_priv->historyPath = path;
    m_priv->historyGiven = true;
    if (remove)
        std::remove(path);
}

int CScreenGenDB::LoadScreenGenDB()
{
    CScreenGenDB_Priv& p = *m_priv;
    if (p.state < CScreenGenDB_Priv::kInit)
        return SetError(kWhereLoad, -1, "ScreenGenDB not initialised");
    if (p.state == CScreenGenDB_Priv::kLoaded)
        return 0;

    std::vector<unsigned char> data;
    {
        OwnedFile file(fdbset(0, "stream"));
        if (!file || fopenr(file.get(), p.path.c_str(), "", 0) != 0 || cdl_error != CDL_OK) {
            if (::access(p.path.c_str(), F_OK) != 0) {
                p.fileHeader.clear(); // loaded as having no file: a file written since is another's
                p.fileSeen = true;
            }
            SetError(kWhereHeader, -102, "Could not open %s", p.path.c_str());
            AppendError(kWhereHeader, 0, Fylgrin::openFailureText(p.path).c_str(), true);
            return AppendError(kWhereLoad, 0, "Error in LoadScreenDBHeader()");
        }
        const int64_t fileSize = fgeteof(file.get());
        fputp(file.get(), 0);
        const int rc = p.LoadScreenDBHeader(file.get(), fileSize);
        if (rc != 0)
            return AppendError(kWhereLoad, 0, "Error in LoadScreenDBHeader()");

        ShowInfo(0, "DB version: %d\n", p.version);
        ShowInfo(0, "DB created on: %s", timeText(p.writeTime).c_str());
        ShowInfo(0, "DB last updated on: %s", timeText(p.updateTime).c_str());
        ShowInfo(1, "DB Data Size: %d\n", static_cast<int>(p.dataSize));
        ShowInfo(1, "DB Number Of Keys: %d, Number Of Screen Records: %d\n", static_cast<int>(p.keyCount),
                 static_cast<int>(p.recordCount));

        try {
            data.resize(static_cast<size_t>(p.dataSize));
        } catch (const std::bad_alloc&) {
            return SetError(kWhereLoad, -105, "Not enough memory to allocate Screen Database Records");
        }
        if (fgetm(file.get(), data.data(), static_cast<long>(p.dataSize)) != static_cast<long>(p.dataSize))
            return SetError(kWhereLoad, -105, "Could not load all data from database");
        p.ReadExtraBlock(file.get());
    }

    unsigned char key[CScreenGenDB_Priv::kCipherKeySize];
    CScreenGenDB_Priv::CipherKey(p.fileName, p.dataCrc, key);
    CRc4 cipher;
    cipher.SetKey(key, sizeof key);
    cipher.Crypt(data.data(), static_cast<int>(data.size()));

    const char* failure = nullptr;
    if (CCrc32().Compute(data.data(), static_cast<int>(data.size())) != p.dataCrc)
        failure = "Screen Generator Database invalid (CRC error)";
    else if (p.getDataKeys(data.data()) != 0 ||
             p.getDataRecords(data.data() + p.keyCount * screengendatakey::kFileSize) != 0)
        failure = "Could not read Screen Generator DB data";
    if (failure != nullptr) {
        // On the catalogue's own information channel, as its other load lines, not on standard
        // output: shown at level 0, and in its log file when logging is on from debug level 2.
        ShowInfo(0, "ERROR ScreenGenDB: %s\n", failure);
        const int code = AppendError(kWhereLoad, InError() ? 0 : kDataFailure, failure);
        p.Reset();
        return code;
    }
    p.state = CScreenGenDB_Priv::kLoaded;
    p.fileHeader = p.pendingHeader;
    p.fileSeen = true;
    return GetErrorNr();
}

bool CScreenGenDB_Priv::FileUnchanged() const
{
    if (!fileSeen)
        return true;
    std::vector<unsigned char> onDisk(kHeaderSize);
    FILE* file = fopen_regular_utf8(path.c_str());
    if (file == nullptr)
        return fileHeader.empty();
    onDisk.resize(std::fread(onDisk.data(), 1, onDisk.size(), file));
    std::fclose(file);
    return !fileHeader.empty() && onDisk == fileHeader;
}

int CScreenGenDB::WriteScreenGenDBFile()
{
    CScreenGenDB_Priv& p = *m_priv;
    if (p.state < CScreenGenDB_Priv::kInit)
        return SetError(kWhereWrite, -1, "ScreenGenDB not initialised");
    // One writer at a time; a catalogue loaded before another writer changed the file would
    // drop that writer's changes: it is refused and has to be loaded again.
    const CatalogueLock lock(p);
    if (!lock.held()) {
        SetError(kWhereWrite, -1, "Could not lock %s.lock", p.path.c_str());
        return AppendError(kWhereWrite, 0, lock.failure().c_str(), true);
    }
    if (!p.FileUnchanged())
        return SetError(kWhereWrite, -1, "ScreenGenDB file %s changed since it was loaded: load it again",
                        p.path.c_str());
    // Keys without records are kept; only a catalogue with neither has no file.
    if (p.keys.empty() && p.records.empty()) {
        fdelete(p.path.c_str());
        p.keyCount = p.recordCount = p.dataSize = 0;
        p.state = CScreenGenDB_Priv::kLoaded;
        p.fileHeader.clear();
        p.fileSeen = true;
        return 0;
    }

    std::vector<unsigned char> data;
    try {
        data = p.PlainData();
    } catch (const std::bad_alloc&) {
        return SetError(kWhereWrite, -1, "Not enough memory to allocate Screen Database Records");
    }
    const uint32_t crc = CCrc32().Compute(data.data(), static_cast<int>(data.size()));
    unsigned char key[CScreenGenDB_Priv::kCipherKeySize];
    CScreenGenDB_Priv::CipherKey(p.fileName, crc, key);
    CRc4 cipher;
    cipher.SetKey(key, sizeof key);
    cipher.Crypt(data.data(), static_cast<int>(data.size()));

    const int64_t previousWrite = p.writeTime;
    const uint32_t previousCrc = p.dataCrc;
    p.writeTime = static_cast<int64_t>(std::time(nullptr));
    p.dataCrc = crc;
    unsigned char header[CScreenGenDB_Priv::kHeaderSize];
    p.EncodeHeader(header, static_cast<int64_t>(data.size()));

    // Written beside the target to a temporary file that the creator made exclusively, through
    // its descriptor, and moved over the target once on disk, so a failed or interrupted write
    // keeps the old file; what killed writers left goes first.
    Tollomir::RemoveStaleTemporaryFilesOf(p.path);
    // The first step that fails keeps the system's reason for the refusal.
    int failure = 0;
    const auto step = [&failure](bool done) {
        if (!done && failure == 0)
            failure = errno != 0 ? errno : EIO;
        return done && failure == 0;
    };
    errno = 0;
    Tollomir::TemporaryEntry temporary = Tollomir::CreateTemporaryFile(p.path);
    bool ok = false;
    if (step(static_cast<bool>(temporary))) {
        OwnedFile file(fdbset(0, "Stream"));
        if (step(file && fopenwfd(file.get(), temporary.Duplicate(), temporary.Path().c_str()) == 0 &&
                 cdl_error == CDL_OK)) {
            ok = step(fputm(file.get(), header, sizeof header) == static_cast<long>(sizeof header)) &&
                 step(fputm(file.get(), data.data(), static_cast<long>(data.size())) ==
                      static_cast<long>(data.size())) &&
                 step(fputm(file.get(), p.extra.bytes, screengenextradata::kFileSize) ==
                      screengenextradata::kFileSize);
            ok = step(fclosx(file.get()) == 0) && ok;
        }
    }
    ok = ok && step(::fsync(temporary.Descriptor()) == 0);
    ok = ok && step(temporary.MoveTo(p.path) == 0);
    if (ok)
        syncFolderOf(p.path);
    if (!ok) {
        temporary.Remove();
        p.writeTime = previousWrite;
        p.dataCrc = previousCrc;
        SetError(kWhereWrite, -1, "Cannot write ScreenGenDB file");
        return AppendError(kWhereWrite, 0, (p.path + ": " + std::strerror(failure)).c_str(), true);
    }
    p.keyCount = static_cast<int64_t>(p.keys.size());
    p.recordCount = static_cast<int64_t>(p.records.size());
    p.dataSize = static_cast<int64_t>(data.size());
    p.state = CScreenGenDB_Priv::kLoaded;
    p.fileHeader.assign(header, header + sizeof header);
    p.fileSeen = true;
    p.AddHistoryEntry("Screen Database File", "Written OK");
    return 0;
}

int CScreenGenDB::RemoveScreenDB(const char*, int mode)
{
    constexpr const char* kWhere = "CScreenGenDB::RemoveScreenDB";
    if (m_priv->state < CScreenGenDB_Priv::kInit)
        return SetError(kWhere, -1, "ScreenGenDB not initialised");
    m_priv->keys.clear();
    m_priv->records.clear();
    if (mode == 0 && WriteScreenGenDBFile() != 0)
        return AppendError(kWhere, 0, "Error in WriteScreenGenDBFile()");
    return 0;
}

bool CScreenGenDB::IsInit() const
{
    return m_priv->state >= CScreenGenDB_Priv::kInit;
}

bool CScreenGenDB::IsLoaded() const
{
    return m_priv->state == CScreenGenDB_Priv::kLoaded;
}

bool CScreenGenDB::IsDirty() const
{
    return m_priv->state == CScreenGenDB_Priv::kDirty;
}

int CScreenGenDB::GetScreenGenDBVersion() const
{
    const int s = m_priv->state;
    return s == CScreenGenDB_Priv::kLoaded || s == CScreenGenDB_Priv::kDirty ? m_priv->version : -1;
}

const std::string& CScreenGenDB::GetScreenGenDBPath() const
{
    return m_priv->folder;
}

int CScreenGenDB::GetExtraData(screengenextradata& out) const
{
    if (m_priv->state != CScreenGenDB_Priv::kLoaded || !m_priv->extra.Valid())
        return -1;
    out = m_priv->extra;
    return 0;
}
