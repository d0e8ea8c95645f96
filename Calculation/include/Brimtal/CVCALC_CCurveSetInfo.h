// The descriptive record of a curve set: its dates, annotation and free tags.
#pragma once

#include <string>
#include <vector>

#include <Brimtal/Brimtal_export.h>

namespace CorvaneCalculator {

class BRIMTAL_EXPORT CVCALC_CCurveSetInfo {
public:
    CVCALC_CCurveSetInfo();
    CVCALC_CCurveSetInfo(const CVCALC_CCurveSetInfo& other);
    CVCALC_CCurveSetInfo(CVCALC_CCurveSetInfo&& other) noexcept;
    CVCALC_CCurveSetInfo& operator=(const CVCALC_CCurveSetInfo& other);
    CVCALC_CCurveSetInfo& operator=(CVCALC_CCurveSetInfo&& other) noexcept;
    virtual ~CVCALC_CCurveSetInfo();

    // Plain text with tab indents, each line led by indent (null: none); empty below level 1.
    virtual std::string toString(int level, const char* title, const char* indent) const;

    void Empty();

    std::string mCreationDate;
    std::string mModificationDate;
    std::string mAnnotation;
    std::vector<std::string> mTagNames;
    std::vector<std::string> mTagValues;
};

} // namespace CorvaneCalculator
