// File streams opened by name with the numeric open modes of the callers, and the bracketed
// token text form: records between open and close marks, value tokens that read back exactly.
#pragma once

#include <cstddef>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include <Nucleorin/Nucleorin_export.h>

// Open-mode bits accepted by fdifstream and fdofstream.
enum TFdMode {
    kFdIn = 0x01,
    kFdOut = 0x02,
    kFdAtEnd = 0x04,
    kFdAppend = 0x08,
    kFdTruncate = 0x10,
    kFdBinary = 0x20
};

// Input file stream; the stream is good after a successful open and not good otherwise.
class NUCLEORIN_EXPORT fdifstream : public std::ifstream {
public:
    fdifstream(const char* fileName, int mode = 0);
};

// Output file stream; without kFdAppend the file is created anew (truncated).
class NUCLEORIN_EXPORT fdofstream : public std::ofstream {
public:
    fdofstream(const char* fileName, int mode = 0);
};

// Record marks: "{" opens, "}" closes.
NUCLEORIN_EXPORT std::ostream& OpenBracket(std::ostream& out);
NUCLEORIN_EXPORT std::ostream& CloseBracket(std::ostream& out);
// Whether an open (close) mark comes next, skipping white space but not the mark.
NUCLEORIN_EXPORT bool OpenBracketOn(std::istream& in);
NUCLEORIN_EXPORT bool CloseBracketOn(std::istream& in);
// Consume the mark (white space before it is skipped); the stream fails when it is not there.
NUCLEORIN_EXPORT std::istream& OpenBracket(std::istream& in);
NUCLEORIN_EXPORT std::istream& CloseBracket(std::istream& in);

// Value tokens. Strings are written quoted with \" and \\ escapes and may hold any byte; '@'
// is written as \x40, so that a token never holds the '@' with which record end markers begin;
// numbers in the "C" locale, doubles with 17 significant digits. 0 on success, -1 when the
// stream failed or the token is malformed (the input stream is then set to fail).
NUCLEORIN_EXPORT int WriteString(const std::string& value, std::ostream& out);
NUCLEORIN_EXPORT int WriteInt(int value, std::ostream& out);
NUCLEORIN_EXPORT int WriteDouble(double value, std::ostream& out);
NUCLEORIN_EXPORT int ReadString(std::string& value, std::istream& in);
NUCLEORIN_EXPORT int ReadInt(int* value, std::istream& in);
NUCLEORIN_EXPORT int ReadDouble(double* value, std::istream& in);

// Consumes the stream up to and including the next occurrence of marker. With a buffer it
// also copies the consumed text, marker included (at most size - 1 bytes and a NUL; more
// is consumed but not copied) and sets *length to the bytes copied. 0 when the marker was
// found, -1 at the end of the stream or for an empty marker.
NUCLEORIN_EXPORT int ReadUpTo(std::istream& in, char* buffer, std::size_t size, const char* marker,
                              std::size_t* length);
// The same without a size limit: text receives everything consumed, marker included.
NUCLEORIN_EXPORT int ReadUpTo(std::istream& in, std::string& text, const char* marker);
