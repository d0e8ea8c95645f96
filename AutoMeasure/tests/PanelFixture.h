// The demo installation for the measuring panel tests: the colour library started on data/cms
// with a writable area, the measuring library started on it, a CMYK curve set, small measured
// charts written as files, and a probe panel that opens the panel's parts to the tests.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CVCALC_CCVCurveSet.h>
#include <Colvarin/Types.h>
#include <TestSupport/TempDir.h>
#include <Ubrisset/HVNAutoMeasureInfoFrame.h>

class QPoint;
class QPushButton;

namespace UbrissetTest {

const char* const kFogra = "/usr/share/color/icc/FOGRA39L.ti3";

// One patch of a measured chart: device values (percent) and Lab.
struct Patch {
    std::vector<double> device;
    double L, a, b;
};

// A measured CGATS text of the patches, with device fields "CMYK_*" for four values and
// "<n>CLR_<i>" otherwise, sample identifiers 1..n.
std::string measuredText(const std::vector<Patch>& patches);
// The small CMYK chart of the tests: paper, the four solids, 50 % cyan, 99.9 % magenta, a cyan
// and magenta overprint, 50 % black, 50 % yellow.
std::vector<Patch> smallChart();

// The panel with its parts open to the tests.
class Probe : public Measure::HVNAutoMeasureInfoFrame {
public:
    using HVNAutoMeasureBase::addMeasurementToColorSample;
    using HVNAutoMeasureBase::clearAllMeasurements;
    using HVNAutoMeasureBase::CreateInkChannelWidget;
    using HVNAutoMeasureBase::doSaveCgats;
    using HVNAutoMeasureBase::mChannelInks;
    using HVNAutoMeasureBase::mColumnFrame;
    using HVNAutoMeasureBase::mColumnHeader;
    using HVNAutoMeasureBase::mCurrentCgatsLayout;
    using HVNAutoMeasureBase::mDeltaECaption;
    using HVNAutoMeasureBase::mDeltaELabel;
    using HVNAutoMeasureBase::mDeltaEPSLabel;
    using HVNAutoMeasureBase::mDensityLabel;
    using HVNAutoMeasureBase::mDeviceCoordinatesFrame;
    using HVNAutoMeasureBase::mDotAreaLabel;
    using HVNAutoMeasureBase::mFileName;
    using HVNAutoMeasureBase::mInkChannelLabels;
    using HVNAutoMeasureBase::mLabLabel;
    using HVNAutoMeasureBase::mLastFilePath;
    using HVNAutoMeasureBase::mLayoutName;
    using HVNAutoMeasureBase::mLoadButton;
    using HVNAutoMeasureBase::mModel;
    using HVNAutoMeasureBase::mNotUsedLabel;
    using HVNAutoMeasureBase::mOkButton;
    using HVNAutoMeasureBase::mPaperDesired;
    using HVNAutoMeasureBase::mPaperColourDesired;
    using HVNAutoMeasureBase::mPaperColourMeasured;
    using HVNAutoMeasureBase::mPaperMeasured;
    using HVNAutoMeasureBase::SetPaperBackground;
    using HVNAutoMeasureBase::mSampleIdLabel;
    using HVNAutoMeasureBase::mSaveButton;
    using HVNAutoMeasureBase::mSctvLabel;
    using HVNAutoMeasureBase::mShownInks;
    using HVNAutoMeasureBase::mSolidMeasured;
    using HVNAutoMeasureBase::mSwatch;
    using HVNAutoMeasureBase::mView;
    using HVNAutoMeasureBase::SelectBadSamples;
    using HVNAutoMeasureBase::setDisplay;
    using HVNAutoMeasureBase::setModel;
    using HVNAutoMeasureInfoFrame::HVNAutoMeasureInfoFrame;
    using HVNAutoMeasureInfoFrame::LoadCGATSAsMeasurement;
    // The base's load, without the message box.
    int baseLoad(const char* fileName) { return HVNAutoMeasureBase::LoadCGATSAsMeasurement(fileName); }
};

class UbrissetPanels : public ::testing::Test {
public:
    // The pointer moved onto sample n of the model in the view (its page shown first).
    static void pointAtSample(Measure::View& view, const Measure::Model& model, unsigned int n);

protected:
    UbrissetPanels();
    ~UbrissetPanels() override;

    // Writes text as a file of the temporary folder; its path.
    std::string writeChart(const std::string& name, const std::string& text) const;
    // A shown probe panel of this fixture's curve set.
    std::unique_ptr<Probe> panel();
    // Loads the file into the probe; expects success.
    void load(Probe& probe, const std::string& path);
    // Clicks the patch of sample n in the probe's chart view.
    static void clickSample(Probe& probe, unsigned int n);
    // A click on sample n of the model in the view (its page shown first).
    static void clickSample(Measure::View& view, const Measure::Model& model, unsigned int n);
    static void click(QPushButton* button);
    // Where sample n stands in the view's viewport, its page shown and the patch in sight.
    static QPoint samplePoint(Measure::View& view, const Measure::Model& model, unsigned int n);

    TestSupport::TempDir folder;
    CorvaneCalculator::CErrorHandler handler{0};
    CorvaneCalculator::CVCALC_CCVCurveSet curveSet{handler};
};

} // namespace UbrissetTest
