// Resource databases: text files of topics, each holding named items with text values, kept in
// file order. Read, search, write, modify. One syntax for every file kind:
//
//   # comment line (also ';'; whole lines only)
//   [Topic Name]
//   item = plain value
//   other item = "text with \"quotes\", \\ and \n line breaks"
//   "name = with equals" = "  leading blanks kept"
//
// A name reaches up to the first '='; names and plain values are trimmed of blanks. Quoted names
// and values take the escapes \" \\ \n \r \t and \xHH (not \x00). Blank lines are ignored, a
// UTF-8 byte order mark is skipped, control bytes other than tab are not allowed outside escapes.
// Comment lines stay with the topic or item they precede and are written again.
//
// Topic and item names match ignoring ASCII case. Values written through the calls here always
// read back the same (names and values that need it are quoted). CR LF is accepted on read; LF
// is written. A topic that occurs again (in the same or a later file) continues the first one; an
// item name that occurs twice in a topic is kept twice, and the look-ups find the first.
//
// Errors: rdb_err (per thread) holds the code of the last call: 0 success, RDB_E_OPEN (2) when a
// file cannot be opened, RDB_E_SYNTAX for malformed content, other RDB_E_* codes otherwise.
#pragma once

#include <stddef.h>

#include <Rodaven/Rodaven_export.h>

#ifdef __cplusplus
#define RDB_THREAD_LOCAL thread_local
extern "C" {
#else
#define RDB_THREAD_LOCAL _Thread_local
#endif

enum {
    RDB_OK = 0,
    RDB_E_ARGUMENT = 1,
    RDB_E_OPEN = 2,
    RDB_E_SYNTAX = 3,
    RDB_E_NOTFOUND = 4,
    RDB_E_WRITE = 5,
    RDB_E_NOFILE = 6, // a writing call on a database that has no file to write
    RDB_E_MEMORY = 7,
    RDB_E_TRUNCATED = 8 // a value does not fit the caller's buffer
};

RODAVEN_EXPORT extern RDB_THREAD_LOCAL int rdb_err;

typedef struct rdb_db rdb_db;

// ---- Reading -------------------------------------------------------------------------------
// An empty database, or null.
RODAVEN_EXPORT rdb_db* rdb_open(void);
// Loads a resource file (its topics are appended to what is loaded). Non-zero on success;
// rdb_err 0, RDB_E_OPEN when it cannot be opened or read, RDB_E_SYNTAX when its content is not
// valid (the database then keeps what it held before the call). The first file loaded becomes
// the file rdb_flush writes, unless the database has one already.
RODAVEN_EXPORT int rdb_push_rfile(rdb_db* db, const char* path);
// The same for text in memory (NUL-terminated, or size bytes).
RODAVEN_EXPORT int rdb_push_rdata(rdb_db* db, const char* text);
RODAVEN_EXPORT int rdb_push_rdata_n(rdb_db* db, const char* data, size_t size);
// rdb_open and rdb_push_rfile in one; status gets rdb_err. Null on failure.
RODAVEN_EXPORT rdb_db* rdb_open_push(const char* path, int* status);

// 1 when the item exists in the topic, *value then addressing its text (valid until the database
// changes or closes); else 0. A topic found becomes the current topic.
RODAVEN_EXPORT int rdb_search(rdb_db* db, const char* topic, const char* item, char** value);
// 1 with the value of an item of the current topic, else 0.
RODAVEN_EXPORT int rdb_search_item(rdb_db* db, const char* item, char** value, int flags);
// 1 when the topic exists; it becomes the current topic.
RODAVEN_EXPORT int rdb_search_topic(rdb_db* db, const char* topic);
// Typed look-ups: 1 when the item exists and its whole text is a number of the type ("C" locale;
// blanks around it allowed). An item that is no such number gives 0 with RDB_E_SYNTAX; value is
// written only on success.
RODAVEN_EXPORT int rdb_search_int(rdb_db* db, const char* topic, const char* item, int* value);
RODAVEN_EXPORT int rdb_search_double(rdb_db* db, const char* topic, const char* item, double* value);
// Copies the value into buffer (size bytes with the NUL); 1 when found and it fits, else 0
// (RDB_E_NOTFOUND, or RDB_E_TRUNCATED when it does not fit), the buffer then left as it was.
RODAVEN_EXPORT int rdb_search_string(rdb_db* db, const char* topic, const char* item, char* buffer,
                                     size_t size);
// As rdb_search_string; kept as a name of its own for the callers that use it.
RODAVEN_EXPORT int rdb_search_qstring(rdb_db* db, const char* topic, const char* item, char* buffer,
                                      size_t size);
// Enumerates the items of a topic (null: the current topic) in file order: 1 with the index-th
// item's name and value, 0 past the last. A named topic becomes the current topic.
RODAVEN_EXPORT int rdb_list_item(rdb_db* db, const char* topic, int index, char** item, char** value);
// Enumerates the topics in file order: 1 with the index-th topic's name, 0 past the last.
RODAVEN_EXPORT int rdb_list_topic(rdb_db* db, int index, char** topic);

// ---- Writing -------------------------------------------------------------------------------
// A new, empty database that rdb_flush writes to path; *file gets the file number that the adding
// calls take (always 1: a database writes one file; the adding calls accept any number that is
// not negative). Null and rdb_err on failure (RDB_E_OPEN when the folder of path does not exist).
// Nothing is written before rdb_flush.
RODAVEN_EXPORT rdb_db* rdb_open_create(const char* path, int* file);
// Makes db (read or empty) write to path from now on; the file number, or -1.
RODAVEN_EXPORT int rdb_create_rfile(rdb_db* db, const char* path);
// Appends a topic (or, in insert mode 0, places it right after the topic rdb_insert_topic or this
// call placed last, so that consecutive topics keep their order). Non-zero on success; an
// existing topic of that name is not added again and gives success. The topic becomes current.
RODAVEN_EXPORT int rdb_add_topic(rdb_db* db, int file, const char* topic, const char* comment);
// Appends an item to the topic, or replaces the value of an item that is already there (items
// keep the order in which they were first added). With no item, no value and the comment " "
// it marks the end of the topic (accepted, nothing stored). Non-zero on success. A topic that
// does not exist yet is added as rdb_add_topic would; a null topic means the current topic; a
// null value is stored as "". The topic becomes current. A comment that is not blank is written
// before the item.
RODAVEN_EXPORT int rdb_add_item(rdb_db* db, const char* topic, const char* item, const char* value,
                                const char* comment);
// Replaces an existing item's value (the first of that name); non-zero on success, 0 when the item
// is absent (RDB_E_NOTFOUND).
RODAVEN_EXPORT int rdb_modify(rdb_db* db, const char* topic, const char* item, const char* value);
RODAVEN_EXPORT int rdb_modify_int(rdb_db* db, const char* topic, const char* item, int value);
// Removes the item (every item of that name) if present; non-zero when one was removed.
RODAVEN_EXPORT int rdb_remove_item(rdb_db* db, const char* topic, const char* item);
// Mode 0: rdb_insert_topic places topics at its position; 1 (the default): topics are appended.
// Non-zero on success; other modes are refused.
RODAVEN_EXPORT int rdb_set_insertmode(rdb_db* db, int mode);
// Inserts a topic at position (0 is first; past the end appends; insert mode 1 always appends).
// Non-zero on success; an existing topic stays where it is. The topic becomes current.
RODAVEN_EXPORT int rdb_insert_topic(rdb_db* db, int file, int position, const char* topic,
                                    const char* comment);
// Writes the database to its file (temporary file in the same folder, every write and the close
// checked, then renamed over the file). Non-zero on success; on failure (RDB_E_NOFILE, RDB_E_OPEN,
// RDB_E_WRITE) the file is left as it was.
RODAVEN_EXPORT int rdb_flush(rdb_db* db);
// Writes the database as file text to fd, an open file that the caller made for it (a file whose
// name a format fixes, made exclusively), from its current position, every write checked, then
// synced; fd stays open. Non-zero on success; RDB_E_WRITE on failure (errno says why).
RODAVEN_EXPORT int rdb_flush_fd(rdb_db* db, int fd);
// The database as file text (malloc'ed, the caller frees it), or null.
RODAVEN_EXPORT char* rdb_to_text(rdb_db* db);
// Releases the database (null is accepted).
RODAVEN_EXPORT void rdb_close(rdb_db* db);

// Reads up to count numbers separated by blanks or commas from text ("C" locale) into values;
// the number read. Reading stops at the first field that is not a number.
RODAVEN_EXPORT int str_double_from_itemstr(const char* text, double* values, int count);
// Reads up to count integers (decimal, in the range of int) separated by blanks or commas from
// text into values; the number read. Reading stops at the first field that is no such integer.
RODAVEN_EXPORT int str_int_from_itemstr(const char* text, int count, int* values);

#ifdef __cplusplus
}
#endif
