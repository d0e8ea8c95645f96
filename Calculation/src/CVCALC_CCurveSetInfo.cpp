// The curve set's descriptive record.
#include <Brimtal/CVCALC_CCurveSetInfo.h>

#include <utility>

namespace CorvaneCalculator {

CVCALC_CCurveSetInfo::CVCALC_CCurveSetInfo() = default;
CVCALC_CCurveSetInfo::CVCALC_CCurveSetInfo(const CVCALC_CCurveSetInfo& other) = default;
CVCALC_CCurveSetInfo& CVCALC_CCurveSetInfo::operator=(const CVCALC_CCurveSetInfo& other) = default;
CVCALC_CCurveSetInfo::~CVCALC_CCurveSetInfo() = default;

CVCALC_CCurveSetInfo::CVCALC_CCurveSetInfo(CVCALC_CCurveSetInfo&& other) noexcept
{
    *this = std::move(other);
}

CVCALC_CCurveSetInfo& CVCALC_CCurveSetInfo::operator=(CVCALC_CCurveSetInfo&& other) noexcept
{
    if (this != &other) {
        mCreationDate = std::move(other.mCreationDate);
        mModificationDate = std::move(other.mModificationDate);
        mAnnotation = std::move(other.mAnnotation);
        mTagNames = std::move(other.mTagNames);
        mTagValues = std::move(other.mTagValues);
        other.Empty();
    }
    return *this;
}

void CVCALC_CCurveSetInfo::Empty()
{
    mCreationDate.clear();
    mModificationDate.clear();
    mAnnotation.clear();
    mTagNames.clear();
    mTagValues.clear();
}

std::string CVCALC_CCurveSetInfo::toString(int level, const char* /*title*/, const char* indent) const
{
    std::string text;
    if (level <= 0)
        return text;
    const std::string lead = indent ? indent : "";
    text += lead + "CurveSet Info:\n";
    text += lead + "\tCreation Date: " + mCreationDate + "\n";
    text += lead + "\tModification Date: " + mModificationDate + "\n";
    text += lead + "\tAnnotation: " + mAnnotation + "\n";
    text += lead + "\tTags:\n";
    for (std::size_t i = 0; i < mTagNames.size(); ++i) {
        const std::string value = i < mTagValues.size() ? mTagValues[i] : std::string();
        text += lead + "\t\tTag Name: " + mTagNames[i] + " ,Value: " + value + "\n";
    }
    return text;
}

} // namespace CorvaneCalculator
