// fdifstream and fdofstream, the record marks and the value tokens of the bracketed text form.
#include <Nucleorin/fdstream.h>

#include <cstring>
#include <limits>
#include <string>

#include <unistd.h>

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

namespace {

std::ios_base::openmode inputMode(int mode)
{
    std::ios_base::openmode m = std::ios_base::in;
    if (mode & kFdBinary)
        m |= std::ios_base::binary;
    if (mode & kFdAtEnd)
        m |= std::ios_base::ate;
    return m;
}

std::ios_base::openmode outputMode(int mode)
{
    std::ios_base::openmode m = std::ios_base::out;
    if (mode & kFdBinary)
        m |= std::ios_base::binary;
    if (mode & kFdAppend)
        m |= std::ios_base::app;
    else
        m |= std::ios_base::trunc;
    return m;
}

void skipSpace(std::istream& in)
{
    while (in.good()) {
        const int c = in.peek();
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            in.get();
        else
            break;
    }
}

bool markNext(std::istream& in, char mark)
{
    skipSpace(in);
    return in.good() && in.peek() == mark;
}

std::istream& consume(std::istream& in, char mark)
{
    if (markNext(in, mark))
        in.get();
    else
        in.setstate(std::ios_base::failbit);
    return in;
}

// The characters of a number token.
std::string numberToken(std::istream& in)
{
    skipSpace(in);
    std::string t;
    while (in.good()) {
        const int c = in.peek();
        if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E' || c == 'n' ||
            c == 'a' || c == 'i' || c == 'f') {
            t += static_cast<char>(in.get());
            if (t.size() > 64)
                break;
        } else {
            break;
        }
    }
    return t;
}

int hexDigit(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

fdifstream::fdifstream(const char* fileName, int mode)
{
    // Opened without waiting and only as a regular file (a named pipe would block the reader),
    // then taken by the stream through the descriptor's own name, so that it is the same file.
    const int fd = fileName ? open_regular_utf8(fileName) : -1;
    if (fd < 0) {
        setstate(std::ios_base::failbit);
        return;
    }
    open(("/proc/self/fd/" + std::to_string(fd)).c_str(), inputMode(mode));
    ::close(fd);
}

fdofstream::fdofstream(const char* fileName, int mode)
{
    // The same for writing: a regular file only, opened without waiting.
    const int fd = fileName ? open_regular_write_utf8(fileName, (mode & kFdAppend) ? "ab" : "wb") : -1;
    if (fd < 0) {
        setstate(std::ios_base::failbit);
        return;
    }
    open(("/proc/self/fd/" + std::to_string(fd)).c_str(), outputMode(mode));
    ::close(fd);
}

std::ostream& OpenBracket(std::ostream& out)
{
    return out << '{';
}

std::ostream& CloseBracket(std::ostream& out)
{
    return out << '}';
}

bool OpenBracketOn(std::istream& in)
{
    return markNext(in, '{');
}

bool CloseBracketOn(std::istream& in)
{
    return markNext(in, '}');
}

std::istream& OpenBracket(std::istream& in)
{
    return consume(in, '{');
}

std::istream& CloseBracket(std::istream& in)
{
    return consume(in, '}');
}

int WriteString(const std::string& value, std::ostream& out)
{
    out << '"';
    for (const char c : value) {
        if (c == '@') {
            // Record end markers begin with '@': a token never holds one, so that searching
            // for a marker can never stop inside a value.
            out << "\\x40";
            continue;
        }
        if (c == '"' || c == '\\')
            out << '\\';
        out << c;
    }
    out << '"';
    return out.good() ? 0 : -1;
}

int WriteInt(int value, std::ostream& out)
{
    out << NumberText::format("%d", value);
    return out.good() ? 0 : -1;
}

int WriteDouble(double value, std::ostream& out)
{
    out << NumberText::format("%.17g", value);
    return out.good() ? 0 : -1;
}

int ReadString(std::string& value, std::istream& in)
{
    skipSpace(in);
    if (!in.good() || in.peek() != '"') {
        in.setstate(std::ios_base::failbit);
        return -1;
    }
    in.get();
    std::string text;
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios_base::failbit);
            return -1;
        }
        if (c == '"')
            break;
        if (c == '\\') {
            const int e = in.get();
            if (e == std::char_traits<char>::eof()) {
                in.setstate(std::ios_base::failbit);
                return -1;
            }
            if (e == 'x') {
                const int high = hexDigit(in.get()), low = hexDigit(in.get());
                if (high < 0 || low < 0) {
                    in.setstate(std::ios_base::failbit);
                    return -1;
                }
                text += static_cast<char>(high * 16 + low);
            } else {
                text += static_cast<char>(e);
            }
        } else {
            text += static_cast<char>(c);
        }
    }
    value = std::move(text);
    return 0;
}

int ReadInt(int* value, std::istream& in)
{
    const std::string t = numberToken(in);
    long v;
    if (!value || !NumberText::parseInt(t, v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
        in.setstate(std::ios_base::failbit);
        return -1;
    }
    *value = static_cast<int>(v);
    return 0;
}

int ReadDouble(double* value, std::istream& in)
{
    const std::string t = numberToken(in);
    double v;
    if (!value || !NumberText::parseDouble(t, v)) {
        in.setstate(std::ios_base::failbit);
        return -1;
    }
    *value = v;
    return 0;
}

int ReadUpTo(std::istream& in, char* buffer, std::size_t size, const char* marker, std::size_t* length)
{
    if (length)
        *length = 0;
    if (!marker || !*marker)
        return -1;
    const std::size_t m = std::strlen(marker);
    std::size_t copied = 0, matched = 0;
    // A window of the last m characters tells when the marker is complete.
    std::string window;
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof())
            break;
        if (buffer && copied + 1 < size)
            buffer[copied++] = static_cast<char>(c);
        window += static_cast<char>(c);
        if (window.size() > m)
            window.erase(0, 1);
        if (window.size() == m && std::memcmp(window.data(), marker, m) == 0) {
            matched = 1;
            break;
        }
    }
    if (buffer && size > 0)
        buffer[copied] = '\0';
    if (length)
        *length = copied;
    return matched ? 0 : -1;
}

int ReadUpTo(std::istream& in, std::string& text, const char* marker)
{
    text.clear();
    if (!marker || !*marker)
        return -1;
    const std::size_t m = std::strlen(marker);
    for (;;) {
        const int c = in.get();
        if (c == std::char_traits<char>::eof())
            return -1;
        text += static_cast<char>(c);
        if (text.size() >= m && text.compare(text.size() - m, m, marker) == 0)
            return 0;
    }
}
