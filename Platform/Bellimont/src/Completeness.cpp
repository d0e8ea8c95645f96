// Stage and step kind of every wizard stage step, from one table.
#include <Bellimont/PrintingConditionRecord.h>

#include <charconv>
#include <stdexcept>

namespace Halvic {
namespace {

struct StepRow {
    int stage; // the page header's stage; 0: no header
    int kind;  // 0 settings, 1 linearisation loop, 2 finishing
};

// Index = stage step. Step 16 (screen creation) has no page and step 19 (the report) no
// stage header.
constexpr StepRow kSteps[20] = {
    {1, 0}, {1, 0}, {1, 0}, {1, 0},                 // 0-3 name, press, imager, curves
    {2, 0}, {2, 0}, {2, 0}, {2, 0},                 // 4-7 ink set, ink data, anilox, tape
    {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, {3, 1}, // 8-13 inks to linearise .. min-dot measuring
    {4, 1}, {4, 1}, {0, 1}, {4, 1},                 // 14-17 technology, min-dot, creation, done
    {4, 2}, {0, 2}                                  // 18-19 copy, report
};

bool parseInt(const std::string& text, std::size_t& pos, int& value)
{
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(begin, end, value);
    if (result.ec != std::errc() || result.ptr == begin)
        return false;
    pos = static_cast<std::size_t>(result.ptr - text.data());
    return true;
}

} // namespace

CompletenessData::CompletenessData() : CompletenessData(0) {}

CompletenessData::CompletenessData(int stageStep)
{
    if (stageStep < 0 || stageStep > Completed)
        throw std::invalid_argument("wizard stage step out of range: " + std::to_string(stageStep));
    m_step = stageStep;
    m_stage = kSteps[stageStep].stage;
    m_kind = kSteps[stageStep].kind;
}

CompletenessData::CompletenessData(const std::string& text) : CompletenessData(0)
{
    std::size_t pos = 0;
    int values[3] = {0, 0, 0};
    int count = 0;
    while (true) {
        if (count == 3 || !parseInt(text, pos, values[count]))
            throw std::invalid_argument("not a completeness state: \"" + text + "\"");
        ++count;
        if (pos == text.size())
            break;
        if (text[pos] != ',')
            throw std::invalid_argument("not a completeness state: \"" + text + "\"");
        ++pos;
    }
    if (count == 2)
        throw std::invalid_argument("not a completeness state: \"" + text + "\"");
    *this = CompletenessData(values[0]);
    if (count == 3 && (values[1] != m_stage || values[2] != m_kind))
        throw std::invalid_argument("completeness state does not match its step: \"" + text + "\"");
}

std::string CompletenessData::toString() const
{
    return std::to_string(m_step) + "," + std::to_string(m_stage) + "," + std::to_string(m_kind);
}

bool CompletenessData::operator==(const CompletenessData& other) const
{
    return m_step == other.m_step && m_stage == other.m_stage && m_kind == other.m_kind;
}

} // namespace Halvic
