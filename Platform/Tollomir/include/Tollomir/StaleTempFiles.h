// Temporary files and folders of writers that share a folder, and the clean-up of those a killed
// writer left. A writer asks the one temporary creator here for its entry beside the target
// (CreateTemporaryFile, CreateTemporaryFolder, or CreateTemporaryFileNamed where a file format
// fixes the name), writes it only through the descriptor the returned TemporaryEntry holds, and
// moves it over the target when done (a whole-file write) or, for a staging folder, fills it and
// moves its files out; a writer that dies on the way leaves the entry behind.
//
// The rules of temporaries in shared folders. Anyone who may write into the folder may also plant
// entries there, hold locks on what they can open and run a clean-up of their own, on this host
// or another, in this pid namespace or another, under this account or another. So:
// - No name is handed out to be opened: an entry is made exclusively (a file with O_CREAT |
//   O_EXCL, which takes no link, dangling or not; a folder with mkdir), and a name that is already
//   taken, by anything, is passed over for the next one, up to a bound (kNameAttempts names).
// - No one can know the next name: each name carries a fresh random number of 64 bits from the
//   system's random source (getrandom), so that planting ahead at a writer's next names costs the
//   planter 2^64 guesses per name instead of making the save fail.
// - The entry is its owner's alone until it is moved: a file is made readable and writable by its
//   owner only (0600), a folder usable by its owner only (0700), so that no other account can open
//   it, read what is being written, or take a lock on it. Its final mode (the mode asked for under
//   the umask, or the one the writer sets, such as that of the file it replaces) is set on the
//   open entry just before the move.
// - The creator never waits for a lock someone else took: it takes its own lock on the fresh entry
//   without waiting (LOCK_NB), and an entry whose lock another process holds at once (one that
//   opened it first: a cleaner judging it, a watcher that locks what appears) is given up (removed
//   where its name still holds it) for another name. A save therefore ends within a bound whatever
//   others do; they can at most make it fail, never make it hang.
// - The creator checks after taking its lock that the name still holds the entry it made, and the
//   move checks it again: what someone swapped in at the name meanwhile is never handed out or
//   moved over the target (ESTALE).
//
// Name pattern: <target name>.tmp<pid>-<serial>-<random>-<start>@<host>, where pid is the writer's
// process id, serial a number that each name the process tries takes afresh, random the fresh
// random number of that name in decimal (in the place where older writers put a number drawn once
// per process, so that the pattern the cleaners parse stays; an older build's cleaner, which reads
// at most 18 digits there, takes a longer one for no temporary and leaves it), start the writer's
// process start time (ProcessStartTime) and host this machine's name (characters other than
// letters, digits, '.', '-' and '_' written as '_'). Where the start time cannot be read the name
// goes without "-<start>". Where the whole would pass the folder's name limit (any name the folder
// accepts is a possible target), only the head of the target name that fits stays, cut before a
// UTF-8 sequence, or at a byte where the bytes there are no UTF-8 (names in legacy 8-bit
// encodings); the suffix always stays whole, so that the clean-up's rules hold for every temporary
// name. The target need not exist: a staging folder takes a name of its own as target
// (".kovaterm-staging-<dot>"). Names of older writers (a per-process number, without the start
// time, without the "@<host>" part) are recognised as well.
//
// Stored files are never temporaries. Every store of the project keeps its files under names
// that end in the store's own extension (kStoreExtensions: ".it8" layouts, ".dat" catalogue and
// station files, ".corvx" curve sets, ".dgc" curves, ".xml" tickets and hot folder files, ".ppf"
// CIP3, ...), whatever the user's part of the name reads like: a layout named
// "Plate.tmp12-1-7@HQ" is stored as "Plate.tmp12-1-7@HQ.it8". So a name that ends in one of these
// extensions (in any case) is never a temporary, and no temporary ends in one: a host name that
// would end so is carried with its last '.' written as '_'.
//
// The mark of a running writer: the creator holds an advisory lock (flock) on the entry from its
// creation until it is moved or removed, through a descriptor of its own that the entry keeps (for
// a file a read-only one of the same open file, reached through /proc/self/fd rather than the
// folder, so that the file's writing descriptor, and the duplicates of it that streams and
// libraries close, can be closed before the move while the lock stays). Every process of the same
// kernel sees that lock, whatever its pid namespace (the host, a container, a sandbox), and the
// clean-up tries it first: an entry whose lock is held is never removed, whatever its date.
//
// Without a held lock (the writer died; an older build; a lock another kernel holds on a network
// folder is not always seen) an entry made on this host is stale when its writer no longer runs:
// its pid is gone, or is now another process's (its start time differs from the one the name
// carries). Where this host cannot tell, the entry is stale only when its last change is older
// than the stated age: an entry of another host, a name without the start time, and an entry the
// cleaner cannot open to try its lock (another account's, owner-only until it is moved: its lock
// may be held, and its pid may be one the cleaner's pid namespace does not show). Only regular
// files and folders are removed (a folder with its contents); symbolic links are never touched.
//
// Locks, logs and other files that processes open by a fixed name follow the rule of
// OpenRegularFile (SharedFolders.h): two processes that open one such file that neither has made
// yet both succeed, one making it and the other opening what it made.
#pragma once

#include <Tollomir/Tollomir_export.h>

#include <chrono>
#include <string>

namespace Tollomir {

// Age after which an unmarked temporary entry whose writer this host cannot tell counts as
// abandoned. It is the only test for entries of other machines (screen folders and hot folders
// are shared over the network), so it must lie far beyond the longest write or staging run that
// may still be going on elsewhere and beyond any clock difference between the machines; a day is
// both, while a leftover only costs room until then (and its own host clears it sooner, as soon
// as its writer's process is gone). An entry of this host whose name carries no start time goes
// past it even when its pid lives, as that pid may have been given to another process since.
constexpr std::chrono::seconds kStaleTemporaryAge{24 * 3600};

// The extensions of the project's stores, lower case with their dot, ending with a null: a name
// that ends in one is never a temporary.
TOLLOMIR_EXPORT extern const char* const kStoreExtensions[];

// Names a creation tries at most before it fails (EEXIST): planted names, or entries whose lock
// others took first, make a save fail only beyond that many.
constexpr int kNameAttempts = 4096;

// Times CreateTemporaryFileNamed removes what stands at its fixed name and makes the file there
// before it gives up: something that reappears at the name each time is someone at work against it.
constexpr int kFixedNameAttempts = 8;

struct OpenRefusal;

// One temporary entry, made by CreateTemporaryFile or CreateTemporaryFolder and held (marked as a
// running writer's) from then until MoveTo or Remove; an entry left neither moved nor kept is
// removed when its handle goes. Move-only.
class TOLLOMIR_EXPORT TemporaryEntry {
public:
    TemporaryEntry() noexcept = default;
    TemporaryEntry(TemporaryEntry&& other) noexcept;
    TemporaryEntry& operator=(TemporaryEntry&& other) noexcept;
    TemporaryEntry(const TemporaryEntry&) = delete;
    TemporaryEntry& operator=(const TemporaryEntry&) = delete;
    ~TemporaryEntry();

    explicit operator bool() const { return m_lock >= 0; }
    // The entry's descriptor: a file's open for reading and writing, a folder's for reading (to
    // make files inside it with openat). It stays the entry's: never close it.
    int Descriptor() const { return m_fd; }
    // Where the entry lies, for messages and for paths inside a staging folder.
    const std::string& Path() const { return m_path; }
    // A new descriptor of the same open file (close-on-exec) for a stream or a library that closes
    // what it is given; closing it leaves the entry and its lock. -1 and errno on failure.
    int Duplicate() const;
    // Moves the entry to target, over what is there (replace) or only where nothing of that name
    // exists (else EEXIST), then lets it go. A file's descriptor is closed first (duplicates of it
    // must be closed by then), so that the file is written and closed where it was made; a failed
    // close fails the move. 0, or -1 and errno (the entry stays held and is removed with its
    // handle); an entry whose name no longer holds it fails with ESTALE.
    int MoveTo(const std::string& target, bool replace = true);
    // Removes the entry (a folder with its contents) and lets it go.
    void Remove();
    // The mode (permission bits, 07777) the entry takes just before it is moved, in place of the
    // one its creation was asked for under the umask: for a writer that keeps the mode of the file
    // it replaces, or asks for an exact mode whatever the umask.
    void SetFinalMode(unsigned mode) { m_finalMode = mode & 07777; }

private:
    friend TemporaryEntry makeEntry(int fd, int lock, std::string path, bool folder, unsigned finalMode);
    void letGo();
    int m_fd = -1;   // the file's or the folder's descriptor
    int m_lock = -1; // the descriptor holding the lock (a folder's own)
    std::string m_path;
    bool m_folder = false;
    unsigned m_finalMode = 0; // set on the entry just before the move
};

// Makes a new file under a fresh temporary name for target (a path), exclusively, owner-only,
// held; it takes the given mode under the umask when it is moved. An empty entry and errno when
// none can be made.
TOLLOMIR_EXPORT TemporaryEntry CreateTemporaryFile(const std::string& target, unsigned mode = 0666);

// Makes a new folder under a fresh temporary name for target, exclusively, owner-only, held; it
// takes the given mode under the umask when it is moved. An empty entry and errno when none can
// be made.
TOLLOMIR_EXPORT TemporaryEntry CreateTemporaryFolder(const std::string& target, unsigned mode = 0777);

// Makes the temporary file of a format that fixes its name (path itself, no pattern): what stands
// at path is removed first (a file, a link of any kind, a pipe or a device; never followed) and the
// file made there exclusively, owner-only and held as the other entries are; something that
// appears at the name in between is removed again, kFixedNameAttempts times at most. It takes
// the given mode under the umask when it is moved. An empty entry and errno when it cannot be
// made: a folder at path (EISDIR), what stands there cannot be removed, the file cannot be
// created, or the name was taken again every time (EEXIST); refusal, when given, then says why,
// naming the path ("<path> is a folder", "cannot remove <path>: ", "cannot create <path>: " and
// the system's reason, "<path> was taken again each of the 8 times it was made").
TOLLOMIR_EXPORT TemporaryEntry CreateTemporaryFileNamed(const std::string& path, unsigned mode = 0666,
                                                        OpenRefusal* refusal = nullptr);

// What a temporary name tells of its writer.
struct TemporaryFileOrigin {
    std::string targetName; // the target's name (without folder)
    long pid = 0;
    long started = 0;       // the writer's start time, 0 when the name carries none
    std::string host;       // empty when the name carries no host
};

// When the process pid started, in clock ticks after the machine's start (/proc/<pid>/stat):
// with the pid it names one process for good, as a pid given again goes with a later start.
// 0 when it cannot be read (no such process).
TOLLOMIR_EXPORT long ProcessStartTime(long pid);

// Whether fileName (a name without folder) is a temporary name: it has the pattern and does not
// end in a store's extension; origin receives its parts.
TOLLOMIR_EXPORT bool ParseTemporaryFileName(const std::string& fileName, TemporaryFileOrigin& origin);

// Removes the stale temporary entries in folder, of any target. Returns the number removed;
// a folder that cannot be read gives 0. Entries that vanish meanwhile are no failure.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFiles(const std::string& folder,
                                              std::chrono::seconds age = kStaleTemporaryAge);

// Removes the stale temporary entries of one target (a path) beside it, shortened names included.
TOLLOMIR_EXPORT int RemoveStaleTemporaryFilesOf(const std::string& target,
                                                std::chrono::seconds age = kStaleTemporaryAge);

} // namespace Tollomir
