// The press database of one colour-management database: the XML file "pressinfo.dat" in the
// work folder, held as a DOM document of named, typed items (strings, ints, doubles, groups),
// read and saved whole, changed only under the inter-process lock file "pressinfo.lock".
#pragma once

#include "PressIOTiming.h"
#include "PressItem.h"

#include <Tollomir/Tollomir.h>

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>
#include <xercesc/dom/DOMImplementation.hpp>

namespace Marbolin {
class SafeDOMParser;
}

namespace Quentic {

// The log category of the PressIO sources.
inline constexpr char kPressIOCategory[] = "PressIO";

class PressIO {
public:
    // An item of the current document; null is none.
    using Item = xercesc::DOMElement*;

    // The text an archive of the front end carries.
    static const char kArchiveIdentification[];

    // A database on the work folder of root. It is not read yet: the owner calls Read next.
    // Null when the object could not be made.
    static std::shared_ptr<PressIO> Create(const std::string& root, int logHandle);
    // An empty database in a folder of its own in the work folder, removed with the last pointer.
    static std::shared_ptr<PressIO> CreateForExport(const std::string& root, int logHandle);
    // The database of a press archive, unpacked into a folder of its own in the work folder,
    // removed with the last pointer. Null unless the archive carries the identification and
    // holds exactly the one member "pressinfo.dat", and it unpacks and reads.
    static std::shared_ptr<PressIO> CreateForImport(const std::string& archivePath, const std::string& root,
                                                    int logHandle);

    // folder: where the database file and the lock file lie (created when missing).
    PressIO(const std::string& folder, int logHandle, PressIOTiming timing = PressIOTiming());
    ~PressIO();
    PressIO(const PressIO&) = delete;
    PressIO& operator=(const PressIO&) = delete;

    // 0 when usable, 1 after a failed construction.
    int Status() const { return m_status; }
    const std::string& DatabaseFile() const { return m_databasePath; }
    const std::string& LockFile() const { return m_lockPath; }
    void SetTiming(PressIOTiming timing) { m_timing = std::move(timing); }
    // The session its lines go to from now on (-1: none).
    void SetLogHandle(int logHandle) { m_logHandle = logHandle; }

    // (Re)reads the file into a new document, releasing the lock and dropping changes. A missing
    // file gives the empty document "Quentic-Archive"; any other failure gives -1 and no document,
    // so that nothing can be saved over the file until a read succeeds.
    int Read();
    // Writes the whole document under the lock, through a temporary file renamed over the
    // database file (readers see the old or the new file), then releases the lock.
    int Save();
    int SetUpImplementation();
    // Saves the database and packs its file into a new archive at archivePath.
    int SaveToArchive(const std::string& archivePath);

    // Navigation; no lock is taken. An item is a child element that carries attributes.
    Item Root() const;
    Item FirstItem() const;
    Item FirstChildItem(Item item) const;
    Item NextItem(Item item) const;
    Item FindItem(const std::string& name, Item parent) const;
    Item FindNextItem(const std::string& name, Item item) const;
    std::string ItemName(Item item) const;
    PressItem ReadItem(Item item) const;

    // Changes. Each takes the lock first (LockForWriting) and fails when it cannot. An item
    // handed out before the lock was taken belongs to a document that the lock may have
    // replaced by re-reading the file; a change through such an item fails.
    Item AddItem(const std::string& name, Item parent);
    Item AddContainer(const std::string& name, Item parent);
    int SetItemType(int type, Item item);
    int SetItemValue(const std::string& value, Item item);
    int AddString(const std::string& name, const std::string& text, Item parent, bool escape);
    int SetString(const std::string& name, const std::string& text, Item parent, bool escape);
    int SetInteger(const std::string& name, int value, Item parent);
    int AddDouble(const std::string& name, double value, Item parent);
    int SetDouble(const std::string& name, double value, Item parent);
    // Removes item with everything below it; the item that followed it, or none.
    Item Remove(Item item);
    int SetChanged();
    bool IsChanged() const { return m_changed; }

    // The lock: 0 when already held or taken on an unchanged file; 1 when taken and the file,
    // changed on disk, was re-read under it; -1 on failure. A lock another holder has is tried
    // ten times, 200 ms apart; a lock file that is refused (no regular file of the work folder,
    // or one that cannot be opened) fails at the first attempt with its path and cause, as no
    // holder will ever give it up.
    int LockForWriting();
    // Whether the last LockForWriting failed on a refused lock file (not on a lock another
    // holder has, nor on a file it could not re-read).
    bool LockFileRefused() const { return m_lockRefused; }
    // Whether the file changed on disk since the last read or save (mtime in ns, size, inode).
    // The unforced form looks at the file at most every 5 s.
    bool NeedsSync() { return NeedsSync(false); }
    bool NeedsSync(bool force);
    void RecordFileTime();
    bool IsLocked() const { return m_lock != 0; }
    bool IsLockedByOther() const;
    // Releases the lock without saving.
    void EmergencyCleanup();

private:
    struct FileStamp {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long mtimeNs = 0;
        bool operator==(const FileStamp& o) const
        {
            return device == o.device && inode == o.inode && size == o.size && mtimeNs == o.mtimeNs;
        }
        bool operator!=(const FileStamp& o) const { return !(*this == o); }
    };

    static std::optional<FileStamp> StampOf(const std::string& path);
    bool FileChanged(bool force);
    int ReadFile();
    void DropDocument();
    void ReleaseLock();
    // LockForWriting for a change: false (with the operation's line) when the lock was not
    // taken or the document was replaced under the items the caller holds.
    bool LockForChange(const char* operation);
    std::string Serialize() const;

    int m_status = 0;
    int m_logHandle = -1;
    xercesc::DOMImplementation* m_implementation = nullptr;
    xercesc::DOMDocument* m_document = nullptr; // owned by m_parser when parsed, else by us
    std::unique_ptr<Marbolin::SafeDOMParser> m_parser;
    std::string m_folder;
    std::string m_databasePath;
    std::string m_lockPath;
    flock_handle m_lock = 0;
    bool m_lockRefused = false;
    bool m_changed = false;
    bool m_xmlUser = false;
    std::optional<FileStamp> m_stamp;                   // the file as last read or saved
    std::optional<PressIOTiming::Clock::time_point> m_lastCheck;
    PressIOTiming m_timing;
};

} // namespace Quentic
