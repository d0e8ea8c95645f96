// An input stream over a regular file opened as fopen_regular_utf8 opens it: the form for
// readers written against std::ifstream.
#pragma once

#include <Fylgrin/Fylgrin_export.h>

#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>

namespace Fylgrin {

// Reads and seeks one open FILE, which it closes, as std::filebuf does for reading: a byte can be
// put back wherever it was read from, a seek that fails keeps the position, and showmanyc tells
// what is left of the file. Putting back a byte other than the one read there is refused and
// moves nothing.
class FYLGRIN_EXPORT RegularFileBuffer : public std::streambuf {
public:
    RegularFileBuffer() = default;
    ~RegularFileBuffer() override;
    RegularFileBuffer(const RegularFileBuffer&) = delete;
    RegularFileBuffer& operator=(const RegularFileBuffer&) = delete;

    // Opens the file; false (and errno) when fopen_regular_utf8 refuses it.
    bool open(std::string_view utf8Path);
    bool isOpen() const { return m_file != nullptr; }

protected:
    int_type underflow() override;
    int_type pbackfail(int_type c) override;
    std::streamsize showmanyc() override;
    std::streamsize xsgetn(char* out, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
    // The file offset of the next byte the stream gives; -1 when it cannot be told.
    off_type nextOffset() const;
    // Fills the buffer from offset start on and makes the byte at next the next one given; false
    // (nothing changed) when that byte cannot be read.
    bool fillAround(off_type start, off_type next);

    std::FILE* m_file = nullptr;
    char m_buffer[16384];
};

// Like std::ifstream(path, std::ios::binary): failbit when the file cannot be opened; then
// error() names the path and what it is (Fylgrin::openFailureText).
class FYLGRIN_EXPORT RegularFileStream : public std::istream {
public:
    explicit RegularFileStream(std::string_view utf8Path);
    RegularFileStream(const RegularFileStream&) = delete;
    RegularFileStream& operator=(const RegularFileStream&) = delete;

    bool is_open() const { return m_buffer.isOpen(); }
    const std::string& error() const { return m_error; }

private:
    RegularFileBuffer m_buffer;
    std::string m_error;
};

} // namespace Fylgrin
