// Splitting parametric press curve names into parameter texts.
#include "strategy/CorvaneCurveNames.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include <NumberText/NumberText.h>

namespace Sarnith {

namespace {

void ClampMinimum(std::string& minimum)
{
    if (TextToDouble(minimum) > 0.25)
        minimum = "0.250";
}

void ClampMaximum(std::string& maximum)
{
    double value = TextToDouble(maximum);
    if (value < 0.75)
        maximum = "0.750";
    else if (value > 1.0)
        maximum = "1.000";
}

// Steps shared by both splits: letter and number; 0 or the negative code. gt receives the
// position of the ">".
int SplitHead(const std::string& name, CurveNameParts& parts, std::string::size_type& gt)
{
    std::string::size_type lt = name.find('<');
    if (name.empty() || lt == std::string::npos)
        return -1;
    gt = name.find('>', lt + 1);
    if (gt == std::string::npos)
        return -2;
    if (gt - lt < 4)
        return -3;
    parts.letter = name.substr(lt + 1, 1);
    parts.number = name.substr(lt + 2, gt - lt - 2);
    int number = TextToInt(parts.number);
    if (number < 20 || number > 70)
        return -4;
    return 0;
}

} // namespace

int TextToInt(const std::string& text)
{
    errno = 0;
    long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double TextToDouble(const std::string& text)
{
    return NumberText::atof(text.c_str());
}

int SplitCurveName(const std::string& name, CurveNameParts& parts)
{
    std::string::size_type gt = 0;
    if (int code = SplitHead(name, parts, gt))
        return code;
    std::string::size_type bar = name.find('|', gt + 1);
    if (bar != std::string::npos) {
        parts.minimum = name.substr(gt + 1, bar - gt - 1);
        parts.maximum = name.substr(bar + 1);
    } else {
        parts.minimum = name.substr(gt + 1);
        parts.maximum = "1.000";
    }
    ClampMinimum(parts.minimum);
    ClampMaximum(parts.maximum);
    return 0;
}

int SplitCurveNameAdv(const std::string& name, CurveNameParts& parts)
{
    std::string::size_type gt = 0;
    if (int code = SplitHead(name, parts, gt))
        return code;
    parts.minimum = "0.000";
    parts.maximum = "1.000";
    parts.keep0 = "0.000";
    parts.highlightShape = "0";
    parts.keep100 = "0.000";
    parts.shadowShape = "0";
    std::string::size_type bar1 = name.find('|', gt + 1);
    // Without "|" every parameter keeps its preset, a text after ">" included.
    if (bar1 == std::string::npos)
        return 0;
    std::string::size_type bar2 = name.find('|', bar1 + 1);
    parts.minimum = name.substr(gt + 1, bar1 - gt - 1);
    parts.maximum = name.substr(bar1 + 1, bar2 == std::string::npos ? std::string::npos : bar2 - bar1 - 1);
    ClampMinimum(parts.minimum);
    ClampMaximum(parts.maximum);
    if (bar2 == std::string::npos)
        return 0;
    std::string::size_type bar3 = name.find('|', bar2 + 1);
    std::string::size_type bar4 = bar3 == std::string::npos ? bar3 : name.find('|', bar3 + 1);
    std::string::size_type bar5 = bar4 == std::string::npos ? bar4 : name.find('|', bar4 + 1);
    if (bar5 == std::string::npos)
        return 0;
    parts.keep0 = name.substr(bar2 + 1, bar3 - bar2 - 1);
    parts.highlightShape = name.substr(bar3 + 1, bar4 - bar3 - 1);
    parts.keep100 = name.substr(bar4 + 1, bar5 - bar4 - 1);
    parts.shadowShape = name.substr(bar5 + 1);
    return 1;
}

} // namespace Sarnith

namespace Sarnith {

bool ReadPressCurveName(const std::string& name, PressCurveValues& values)
{
    std::string::size_type lt = name.find('<');
    std::string::size_type gt = lt == std::string::npos ? lt : name.find('>', lt + 1);
    if (gt == std::string::npos || gt < lt + 2)
        return false;
    values = PressCurveValues();
    values.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[lt + 1])));
    values.number = TextToInt(name.substr(lt + 2, gt - lt - 2));
    std::string fields[6];
    int count = 0;
    std::string::size_type begin = gt + 1;
    while (begin <= name.size() && count < 6) {
        std::string::size_type bar = name.find('|', begin);
        fields[count++] = name.substr(begin, bar == std::string::npos ? std::string::npos : bar - begin);
        if (bar == std::string::npos)
            break;
        begin = bar + 1;
    }
    if (count >= 1 && !fields[0].empty())
        values.minimum = TextToDouble(fields[0]);
    if (count >= 2)
        values.maximum = TextToDouble(fields[1]);
    if (count == 6) {
        values.keep0 = TextToDouble(fields[2]);
        values.highlightShape = TextToInt(fields[3]);
        values.keep100 = TextToDouble(fields[4]);
        values.shadowShape = TextToInt(fields[5]);
    }
    return true;
}

} // namespace Sarnith
