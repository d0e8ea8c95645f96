// LittleCMS's IT8 reader, every call in the "C" locale.
#include "TestSupport/LcmsIt8.h"

#include "TestSupport/CLocale.h"

namespace TestSupport {

namespace {
cmsHANDLE loadFile(const std::string& path)
{
    const CLocaleScope c;
    return cmsIT8LoadFromFile(nullptr, path.c_str());
}

cmsHANDLE loadText(const char* text, std::size_t length)
{
    const CLocaleScope c;
    return cmsIT8LoadFromMem(nullptr, text, static_cast<cmsUInt32Number>(length));
}
}  // namespace

LcmsIt8::LcmsIt8(const std::string& path) : m_handle(loadFile(path)) {}

LcmsIt8::LcmsIt8(const char* text, std::size_t length) : m_handle(loadText(text, length)) {}

LcmsIt8::~LcmsIt8()
{
    if (m_handle)
        cmsIT8Free(m_handle);
}

unsigned LcmsIt8::tableCount() const
{
    const CLocaleScope c;
    return cmsIT8TableCount(m_handle);
}

const char* LcmsIt8::property(const char* name) const
{
    const CLocaleScope c;
    return cmsIT8GetProperty(m_handle, name);
}

double LcmsIt8::propertyDbl(const char* name) const
{
    const CLocaleScope c;
    return cmsIT8GetPropertyDbl(m_handle, name);
}

unsigned LcmsIt8::enumProperties(char*** names) const
{
    const CLocaleScope c;
    return cmsIT8EnumProperties(m_handle, names);
}

int LcmsIt8::enumDataFormat(char*** names) const
{
    const CLocaleScope c;
    return cmsIT8EnumDataFormat(m_handle, names);
}

int LcmsIt8::findDataFormat(const char* field) const
{
    const CLocaleScope c;
    return cmsIT8FindDataFormat(m_handle, field);
}

const char* LcmsIt8::dataRowCol(int row, int column) const
{
    const CLocaleScope c;
    return cmsIT8GetDataRowCol(m_handle, row, column);
}

double LcmsIt8::dataRowColDbl(int row, int column) const
{
    const CLocaleScope c;
    return cmsIT8GetDataRowColDbl(m_handle, row, column);
}

double LcmsIt8::value(int row, const char* field) const
{
    const CLocaleScope c;
    return cmsIT8GetDataRowColDbl(m_handle, row, cmsIT8FindDataFormat(m_handle, field));
}

}  // namespace TestSupport
