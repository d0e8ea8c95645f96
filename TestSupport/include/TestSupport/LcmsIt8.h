// LittleCMS's IT8 reader as the independent reference of CGATS tests, always in the "C" locale.
#pragma once

#include <lcms2.h>

#include <cstddef>
#include <string>

namespace TestSupport {

// Owns one IT8 handle. LittleCMS formats the numbers it reads with the thread's locale, so
// every call runs with the "C" locale in force: the answers do not depend on LC_ALL.
class LcmsIt8 {
public:
    explicit LcmsIt8(const std::string& path);
    LcmsIt8(const char* text, std::size_t length);
    ~LcmsIt8();
    LcmsIt8(const LcmsIt8&) = delete;
    LcmsIt8& operator=(const LcmsIt8&) = delete;

    explicit operator bool() const { return m_handle != nullptr; }

    unsigned tableCount() const;
    // The property as text, or null when there is none.
    const char* property(const char* name) const;
    double propertyDbl(const char* name) const;
    // The names of the properties, or of the data fields; the count is returned.
    unsigned enumProperties(char*** names) const;
    int enumDataFormat(char*** names) const;
    // The column of a data field, negative when there is none.
    int findDataFormat(const char* field) const;
    const char* dataRowCol(int row, int column) const;
    double dataRowColDbl(int row, int column) const;
    // The value of a data field in a row, by field name.
    double value(int row, const char* field) const;

private:
    cmsHANDLE m_handle;
};

}  // namespace TestSupport
