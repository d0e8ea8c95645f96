// Reading the declared counts of a CGATS header, so that a file too large for the chart tables
// is refused before its data is parsed.
#include "CgatsHeaderCounts.h"

#include <charconv>
#include <cstdio>
#include <memory>
#include <string>

#include <Fylgrin/Fylgrin.h>

namespace Ostrivo {
namespace {

constexpr std::size_t kMaxHeaderBytes = 1 << 20;

std::string_view trimmed(std::string_view s)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

// A count written as digits, with or without quotes; -1 for anything else.
long long countOf(std::string_view value)
{
    value = trimmed(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    long long n = -1;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    return error == std::errc() && end == value.data() + value.size() && n >= 0 ? n : -1;
}

} // namespace

bool cgatsHeaderCounts(std::string_view text, CgatsHeaderCounts& counts)
{
    counts = CgatsHeaderCounts();
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        if (newline == std::string_view::npos)
            return false; // a last line cut off may not be whole
        const std::string_view line = trimmed(text.substr(start, newline - start));
        start = newline + 1;
        const std::size_t gap = line.find_first_of(" \t");
        const std::string_view keyword = line.substr(0, gap);
        const std::string_view value = gap == std::string_view::npos ? std::string_view() : line.substr(gap);
        if (keyword == "BEGIN_DATA")
            return true;
        if (keyword == "NUMBER_OF_SETS" && counts.sets < 0)
            counts.sets = countOf(value);
        else if (keyword == "NUMBER_OF_PAGES" && counts.pages < 0)
            counts.pages = countOf(value);
    }
    return false;
}

bool readCgatsHeaderCounts(const char* path, CgatsHeaderCounts& counts)
{
    counts = CgatsHeaderCounts();
    const std::unique_ptr<FILE, int (*)(FILE*)> file(path ? fopen_regular_utf8(path) : nullptr, &std::fclose);
    if (!file)
        return false;
    std::string text;
    char chunk[65536];
    while (text.size() < kMaxHeaderBytes) {
        const std::size_t read = std::fread(chunk, 1, sizeof chunk, file.get());
        if (read == 0)
            break;
        text.append(chunk, read);
        // Only the text read so far is looked at: the header usually ends in the first chunk.
        if (text.find("BEGIN_DATA") != std::string::npos && cgatsHeaderCounts(text, counts))
            return true;
    }
    return cgatsHeaderCounts(text, counts);
}

} // namespace Ostrivo
