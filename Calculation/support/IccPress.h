// A press that no press-curve family fits exactly: plate tone p of each ink prints the tone
// p + g·p(1 − p), and the tones print through LittleCMS with a CMYK output profile, the demo
// profile FOGRA39L.icc unless another is named (absolute colorimetric, D50 Lab out). Charts
// print through a strategy into Lab-only measured CGATS files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <lcms2.h>

#include <Brimtal/CVCALC_CCorvaneStrategy.h>

namespace CorvaneCalculator {
class CErrorHandler;
class CVCALC_TCGats;
} // namespace CorvaneCalculator

namespace BrimtalTest {

class IccPress {
public:
    // Null when the profile cannot be opened; an empty profile path is the demo profile.
    static std::unique_ptr<IccPress> Open(double gain, const std::string& profile = std::string());
    ~IccPress();
    IccPress(const IccPress&) = delete;
    IccPress& operator=(const IccPress&) = delete;

    double Gain() const { return mGain; }
    // The tone that plate value p (fraction) prints.
    double PrintedTone(double plate) const { return plate + mGain * plate * (1.0 - plate); }
    // The Lab of plate values (fractions C, M, Y, K).
    void PrintLab(const std::vector<double>& plate, double lab[3]) const;
    // Prints every sample of layout: its tints (C, M, Y, K in percent) through the strategy's
    // curve of each ink become plate values; the measured chart (Lab only) is written to path.
    // 0, or the failure with its event in handler.
    int PrintChart(const CorvaneCalculator::CVCALC_TCGats& layout,
                   const CorvaneCalculator::CVCALC_CCorvaneStrategy& strategy, const std::string& path,
                   CorvaneCalculator::CErrorHandler& handler) const;

private:
    IccPress() = default;

    double mGain = 0.0;
    cmsHTRANSFORM mTransform = nullptr;
};

} // namespace BrimtalTest
