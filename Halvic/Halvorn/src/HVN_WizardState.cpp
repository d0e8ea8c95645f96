// The wizard state file "tqz.state": four key=value lines in the record's measurement folder.
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Fylgrin/Fylgrin.h>
#include <Fylgrin/RegularFileStream.h>
#include <HalvornCore/HVN_MeasurementFiles.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>

namespace Halvic {
namespace {

const char* const kStateFileName = "tqz.state";
const char* const kIndexKey = "indexSelectedForLinearizing";
const char* const kBrowseKey = "browseLocation";
const char* const kReviewKey = "reviewScreenPatches";
const char* const kTechnologyKey = "selectedScreenTechnology";

// A value on one line: a line break would start a line of its own.
std::string oneLine(std::string value)
{
    for (char& c : value)
        if (c == '\n' || c == '\r')
            c = ' ';
    return value;
}

// The leading decimal integer (leading blanks and a sign allowed), 0 when there is none;
// values beyond int saturate.
int leadingInteger(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    value = negative ? -value : value;
    if (value > 2147483647LL)
        value = 2147483647LL;
    return static_cast<int>(value);
}

std::filesystem::path stateFile(const std::string& name)
{
    const std::string folder = getMeasurementsFolder(name);
    if (folder.empty())
        return std::filesystem::path();
    return std::filesystem::path(folder) / kStateFileName;
}

}  // namespace

void writeWizardStateText(const HVN_PrintingCondition& printingCondition, std::ostream& out)
{
    out << kIndexKey << '=' << std::to_string(printingCondition.indexSelectedForLinearizing) << '\n'
        << kBrowseKey << '=' << oneLine(printingCondition.browseLocation) << '\n'
        << kReviewKey << '=' << (printingCondition.reviewScreenPatches ? '1' : '0') << '\n'
        << kTechnologyKey << '=' << oneLine(printingCondition.selectedScreenTechnology) << '\n';
}

void readWizardStateText(std::istream& in, HVN_PrintingCondition& printingCondition)
{
    std::map<std::string, std::string> entries;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t separator = line.find('=');
        if (separator == std::string::npos)
            continue;
        entries[line.substr(0, separator)] = line.substr(separator + 1);
    }
    const auto value = [&entries](const char* key) -> const std::string* {
        const auto found = entries.find(key);
        return found == entries.end() ? nullptr : &found->second;
    };
    if (const std::string* index = value(kIndexKey); index && !index->empty())
        printingCondition.indexSelectedForLinearizing = leadingInteger(*index);
    const std::string* browse = value(kBrowseKey);
    printingCondition.browseLocation = browse ? *browse : std::string();
    if (const std::string* review = value(kReviewKey); review && !review->empty())
        printingCondition.reviewScreenPatches = leadingInteger(*review) != 0;
    const std::string* technology = value(kTechnologyKey);
    printingCondition.selectedScreenTechnology = technology ? *technology : std::string();
}

void HVN_PrintingCondition::readWizardState()
{
    try {
        if (name.empty())
            return;
        const std::filesystem::path file = stateFile(name);
        if (file.empty())
            return;
        Fylgrin::RegularFileStream in(file.string());
        if (!in)
            return;
        readWizardStateText(in, *this);
    } catch (...) {
        // A missing or unreadable state file leaves the fields as they are.
    }
}

void HVN_PrintingCondition::writeWizardState() const
{
    try {
        if (name.empty())
            return;
        const std::filesystem::path file = stateFile(name);
        if (file.empty())
            return;
        // Saved as every file is: under a temporary name of this writer beside the target,
        // renamed over it once complete, never through a link out of the folder. A save that
        // fails keeps the old file; the server holds the record, so nothing is reported.
        std::ostringstream text;
        writeWizardStateText(*this, text);
        const std::string bytes = text.str();
        write_file_shared_utf8(file.string().c_str(), bytes.data(), bytes.size());
    } catch (...) {
        // Losing the wizard state is not worth a message.
    }
}

}  // namespace Halvic
