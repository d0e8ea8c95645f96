// The identity of a group of a grouped list: a UTF-8 key and the title shown for it.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QString>

#include <string>

struct LEMBRAC_EXPORT GroupId {
    GroupId();
    // An empty name becomes the key decoded from UTF-8.
    GroupId(const std::string& id, const QString& name);
    GroupId(const GroupId& other);
    // The source is left with an empty key.
    GroupId(GroupId&& other) noexcept;
    GroupId& operator=(const GroupId& other);
    GroupId& operator=(GroupId&& other) noexcept;
    ~GroupId();

    // Groups compare by their key.
    bool operator==(const GroupId& other) const { return id == other.id; }
    bool operator!=(const GroupId& other) const { return id != other.id; }
    bool operator<(const GroupId& other) const { return id < other.id; }

    std::string id;
    QString name;
};
