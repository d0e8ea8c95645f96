// Opening databases and loading resource text into them.
#include "Error.h"
#include "Handle.h"
#include "Parser.h"
#include "Paths.h"

#include <Fylgrin/Fylgrin.h>

#include <cstdio>
#include <cstring>

namespace {

using namespace Rodaven;

// Parses into a fresh database first, so that content that is not valid leaves db untouched.
int pushText(rdb_db* db, std::string_view text)
{
    Database loaded;
    ParseError error;
    if (!parse(text, loaded, error))
        return report(RDB_E_SYNTAX);
    db->content.merge(std::move(loaded));
    return report(RDB_OK);
}

// The whole file, or false when it cannot be opened or read.
bool readWholeFile(const char* path, std::string& bytes)
{
    FILE* file = fopen_regular_utf8(path);
    if (!file)
        return false;
    char buffer[65536];
    size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, count);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}

} // namespace

extern "C" {

rdb_db* rdb_open(void)
{
    return guarded<rdb_db*>(nullptr, [] {
        rdb_db* db = new rdb_db;
        report(RDB_OK);
        return db;
    });
}

int rdb_push_rdata_n(rdb_db* db, const char* data, size_t size)
{
    if (!db || (!data && size > 0))
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] { return pushText(db, std::string_view(data ? data : "", size)); });
}

int rdb_push_rdata(rdb_db* db, const char* text)
{
    if (!text)
        return report(RDB_E_ARGUMENT);
    return rdb_push_rdata_n(db, text, std::strlen(text));
}

int rdb_push_rfile(rdb_db* db, const char* path)
{
    if (!db || !path || !*path)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        std::string bytes;
        if (!readWholeFile(path, bytes))
            return report(RDB_E_OPEN);
        if (!pushText(db, bytes))
            return 0;
        // A database read from a file writes back to the first file read, unless told otherwise.
        if (db->path.empty()) {
            // The file found, which may differ in case from the name asked for.
            db->path = Fylgrin::existingPath(path);
            if (db->path.empty())
                db->path = normalizedPath(path);
        }
        return 1;
    });
}

rdb_db* rdb_open_push(const char* path, int* status)
{
    rdb_db* db = rdb_open();
    if (db && !rdb_push_rfile(db, path)) {
        const int code = rdb_err;
        rdb_close(db);
        rdb_err = code;
        db = nullptr;
    }
    if (status)
        *status = rdb_err;
    return db;
}

void rdb_close(rdb_db* db)
{
    delete db;
    rdb_err = RDB_OK;
}

} // extern "C"
