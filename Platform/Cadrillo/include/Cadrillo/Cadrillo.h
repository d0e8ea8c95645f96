// File access: logical names, file specifications, wildcard search, stream and record files,
// little-endian value I/O, text splitting, memory zones and console lines.
//
// Errors: every call sets cdl_error (0 on success, a CDL_E_* code on failure); callers test it
// after the call. cdl_error is per thread, since libraries run on their caller's thread. The
// console and fatal-message calls (typefl, XJ_Lprintf, XJ_Mprintf, errexit) leave it unchanged,
// so that a caller can report a failure and then still quote its code.
//
// Paths use "/" (a "\" in a stored name is taken as "/"). Lookups try the exact name first, then a
// case-blind match of each component. Logical names are environment variables, looked up as
// spelled and then in upper case.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <Cadrillo/Cadrillo_export.h>

#ifdef __cplusplus
#define CDL_THREAD_LOCAL thread_local
extern "C" {
#else
#define CDL_THREAD_LOCAL _Thread_local
#endif

// Sizes of the caller buffers the fixed-buffer calls assume.
#define CDL_NAME_MAX 256    // lognam, fparse, ffspec output buffers
#define CDL_PATH_MAX 4096   // fsearch output buffer
#define CDL_RECORD_MAX 4096 // fgetstr record buffer

// Error codes of cdl_error.
enum {
    CDL_OK = 0,
    CDL_E_ARGUMENT = 1,  // null or malformed argument
    CDL_E_NOTFOUND = 2,  // file, folder or logical name not found
    CDL_E_OPEN = 3,      // file cannot be opened or created
    CDL_E_READ = 4,      // read failed or hit the end of the file early
    CDL_E_WRITE = 5,     // write, flush or close failed
    CDL_E_NOTOPEN = 6,   // descriptor has no open file
    CDL_E_TOOLONG = 7,   // result does not fit the caller's buffer
    CDL_E_MEMORY = 8,    // out of memory or zone exhausted
    CDL_E_SEEK = 9,      // position outside the file
    CDL_E_KIND = 10      // operation not valid for the descriptor's kind
};

CADRILLO_EXPORT extern CDL_THREAD_LOCAL int cdl_error;

// ---- Logical names -------------------------------------------------------------------------
// Copies the value of the logical name into buffer (CDL_NAME_MAX bytes); non-zero when found.
CADRILLO_EXPORT int lognam(const char* name, char* buffer);
// The same with an explicit buffer size; a value that does not fit gives 0 and CDL_E_TOOLONG.
CADRILLO_EXPORT int lognam_n(const char* name, char* buffer, size_t size);

// ---- File specifications -------------------------------------------------------------------
// A file specification is [LOGICAL:][dir/]name[.type]; "LOGICAL:" stands for the folder that the
// logical name gives. fparse writes the listed components of spec into out (CDL_NAME_MAX bytes),
// a component missing in spec being taken from defspec. components is a comma-separated list of
// NOD/NODE, DEV/DEVICE, DIR/DIRECTORY, NAM/NAME, TYP/TYPE (any case, any combination); an empty
// or null list means the full specification. Non-zero on success; on failure out is "".
CADRILLO_EXPORT int fparse(char* out, const char* spec, const char* defspec, const char* components);
CADRILLO_EXPORT int fparse_n(char* out, size_t size, const char* spec, const char* defspec,
                             const char* components);
// Forms the full specification of spec completed by defspec (may be null) and looks for the file
// (wildcards allowed: the first match in sorted order). Non-zero when a file exists, its full
// file specification then in out (CDL_NAME_MAX bytes; an absolute path, a folder ending with "/").
// out may be the same buffer as spec.
CADRILLO_EXPORT int ffspec(char* out, const char* spec, const char* defspec);
CADRILLO_EXPORT int ffspec_n(char* out, size_t size, const char* spec, const char* defspec);

// ---- Wildcard search -----------------------------------------------------------------------
// Starts a search over the files matching mask ("dir/*.dgc", "PlateCell*.csb"); folder, when not
// null or empty, is the folder mask is relative to. "*" and "?" match within a name; names match
// ignoring ASCII case. Hits come in a stable sorted order (byte order of the names).
typedef struct cdl_search cdl_search;
// A folder that does not exist gives null (CDL_E_NOTFOUND); no match gives a search without hits.
CADRILLO_EXPORT cdl_search* fsinit(int flags, const char* mask, const char* folder);
// Writes the next hit's path into buffer (CDL_PATH_MAX bytes); positive while there is one,
// 0 at the end (buffer ""), negative on error.
CADRILLO_EXPORT int fsearch(cdl_search* search, char* buffer);
CADRILLO_EXPORT void fsfree(cdl_search* search);

// ---- Files ---------------------------------------------------------------------------------
// A descriptor is made for one kind: "stream", "Stream", "s", "STR,SEQ" (bytes) or "var"
// (text line records, LF or CR LF on read, LF on write).
typedef struct fdbtyp fdbtyp;
// Line records (fgetstr, fputstr) need "var" (else CDL_E_KIND); bytes and values work on both.
CADRILLO_EXPORT fdbtyp* fdbset(int flags, const char* options);
// Frees the descriptor; a file still open is closed first, as by fclosx.
CADRILLO_EXPORT void fdbfree(fdbtyp* fd);
// Open for reading / create or replace for writing. defspec supplies a missing folder or type
// (".csb", "XJ_DATA_SCREENS:.dsf"). Return and cdl_error: 0 on success. A written file goes to a
// temporary file in the same folder and replaces the target only when fclosx succeeds. The
// temporary file comes from the temporary creator of shared folders (Tollomir's
// CreateTemporaryFile: made exclusively, marked as a running writer's until it is moved), so that
// what a killed writer left is cleared: fopenw first removes the stale temporary files of the
// same target (their writer gone, or older than a day). flags of fopenw: CDL_WRITE_IN_PLACE
// writes the named file itself, through the writing form of regular files; otherwise 0.
#define CDL_WRITE_IN_PLACE 1
CADRILLO_EXPORT int fopenr(fdbtyp* fd, const char* name, const char* defspec, int flags);
CADRILLO_EXPORT int fopenw(fdbtyp* fd, const char* name, const char* defspec, int flags);
// Writes through descriptor, a file the caller opened (a temporary its creator handed over, as
// a duplicate of its descriptor): the descriptor is the stream's from then on, closed by fclosx
// (or here, on failure), which replaces nothing. name is what fdbname reports. 0 on success.
CADRILLO_EXPORT int fopenwfd(fdbtyp* fd, int descriptor, const char* name);
// Closes the file (0 on success; a failed flush of a written file is reported).
CADRILLO_EXPORT int fclosx(fdbtyp* fd);
// The full path of the open file, or "" when none.
CADRILLO_EXPORT const char* fdbname(const fdbtyp* fd);

// Raw bytes at the current position; the count transferred (short on end of file or error).
CADRILLO_EXPORT long fgetm(fdbtyp* fd, void* buffer, long count);
CADRILLO_EXPORT long fputm(fdbtyp* fd, const void* buffer, long count);
// Little-endian values; 0 on success, else the cdl_error code.
CADRILLO_EXPORT int fgetb(fdbtyp* fd, uint8_t* value);
CADRILLO_EXPORT int fputb(fdbtyp* fd, uint8_t value);
CADRILLO_EXPORT int fgetw(fdbtyp* fd, int16_t* value);
CADRILLO_EXPORT int fputw(fdbtyp* fd, int16_t value);
CADRILLO_EXPORT int fgetl(fdbtyp* fd, int32_t* value);
CADRILLO_EXPORT int fputl(fdbtyp* fd, int32_t value);
// Byte position; fputp returns the position that was current before the call (-1 on error).
// A file open for reading cannot be positioned past its end; a written one grows on the next write.
CADRILLO_EXPORT long fgetp(fdbtyp* fd);
CADRILLO_EXPORT long fputp(fdbtyp* fd, long position);
// Size of the file in bytes (the position of its end), -1 on error.
CADRILLO_EXPORT long fgeteof(fdbtyp* fd);
// Next line record without its line end into buffer (CDL_RECORD_MAX bytes): its length, or -1 at
// the end of the file. A longer record is cut to fit and sets CDL_E_TOOLONG.
CADRILLO_EXPORT int fgetstr(fdbtyp* fd, char* buffer);
CADRILLO_EXPORT int fgetstr_n(fdbtyp* fd, char* buffer, size_t size);
// Writes text and a line end; 0 on success.
CADRILLO_EXPORT int fputstr(fdbtyp* fd, const char* text);

// 0 on success.
CADRILLO_EXPORT int fdelete(const char* path);
CADRILLO_EXPORT int frename(const char* oldPath, const char* newPath);

// ---- Texts ---------------------------------------------------------------------------------
// Splits text in place at separator (separators become NUL) and stores at most maximum field
// pointers; returns the number of fields stored. Separator 0 means the default separators: runs
// of blanks, tabs and commas, leading and trailing ones ignored. Any other separator splits at every
// occurrence, keeping empty fields.
CADRILLO_EXPORT int sepstr(char* text, int separator, char** fields, int maximum);
// Number texts in the "C" locale ("%.15g" and "%d"); buffer of at least 32 bytes.
CADRILLO_EXPORT void convda(const double* value, char* buffer);
CADRILLO_EXPORT void convia(const int* value, char* buffer);

// Console lines of long runs: they go to the debug output (see Rebbelon's dbg), never to stdout.
CADRILLO_EXPORT void typefl(const char* format, ...) __attribute__((format(printf, 1, 2)));
CADRILLO_EXPORT void XJ_Lprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
CADRILLO_EXPORT void XJ_Mprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a fatal message through the error reporter and returns: a library never ends the
// process; the caller handles the failure through its own error channel.
CADRILLO_EXPORT void errexit(const char* message);

// ---- Memory zones --------------------------------------------------------------------------
// A zone hands out zeroed blocks and frees them all at once. type and blockSize tune the zone's
// chunks (callers pass (2, 131056) and (6, 1048576)).
typedef struct cdl_zone cdl_zone;
CADRILLO_EXPORT cdl_zone* cdl_zcreate(int type, int blockSize);
CADRILLO_EXPORT void* cdl_zalloc(cdl_zone* zone, size_t size);
// 0 when the block was freed (it must come from this zone with this size).
CADRILLO_EXPORT int cdl_zfree(cdl_zone* zone, void* block, size_t size);
CADRILLO_EXPORT void cdl_zreset(cdl_zone* zone);
CADRILLO_EXPORT void cdl_zdelete(cdl_zone* zone);

#ifdef __cplusplus
}
#endif
