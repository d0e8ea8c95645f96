// Item values as texts and numbers.
#include "Items.h"

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Nestovar {

bool readText(rdb_db* db, const char* topic, const char* item, std::string& text, std::size_t maxChars)
{
    char* value = nullptr;
    if (db == nullptr || !rdb_search(db, topic, item, &value) || value == nullptr)
        return false;
    text.assign(value, std::min(std::strlen(value), maxChars));
    return true;
}

bool fitsItemBound(const std::string& text, std::size_t maxChars)
{
    return text.size() <= maxChars;
}

BoundedItem readBoundedText(rdb_db* db, const char* topic, const char* item, std::string& text,
                            std::size_t maxChars)
{
    if (!readText(db, topic, item, text))
        return BoundedItem::Missing;
    return fitsItemBound(text, maxChars) ? BoundedItem::Read : BoundedItem::TooLong;
}

bool readInto(rdb_db* db, const char* topic, const char* item, char* buffer, std::size_t size)
{
    std::string text;
    if (!readText(db, topic, item, text))
        return false;
    if (buffer != nullptr && size > 0)
        copyText(buffer, size, text);
    return true;
}

int toInt(const char* text)
{
    // strtol reads integers alike in every locale; the clamp keeps atoi's overflow defined.
    errno = 0;
    const long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool readInt(rdb_db* db, const char* topic, const char* item, int& value)
{
    std::string text;
    if (!readText(db, topic, item, text))
        return false;
    value = toInt(text.c_str());
    return true;
}

bool readDouble(rdb_db* db, const char* topic, const char* item, double& value)
{
    std::string text;
    if (!readText(db, topic, item, text))
        return false;
    const double number = NumberText::atof(text.c_str());
    if (!std::isfinite(number))
        throw NotFinite{};
    value = number;
    return true;
}

void copyText(char* buffer, std::size_t size, const std::string& text)
{
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace Nestovar
