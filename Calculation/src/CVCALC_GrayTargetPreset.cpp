// Gray target preset files: line by line, fields split at tabs, the header lines, the ink names,
// the solid lines and the gray patch lines.
#include "CVCALC_GrayTargetPreset.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_Constants.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <NumberText/NumberText.h>

namespace CorvaneCalculator {

namespace {

const int kMaxFields = 999;

class PresetLines {
public:
    PresetLines(std::istream& in, const std::string& name, CErrorHandler* errorHandler, const char* function)
        : mIn(in), mName(name), mErrorHandler(errorHandler), mFunction(function)
    {
    }

    // The next line without its line end; false at the end of the file or on a read error.
    bool next()
    {
        std::string line;
        if (!std::getline(mIn, line))
            return false;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        mLine = line;
        mFields = cvcalc_tokenize(mLine, kPresetFieldSeparator, kMaxFields);
        return true;
    }
    bool readError() const { return mIn.bad(); }

    // A line that must follow could not be read.
    int missingLine() const
    {
        return mErrorHandler->SetFormattedEvent(mFunction, -55, CErrorHandler::eError,
                                                "Error parsing gray target preset %s:\n\tLine: %s", mName.c_str(),
                                                mLine.c_str());
    }
    int fail(int number, const char* format, const char* detail) const
    {
        std::string text;
        CErrorHandler::Format(text, "Error parsing gray target preset %s:\n\t", mName.c_str());
        CErrorHandler::AppendFormat(text, format, detail);
        return mErrorHandler->SetEvent(mFunction, number, CErrorHandler::eError, text.c_str());
    }
    int failNumber(int number, const char* format, int value) const
    {
        std::string text;
        CErrorHandler::Format(text, "Error parsing gray target preset %s:\n\t", mName.c_str());
        CErrorHandler::AppendFormat(text, format, value);
        return mErrorHandler->SetEvent(mFunction, number, CErrorHandler::eError, text.c_str());
    }
    int wrongField(int number, const char* expected) const
    {
        std::string text;
        CErrorHandler::Format(text, "Error parsing gray target preset %s:\n\tWrong FIELD: %s!=%s", mName.c_str(),
                              field(0).c_str(), expected);
        return mErrorHandler->SetEvent(mFunction, number, CErrorHandler::eError, text.c_str());
    }

    // Field i, empty beyond the line's fields.
    const std::string& field(std::size_t i) const
    {
        static const std::string kNone;
        return i < mFields.size() ? mFields[i] : kNone;
    }
    std::size_t fieldCount() const { return mFields.size(); }
    const std::string& line() const { return mLine; }

    // The next line must begin with keyword; its second field is the value. 0 or the event number.
    int keywordLine(const char* keyword, std::string& value)
    {
        if (!next())
            return missingLine();
        if (field(0) != keyword)
            return wrongField(-104, keyword);
        value = field(1);
        return 0;
    }

private:
    std::istream& mIn;
    const std::string& mName;
    CErrorHandler* mErrorHandler;
    const char* mFunction;
    std::string mLine;
    std::vector<std::string> mFields;
};

// The leading decimal integer of a field; 0 when it does not begin with one.
int leadingInt(const std::string& text)
{
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// A value field as a composition or Lab text holds its numbers: one finite number in the "C"
// form and nothing else (no decimal comma, no text after it); an empty field reads 0.
bool fieldNumber(const std::string& text, double& value)
{
    value = 0.0;
    return text.empty() || NumberText::parseFiniteDecimal(text, value);
}

// Fields 0 to n - 1 as a composition and n to n + 2 as Lab; false for a field that holds no number.
bool valueLine(const PresetLines& lines, unsigned int n, CVCALC_CColorComposition& composition,
               CVCALC_CColorSample& sample)
{
    std::vector<double> components(n, 0.0);
    for (unsigned int i = 0; i < n; ++i)
        if (!fieldNumber(lines.field(i), components[i]))
            return false;
    double lab[3];
    for (unsigned int i = 0; i < 3; ++i)
        if (!fieldNumber(lines.field(n + i), lab[i]))
            return false;
    composition = CVCALC_CColorComposition(components);
    const CVCALC_CLab value(lab[0], lab[1], lab[2]);
    sample.setSampleWithNoPaperInfo(value, value.toXYZ(), 3, nullptr, false, 1);
    return true;
}

} // namespace

int cvcalc_readGrayTargetPreset(std::istream& in, const std::string& name, CErrorHandler* errorHandler,
                                const char* function, CVCALC_GrayTargetPreset& preset)
{
    PresetLines lines(in, name, errorHandler, function);
    if (!lines.next())
        return lines.missingLine();
    if (lines.field(0) != kPresetIdent)
        return lines.wrongField(-103, kPresetIdent);
    if (lines.field(1) != kPresetCurveSetProfile) {
        std::string text;
        CErrorHandler::Format(text, "Error parsing gray target preset %s:\n\tWrong FIELD VALUE: %s!=%s",
                              name.c_str(), lines.field(1).c_str(), kPresetCurveSetProfile);
        return errorHandler->SetEvent(function, -103, CErrorHandler::eError, text.c_str());
    }
    int r = lines.keywordLine(kPresetStandard, preset.standard);
    if (r == 0)
        r = lines.keywordLine(kPresetPaper, preset.paper);
    if (r == 0)
        r = lines.keywordLine(kPresetMeasurementCondition, preset.measurementCondition);
    std::string count;
    if (r == 0)
        r = lines.keywordLine(kPresetNumInkComponents, count);
    if (r != 0)
        return r;
    const int n = leadingInt(count);
    if (n < 3)
        return lines.failNumber(-104, "Not enough inks (%d)", n);

    if (!lines.next())
        return lines.missingLine();
    // A line of fewer names than inks fails without reading past its fields.
    if (lines.fieldCount() < static_cast<std::size_t>(n))
        return lines.failNumber(-104, "Not enough inks (%d)", static_cast<int>(lines.fieldCount()));
    const unsigned int inks = static_cast<unsigned int>(n);
    for (unsigned int i = 0; i < inks; ++i) {
        const std::string& field = lines.field(i);
        const std::size_t first = field.find_first_not_of('%');
        if (first != std::string::npos)
            preset.inks.emplace_back(CVCALC_CInk::ProcessInkBook(), field.substr(first), field.substr(first));
    }

    for (unsigned int i = 0; i < inks; ++i) {
        if (!lines.next())
            return lines.missingLine();
        CVCALC_CColorComposition composition(inks);
        CVCALC_CColorSample sample;
        if (lines.fieldCount() < inks + 3u)
            return lines.fail(-104, "Not enough solid ink target values in line:\n\t%s", lines.line().c_str());
        if (!valueLine(lines, inks, composition, sample))
            return lines.fail(-104, "Invalid patch at line:\n\t%s", lines.line().c_str());
        preset.compositions.push_back(composition);
        preset.samples.push_back(sample);
    }

    std::string patchCount;
    r = lines.keywordLine(kPresetNumProfilePatches, patchCount);
    if (r != 0)
        return r;
    const int m = leadingInt(patchCount);
    if (m < 1)
        return lines.failNumber(-104, "Not enough patches (%d)", m);
    // The column header line: read, not checked.
    if (!lines.next())
        return lines.missingLine();

    for (int k = 0; k < m; ++k) {
        if (!lines.next()) {
            if (lines.readError())
                return lines.missingLine();
            break;
        }
        CVCALC_CColorComposition composition(inks);
        CVCALC_CColorSample sample;
        if (lines.fieldCount() < inks + 3u || !valueLine(lines, inks, composition, sample))
            return lines.fail(-104, "Invalid patch at line:\n\t%s", lines.line().c_str());
        preset.compositions.push_back(composition);
        preset.samples.push_back(sample);
        preset.grayCompositions[composition[0]] = composition;
    }
    return 0;
}

} // namespace CorvaneCalculator
