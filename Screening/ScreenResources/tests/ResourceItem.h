// The value of an item of a written resource file, or "<none>".
#pragma once

#include <Rodaven/Rodaven.h>

#include <filesystem>
#include <string>

inline std::string ResourceItem(const std::filesystem::path& path, const char* topic, const char* item)
{
    rdb_db* db = rdb_open();
    char* value = nullptr;
    std::string result = "<none>";
    if (rdb_push_rfile(db, path.string().c_str()) && rdb_search(db, topic, item, &value))
        result = value;
    rdb_close(db);
    return result;
}
