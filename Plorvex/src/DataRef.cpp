// The owning byte range.
#include <Plorvex/DataRef.h>

namespace RasterOutput {

void DataRefInstance::Reset(std::size_t size)
{
    boost::shared_array<unsigned char> array(new unsigned char[size]);
    m_array.swap(array);
    m_begin = m_array.get();
    m_end = m_array.get() + size;
}

} // namespace RasterOutput
