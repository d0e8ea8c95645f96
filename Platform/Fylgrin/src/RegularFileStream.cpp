// The input stream over a regular file: a buffer over the FILE that fopen_regular_utf8 gives.
#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sys/stat.h>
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

RegularFileBuffer::off_type RegularFileBuffer::nextOffset() const
{
    if (!m_file)
        return -1;
    // The stdio position is past what is buffered and not yet taken.
    const off_t stdioPosition = ::ftello(m_file);
    return stdioPosition < 0 ? -1 : off_type(stdioPosition) - (egptr() - gptr());
}

bool RegularFileBuffer::fillAround(off_type start, off_type next)
{
    const off_type kept = nextOffset();
    if (kept < 0 || ::fseeko(m_file, static_cast<off_t>(start), SEEK_SET) != 0)
        return false;
    const std::size_t got = std::fread(m_buffer, 1, sizeof m_buffer, m_file);
    if (off_type(got) <= next - start) {
        // The byte is not there: back to where the stream was, with nothing buffered.
        setg(m_buffer, m_buffer, m_buffer);
        ::fseeko(m_file, static_cast<off_t>(kept), SEEK_SET);
        return false;
    }
    setg(m_buffer, m_buffer + (next - start), m_buffer + got);
    return true;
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

// Called when the byte before the next one is not in the buffer (or differs from c): it is read
// again from the file, with half a buffer before it so that further ungets stay in memory.
RegularFileBuffer::int_type RegularFileBuffer::pbackfail(int_type c)
{
    const bool anyByte = traits_type::eq_int_type(c, traits_type::eof());
    if (!m_file)
        return traits_type::eof();
    if (gptr() > eback()) // the byte before is buffered and differs from c
        return traits_type::eof();
    const off_type next = nextOffset();
    if (next <= 0)
        return traits_type::eof();
    const off_type before = next - 1;
    const off_type start = std::max<off_type>(0, before - off_type(sizeof m_buffer / 2));
    if (!fillAround(start, before))
        return traits_type::eof();
    if (!anyByte && !traits_type::eq_int_type(traits_type::to_int_type(*gptr()), c)) {
        gbump(1); // refused: the stream stays where it was
        return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
}

std::streamsize RegularFileBuffer::showmanyc()
{
    struct stat status;
    const off_type next = nextOffset();
    if (next < 0 || ::fstat(::fileno(m_file), &status) != 0)
        return 0;
    return std::max<std::streamsize>(0, std::streamsize(status.st_size) - std::streamsize(next));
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
        if (count - done >= static_cast<std::streamsize>(sizeof m_buffer)) {
            // The buffer no longer holds the bytes before the next one: it is emptied, and an
            // unget reads the file again.
            setg(m_buffer, m_buffer, m_buffer);
            done += static_cast<std::streamsize>(
                std::fread(out + done, 1, static_cast<std::size_t>(count - done), m_file));
        } else {
            done += std::streambuf::xsgetn(out + done, count - done);
        }
    }
    return done;
}

RegularFileBuffer::pos_type RegularFileBuffer::seekoff(off_type offset, std::ios_base::seekdir way,
                                                       std::ios_base::openmode which)
{
    const pos_type failed = pos_type(off_type(-1));
    if (!m_file || !(which & std::ios_base::in))
        return failed;
    off_type base = 0;
    if (way == std::ios_base::cur) {
        base = nextOffset();
    } else if (way == std::ios_base::end) {
        struct stat status;
        base = ::fstat(::fileno(m_file), &status) == 0 ? off_type(status.st_size) : -1;
    }
    if (base < 0 || (offset > 0 && base > std::numeric_limits<off_type>::max() - offset))
        return failed;
    const off_type target = base + offset;
    // A target before the start fails and changes nothing, as the system's seek does.
    if (target < 0)
        return failed;
    // Within the buffer the seek only moves the next byte.
    const off_type bufferStart = nextOffset() - (gptr() - eback());
    if (target >= bufferStart && target <= bufferStart + (egptr() - eback())) {
        setg(eback(), eback() + (target - bufferStart), egptr());
        return pos_type(target);
    }
    if (::fseeko(m_file, static_cast<off_t>(target), SEEK_SET) != 0)
        return failed;
    setg(m_buffer, m_buffer, m_buffer);
    return pos_type(target);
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
