// Byte ranges: a plain reference to client memory, and one over an array it shares.
#pragma once

#include <cstddef>

#include <boost/shared_array.hpp>

#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

struct DataRefTraits {
    using value_type = unsigned char;
    using const_pointer = const unsigned char*;
};

template <class Traits>
class DataRef_Impl {
public:
    using const_pointer = typename Traits::const_pointer;

    DataRef_Impl() = default;
    DataRef_Impl(const_pointer begin, const_pointer end) : m_begin(begin), m_end(end) {}
    DataRef_Impl(const DataRef_Impl&) = default;
    DataRef_Impl& operator=(const DataRef_Impl&) = default;
    virtual ~DataRef_Impl() = default;

    virtual void Assign(const_pointer begin, const_pointer end)
    {
        m_begin = begin;
        m_end = end;
    }
    const_pointer begin() const { return m_begin; }
    const_pointer end() const { return m_end; }
    std::size_t size() const { return static_cast<std::size_t>(m_end - m_begin); }
    bool empty() const { return m_begin == m_end; }

protected:
    const_pointer m_begin = nullptr;
    const_pointer m_end = nullptr;
};

using DataRef = DataRef_Impl<DataRefTraits>;

// A range over an array it holds; only replacing the array (ResizeBuffer) moves the range.
class PLORVEX_EXPORT DataRefInstance : public DataRef {
public:
    DataRefInstance() = default;
    void Assign(const_pointer, const_pointer) override {}
    // Replaces the array by a new one of exactly size bytes (contents not kept).
    void Reset(std::size_t size);
    unsigned char* data() const { return m_array.get(); }

private:
    boost::shared_array<unsigned char> m_array;
};

} // namespace RasterOutput
