// Building and changing databases, and saving them to their file.
#include "AtomicFile.h"
#include "Error.h"
#include "Handle.h"
#include "Paths.h"
#include "Writer.h"

#include <NumberText/NumberText.h>

#include <cstdlib>
#include <cstring>

namespace {

using namespace Rodaven;

bool isBlankText(const char* text)
{
    if (!text)
        return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t')
            return false;
    return true;
}

// Comments that are only blanks (" " is the end-of-topic mark) store nothing.
std::string commentText(const char* comment)
{
    return isBlankText(comment) ? std::string() : comment;
}

bool setTarget(rdb_db* db, const char* path)
{
    if (!path || !*path)
        return report(RDB_E_ARGUMENT);
    std::string normalized = normalizedPath(path);
    if (!folderExists(normalized))
        return report(RDB_E_OPEN);
    db->path = std::move(normalized);
    return report(RDB_OK);
}

// Adds the topic unless it is there; in insert mode 0 it goes to position (npos: the cursor).
Topic& placeTopic(rdb_db* db, const char* topic, const char* comment, size_t position)
{
    Database& content = db->content;
    if (db->insertMode == 1)
        return content.findOrAppend(topic, commentText(comment));
    if (position == std::string::npos)
        position = db->insertCursor == std::string::npos ? content.topicCount() : db->insertCursor;
    bool created = false;
    Topic& placed = content.findOrInsert(topic, commentText(comment), position, &created);
    if (created)
        db->insertCursor = std::min(position, content.topicCount() - 1) + 1;
    return placed;
}

int addTopic(rdb_db* db, int file, const char* topic, const char* comment, size_t position)
{
    if (!db || file < 0 || !topic || !*topic)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        db->current = &placeTopic(db, topic, comment, position);
        return report(RDB_OK);
    });
}

Item* findItem(rdb_db* db, const char* topic, const char* item)
{
    Topic* found = db->content.find(topic);
    return found ? found->find(item) : nullptr;
}

} // namespace

extern "C" {

rdb_db* rdb_open_create(const char* path, int* file)
{
    rdb_db* db = rdb_open();
    if (db && rdb_create_rfile(db, path) < 0) {
        const int code = rdb_err;
        rdb_close(db);
        rdb_err = code;
        db = nullptr;
    }
    if (file)
        *file = db ? kFileNumber : -1;
    return db;
}

int rdb_create_rfile(rdb_db* db, const char* path)
{
    if (!db) {
        report(RDB_E_ARGUMENT);
        return -1;
    }
    return guarded(-1, [&] { return setTarget(db, path) ? kFileNumber : -1; });
}

int rdb_add_topic(rdb_db* db, int file, const char* topic, const char* comment)
{
    return addTopic(db, file, topic, comment, std::string::npos);
}

int rdb_insert_topic(rdb_db* db, int file, int position, const char* topic, const char* comment)
{
    if (position < 0)
        return report(RDB_E_ARGUMENT);
    return addTopic(db, file, topic, comment, static_cast<size_t>(position));
}

int rdb_set_insertmode(rdb_db* db, int mode)
{
    if (!db || (mode != 0 && mode != 1))
        return report(RDB_E_ARGUMENT);
    db->insertMode = mode;
    db->insertCursor = std::string::npos;
    return report(RDB_OK);
}

int rdb_add_item(rdb_db* db, const char* topic, const char* item, const char* value, const char* comment)
{
    if (!db)
        return report(RDB_E_ARGUMENT);
    if (!item && !value)
        return report(RDB_OK); // the end-of-topic mark: nothing to store
    if (!item || !*item || (!topic && !db->current) || (topic && !*topic))
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        Topic& target = topic ? placeTopic(db, topic, nullptr, std::string::npos) : *db->current;
        target.set(item, value ? value : "", commentText(comment));
        db->current = &target;
        return report(RDB_OK);
    });
}

int rdb_modify(rdb_db* db, const char* topic, const char* item, const char* value)
{
    if (!db || !topic || !item)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        Item* found = findItem(db, topic, item);
        if (!found)
            return report(RDB_E_NOTFOUND);
        found->value = value ? value : "";
        return report(RDB_OK);
    });
}

int rdb_modify_int(rdb_db* db, const char* topic, const char* item, int value)
{
    return guarded(0, [&] { return rdb_modify(db, topic, item, NumberText::format("%d", value).c_str()); });
}

int rdb_remove_item(rdb_db* db, const char* topic, const char* item)
{
    if (!db || !topic || !item)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] {
        Topic* found = db->content.find(topic);
        return report(found && found->remove(item) ? RDB_OK : RDB_E_NOTFOUND);
    });
}

int rdb_flush(rdb_db* db)
{
    if (!db)
        return report(RDB_E_ARGUMENT);
    if (db->path.empty())
        return report(RDB_E_NOFILE);
    return guarded(0, [&] { return report(saveAtomically(db->path, toText(db->content))); });
}

int rdb_flush_fd(rdb_db* db, int fd)
{
    if (!db || fd < 0)
        return report(RDB_E_ARGUMENT);
    return guarded(0, [&] { return report(writeToDescriptor(fd, toText(db->content))); });
}

char* rdb_to_text(rdb_db* db)
{
    if (!db) {
        report(RDB_E_ARGUMENT);
        return nullptr;
    }
    return guarded<char*>(nullptr, [&]() -> char* {
        const std::string text = toText(db->content);
        char* copy = static_cast<char*>(std::malloc(text.size() + 1));
        if (!copy) {
            report(RDB_E_MEMORY);
            return nullptr;
        }
        std::memcpy(copy, text.c_str(), text.size() + 1);
        report(RDB_OK);
        return copy;
    });
}

} // extern "C"
