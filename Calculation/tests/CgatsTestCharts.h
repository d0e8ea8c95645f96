// Small CGATS charts for the tests of the CGATS file object, and LittleCMS's IT8 reader as the
// independent reference.
#pragma once

#include <lcms2.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace BrimtalTest {

// A chart text of one data set: keywords (name, value; declared with KEYWORD), the field names
// and one row of value texts per sample (texts are written as given: quote names yourself).
std::string chartText(const std::vector<std::pair<std::string, std::string>>& keywords,
                      const std::vector<std::string>& fields,
                      const std::vector<std::vector<std::string>>& rows);

// Writes text into folder/name and returns the path.
std::string writeChart(const std::filesystem::path& folder, const std::string& name, const std::string& text);

// n rows of SAMPLE_ID 1..n followed by the given columns.
std::vector<std::vector<std::string>> numberedRows(int n, const std::vector<std::string>& rest);

// The demo installation's layout folder data/mondavel/ (ending with "/").
std::string layoutFolder();

// LittleCMS converts numbers with the C library's locale: each call into it runs under "C",
// and only that call, so that our own code stays under the test's locale.
class CNumericLocale {
public:
    CNumericLocale() : m_saved(std::setlocale(LC_NUMERIC, nullptr)) { std::setlocale(LC_NUMERIC, "C"); }
    ~CNumericLocale() { std::setlocale(LC_NUMERIC, m_saved.c_str()); }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    std::string m_saved;
};

// Owns one IT8 handle of LittleCMS.
class LcmsIt8 {
public:
    explicit LcmsIt8(const std::string& path) : m_handle(load(path)) {}
    ~LcmsIt8()
    {
        if (m_handle)
            cmsIT8Free(m_handle);
    }
    LcmsIt8(const LcmsIt8&) = delete;
    LcmsIt8& operator=(const LcmsIt8&) = delete;
    cmsHANDLE get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    int samples() const
    {
        const CNumericLocale c;
        return static_cast<int>(cmsIT8GetPropertyDbl(m_handle, "NUMBER_OF_SETS"));
    }
    bool hasField(const char* name) const { return cmsIT8FindDataFormat(m_handle, name) >= 0; }
    std::string text(int sample, const char* field) const
    {
        const CNumericLocale c;
        const char* v = cmsIT8GetData(m_handle, sampleName(sample).c_str(), field);
        return v ? v : "";
    }
    // NaN (and "") for a field LittleCMS does not know.
    double value(int sample, const char* field) const
    {
        const CNumericLocale c;
        const int column = cmsIT8FindDataFormat(m_handle, field);
        return column < 0 ? std::nan("") : cmsIT8GetDataRowColDbl(m_handle, sample, column);
    }
    double valueAt(int sample, int column) const
    {
        const CNumericLocale c;
        return cmsIT8GetDataRowColDbl(m_handle, sample, column);
    }
    std::string cell(int sample, const char* field) const
    {
        const int column = cmsIT8FindDataFormat(m_handle, field);
        const char* v = column < 0 ? nullptr : cmsIT8GetDataRowCol(m_handle, sample, column);
        return v ? v : "";
    }
    std::string property(const char* name) const
    {
        const char* v = cmsIT8GetProperty(m_handle, name);
        return v ? v : "";
    }

private:
    static cmsHANDLE load(const std::string& path)
    {
        const CNumericLocale c;
        return cmsIT8LoadFromFile(nullptr, path.c_str());
    }
    std::string sampleName(int sample) const { return cell(sample, "SAMPLE_ID"); }
    cmsHANDLE m_handle;
};

} // namespace BrimtalTest
