// The input stream over a regular file: a buffer over the FILE that fopen_regular_utf8 gives.
#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>

#include <algorithm>
#include <cstring>
#include <sys/types.h>

namespace Fylgrin {

RegularFileBuffer::~RegularFileBuffer()
{
    if (m_file)
        std::fclose(m_file);
}

bool RegularFileBuffer::open(std::string_view utf8Path)
{
    if (m_file)
        return false;
    m_file = fopen_regular_utf8(std::string(utf8Path).c_str());
    return m_file != nullptr;
}

RegularFileBuffer::int_type RegularFileBuffer::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!m_file)
        return traits_type::eof();
    const std::size_t got = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
    if (got == 0)
        return traits_type::eof();
    setg(m_buffer, m_buffer, m_buffer + got);
    return traits_type::to_int_type(*gptr());
}

std::streamsize RegularFileBuffer::xsgetn(char* out, std::streamsize count)
{
    std::streamsize done = 0;
    // What is buffered first, then large reads straight into the caller's memory.
    const std::streamsize buffered = std::min<std::streamsize>(count, egptr() - gptr());
    if (buffered > 0) {
        std::memcpy(out, gptr(), static_cast<std::size_t>(buffered));
        gbump(static_cast<int>(buffered));
        done = buffered;
    }
    if (done < count && m_file) {
        if (count - done >= static_cast<std::streamsize>(sizeof m_buffer))
            done += static_cast<std::streamsize>(
                std::fread(out + done, 1, static_cast<std::size_t>(count - done), m_file));
        else
            done += std::streambuf::xsgetn(out + done, count - done);
    }
    return done;
}

RegularFileBuffer::pos_type RegularFileBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                       std::ios_base::openmode which)
{
    if (!m_file || !(which & std::ios_base::in))
        return pos_type(off_type(-1));
    // The stdio position is past what is buffered and not yet taken.
    if (way == std::ios_base::cur)
        offset -= egptr() - gptr();
    const int whence = way == std::ios_base::beg ? SEEK_SET : way == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    setg(m_buffer, m_buffer, m_buffer);
    if (::fseeko(m_file, static_cast<off_t>(offset), whence) != 0)
        return pos_type(off_type(-1));
    const off_t now = ::ftello(m_file);
    return now < 0 ? pos_type(off_type(-1)) : pos_type(off_type(now));
}

RegularFileBuffer::pos_type RegularFileBuffer::seekpos(pos_type position, std::ios_base::openmode which)
{
    return seekoff(off_type(position), std::ios_base::beg, which);
}

RegularFileStream::RegularFileStream(std::string_view utf8Path) : std::istream(nullptr)
{
    rdbuf(&m_buffer);
    if (!m_buffer.open(utf8Path)) {
        m_error = openFailureText(utf8Path);
        setstate(std::ios_base::failbit);
    }
}

} // namespace Fylgrin
