// The marker stack shared by the text reader and writer.
#include "ReaderWriterStream.h"

namespace Kastrel {

int TReaderWriterStream::OpenBracket(const char* marker)
{
    if (m_error || !marker)
        return -1;
    m_markers.emplace_back(marker);
    ++m_depth;
    return 0;
}

int TReaderWriterStream::CloseBracket()
{
    if (m_error || m_markers.empty())
        return -1;
    m_markers.pop_back();
    --m_depth;
    return 0;
}

const char* TReaderWriterStream::CurrentMarker() const
{
    return m_markers.empty() ? nullptr : m_markers.back().c_str();
}

} // namespace Kastrel
