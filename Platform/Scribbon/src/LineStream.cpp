// Streams that hand their text to a logger one whole line at a time.
#include "Scribbon/ErrorLogger.h"

namespace Scribbon {

LineStream::Buffer::Buffer(Buffer&& other) noexcept
    : std::streambuf(other), logger(other.logger), kind(other.kind), pending(std::move(other.pending))
{
    other.logger = nullptr;
}

void LineStream::Buffer::send(const std::string& line)
{
    if (logger)
        kind == Info ? logger->infoPrint(line) : logger->errorPrint(line);
}

void LineStream::Buffer::sendRest()
{
    if (!pending.empty())
        send(pending);
    pending.clear();
}

LineStream::Buffer::int_type LineStream::Buffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    xsputn(&ch, 1);
    return c;
}

std::streamsize LineStream::Buffer::xsputn(const char* text, std::streamsize count)
{
    for (std::streamsize i = 0; i < count; ++i) {
        pending += text[i];
        if (text[i] == '\n') {
            std::string line;
            line.swap(pending);
            send(line);
        }
    }
    return count;
}

LineStream::LineStream(ErrorLogger& logger, Kind kind) : std::ostream(nullptr), buffer(logger, kind)
{
    rdbuf(&buffer);
}

LineStream::LineStream(LineStream&& other) noexcept : std::ostream(std::move(other)), buffer(std::move(other.buffer))
{
    rdbuf(&buffer);
}

LineStream::~LineStream() { buffer.sendRest(); }

}  // namespace Scribbon
