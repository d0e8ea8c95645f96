#include <TestSupport/CgatsText.h>

#include <sstream>

namespace TestSupport {

namespace {

// The blank-separated tokens between the lines begin and end (quoted tokens kept whole).
std::vector<std::string> tokensBetween(const std::string& text, const std::string& begin, const std::string& end)
{
    std::vector<std::string> tokens;
    std::istringstream lines(text);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!inside) {
            inside = line == begin;
            continue;
        }
        if (line == end)
            break;
        std::size_t at = 0;
        while (at < line.size()) {
            if (line[at] == ' ' || line[at] == '\t') {
                ++at;
                continue;
            }
            std::size_t stop = at;
            if (line[at] == '"') {
                stop = line.find('"', at + 1);
                stop = stop == std::string::npos ? line.size() : stop + 1;
            } else {
                while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t')
                    ++stop;
            }
            tokens.push_back(line.substr(at, stop - at));
            at = stop;
        }
    }
    return tokens;
}

}  // namespace

std::vector<std::string> cgatsFieldTexts(const std::string& text, const std::string& field)
{
    const std::vector<std::string> fields = tokensBetween(text, "BEGIN_DATA_FORMAT", "END_DATA_FORMAT");
    std::size_t column = 0;
    while (column < fields.size() && fields[column] != field)
        ++column;
    if (column == fields.size())
        return {};
    const std::vector<std::string> values = tokensBetween(text, "BEGIN_DATA", "END_DATA");
    std::vector<std::string> out;
    for (std::size_t at = column; at < values.size(); at += fields.size())
        out.push_back(values[at]);
    return out;
}

}  // namespace TestSupport
