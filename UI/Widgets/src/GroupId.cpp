// The group identity's construction, copy and move.
#include "Lembrac/GroupId.h"

#include <utility>

GroupId::GroupId() = default;

GroupId::GroupId(const std::string& id, const QString& name)
    : id(id), name(name.isEmpty() ? QString::fromUtf8(id.data(), static_cast<int>(id.size())) : name)
{
}

GroupId::GroupId(const GroupId& other) = default;

GroupId::GroupId(GroupId&& other) noexcept : id(std::move(other.id)), name(std::move(other.name))
{
    other.id.clear();
}

GroupId& GroupId::operator=(const GroupId& other) = default;

GroupId& GroupId::operator=(GroupId&& other) noexcept
{
    if (this != &other) {
        id = std::move(other.id);
        other.id.clear();
        name = std::move(other.name);
    }
    return *this;
}

GroupId::~GroupId() = default;
