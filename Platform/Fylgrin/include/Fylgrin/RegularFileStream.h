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

// Reads and seeks one open FILE, which it closes.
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
    std::streamsize xsgetn(char* out, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir way, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;

private:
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
