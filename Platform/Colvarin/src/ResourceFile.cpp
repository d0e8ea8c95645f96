// Resource files through the resource-database library: read into topics and items, written
// back atomically.
#include "ResourceFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <Colvarin/Types.h>
#include <Rodaven/Rodaven.h>

#include "Text.h"

namespace Colvarin {

const std::string* ResourceTopic::find(std::string_view item) const
{
    for (const auto& entry : items) {
        if (equalsIgnoreCase(entry.name, item))
            return &entry.value;
    }
    return nullptr;
}

void ResourceTopic::set(const std::string& item, const std::string& value)
{
    for (auto& entry : items) {
        if (equalsIgnoreCase(entry.name, item)) {
            entry.value = value;
            return;
        }
    }
    items.push_back({item, value});
}

const ResourceTopic* ResourceFile::find(std::string_view name) const
{
    for (const auto& t : topics) {
        if (equalsIgnoreCase(t.name, name))
            return &t;
    }
    return nullptr;
}

ResourceTopic& ResourceFile::topic(const std::string& name)
{
    for (auto& t : topics) {
        if (equalsIgnoreCase(t.name, name))
            return t;
    }
    topics.push_back({name, {}});
    return topics.back();
}

namespace {
struct DbCloser {
    void operator()(rdb_db* db) const { rdb_close(db); }
};
using DbPtr = std::unique_ptr<rdb_db, DbCloser>;
} // namespace

int readResourceFile(const std::filesystem::path& path, ResourceFile& file, std::string& error)
{
    file.topics.clear();
    int status = 0;
    DbPtr db(rdb_open_push(path.string().c_str(), &status));
    if (!db) {
        error = (status == RDB_E_SYNTAX ? "malformed resource file " : "cannot open ") + path.string();
        return status == RDB_E_SYNTAX ? TCMS::kErrData : TCMS::kErrNotFound;
    }
    char* topicName = nullptr;
    for (int t = 0; rdb_list_topic(db.get(), t, &topicName); ++t) {
        ResourceTopic topic;
        topic.name = topicName ? topicName : "";
        char* item = nullptr;
        char* value = nullptr;
        for (int i = 0; rdb_list_item(db.get(), topic.name.c_str(), i, &item, &value); ++i)
            topic.items.push_back({item ? item : "", value ? value : ""});
        file.topics.push_back(std::move(topic));
    }
    return TCMS::kOk;
}

int writeResourceFile(const std::filesystem::path& path, const ResourceFile& file, std::string& error)
{
    DbPtr db(rdb_open());
    if (!db) {
        error = "out of memory";
        return TCMS::kErrIo;
    }
    const int fileNumber = rdb_create_rfile(db.get(), path.string().c_str());
    if (fileNumber < 0) {
        error = "cannot write " + path.string();
        return TCMS::kErrIo;
    }
    for (const auto& topic : file.topics) {
        if (!rdb_add_topic(db.get(), fileNumber, topic.name.c_str(), nullptr)) {
            error = "cannot add topic " + topic.name;
            return TCMS::kErrIo;
        }
        for (size_t i = 0; i < topic.items.size(); ++i) {
            const ResourceItem& item = topic.items[i];
            // A name that occurs again in a topic is never found (look-ups take the first);
            // writing it would replace the first value, so saving one item would change another.
            if (&item != &*std::find_if(topic.items.begin(), topic.items.begin() + i + 1,
                                        [&](const ResourceItem& e) { return equalsIgnoreCase(e.name, item.name); }))
                continue;
            if (!rdb_add_item(db.get(), topic.name.c_str(), item.name.c_str(), item.value.c_str(), nullptr)) {
                error = "cannot add item " + item.name;
                return TCMS::kErrIo;
            }
        }
    }
    // The resource library writes a temporary file in the same folder and renames it.
    if (!rdb_flush(db.get())) {
        error = "cannot write " + path.string();
        return TCMS::kErrIo;
    }
    return TCMS::kOk;
}

} // namespace Colvarin
