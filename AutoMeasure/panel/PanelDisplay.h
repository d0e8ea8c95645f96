// What the measuring panels show of a chart: the paper and solid references of a model, the
// texts and colours of one patch, ink display names and the feedback widgets.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QString>

#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>
#include <Ivrolek/Values.h>

class QFrame;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace CorvaneCalculator {
class CVCALC_TCGats;
}

namespace Measure {

class Measurement;
class Model;
class Sample;

namespace Panel {

const int kMaxInkChannels = 10;

using InkChannelWidgetMaker =
    std::function<QWidget*(const CorvaneCalculator::CVCALC_CInk& channelInk, const CorvaneCalculator::CVCALC_CInk& shownInk)>;

// The parts of a stored-measurement window, laid out by storedMeasurementLayout.
struct StoredMeasurementWidgets {
    QPushButton* save;
    QPushButton* load;
    QPushButton* ok;
    QLabel* message;
    QLabel* info;
    QWidget* deviceCoordinates;
    QWidget* desiredColumn;
    QWidget* measuredColumn;
    QWidget* condition;
    QWidget* view; // may be null
};
// The window's whole layout: the information line above the chart view and, beside it, the
// device coordinates, the two value columns, the measuring condition, the buttons and OK.
QVBoxLayout* storedMeasurementLayout(const StoredMeasurementWidgets& w);

// Replaces the current page of the device-coordinates frame (a stacked layout) by a new one:
// the sample label, then one row per ink channel, process inks and the others in two columns.
// The rows' tint labels are added to inkLabels; the sample label moves to the new page.
void rebuildDeviceCoordinatesPage(QWidget& owner, QWidget& frame, QLabel& sampleIdLabel,
                                  const std::vector<CorvaneCalculator::CVCALC_CInk>& shownInks,
                                  const std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                                  std::vector<QLabel*>& inkLabels, const InkChannelWidgetMaker& channelWidget);

// The panel's reference members; each array holds kMaxInkChannels samples.
struct References {
    RGBValue* paperColourMeasured;
    RGBValue* paperColourDesired;
    CorvaneCalculator::CVCALC_CColorSample* paperDesired;
    CorvaneCalculator::CVCALC_CColorSample* paperMeasured;
    CorvaneCalculator::CVCALC_CColorSample* solidDesired;
    CorvaneCalculator::CVCALC_CColorSample* solidMeasured;
};

// What a chart sample is: paper (no tint above 0), one ink (its channel), or an overprint.
struct PatchKind {
    int inked = 0;    // tint values above 0
    int channel = -1; // the last channel with a tint above 0
    bool solid = false;
};
// Tints at or beyond channelCount do not count (a chart with more is refused at load).
PatchKind patchKind(const std::vector<double>& tints, std::size_t channelCount);

// 0 when the measurement holds no instrument reading, else 1; the sample gains the reading
// converted for the ink when the conversion succeeds, by the tristimulus rule when tristimulus.
int addMeasurementToColorSample(const CorvaneCalculator::CVCALC_CInk& ink, const Measurement& measurement,
                                CorvaneCalculator::CVCALC_CColorSample& sample, bool tristimulus = false);
// A sample read as its colour alone: its Lab and XYZ with the tristimulus densities (X, Y, Z, Y)
// that the colour-management wrapper gives a reading without spectrum. A sample without Lab
// stays as it is.
CorvaneCalculator::CVCALC_CColorSample
tristimulusSample(const CorvaneCalculator::CVCALC_CColorSample& sample);

// Recomputes the references from every sample of the model in default-layout order; where the
// desired value has no spectrum, both readings of the patch follow the tristimulus rule.
void selectReferences(const Model& model, int desiredType, int measuredType,
                      const CorvaneCalculator::CVCALC_TCGats* desiredChart,
                      const std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks, const References& refs);

struct ColumnTexts {
    QString lab[3];
    QString density;
    QString dotArea;
    QString deltaEPS;
    QString sctv;
};

// The contents of the feedback widgets for one patch.
struct PatchView {
    std::vector<QString> tints; // one per tint value of the sample
    QString sampleId;
    ColumnTexts column[2]; // 0 desired, 1 measured
    bool desiredSwatchShown = false;
    // The desired value has no spectrum: both columns show the tristimulus densities and tones
    // of their colours.
    bool tristimulus = false;
    RGBValue swatch[2];
    QString deltaECaption;
    QString notUsed;
    QString deltaE;
};

PatchView describePatch(const Model& model, unsigned int sampleNr, int desiredType, int measuredType,
                        const CorvaneCalculator::CVCALC_TCGats* desiredChart,
                        const std::vector<CorvaneCalculator::CVCALC_CInk>& channelInks,
                        const References& refs);

// The caption of the colour difference of a patch of the ink: "ΔE (CMYK)" for a process ink,
// else "ΔE (SPOT)".
QString differenceCaption(const CorvaneCalculator::CVCALC_CInk& ink);

// The ink database's display name with its first character in upper case, at most 511 bytes.
std::string inkDisplayName(const CorvaneCalculator::CVCALC_CInk& ink);
// The swatch and "name:" caption of one ink channel.
QWidget* createInkChannelWidget(const CorvaneCalculator::CVCALC_CInk& channelInk,
                                const CorvaneCalculator::CVCALC_CInk& shownInk);
// The frame stating the measurement condition and the colour-difference and density preferences.
QFrame* createMeasurementConditionFrame();
// The condition frame's density line: the wrapper's density filter standard, or the tristimulus
// rule (XYZ) when the desired values have no spectra, and whether it is relative to paper.
QString densityRuleText(bool tristimulus);
// Sets the density line of every condition frame inside owner.
void showDensityRule(QWidget& owner, bool tristimulus);

// The feedback widgets of the panels (all created without a parent).
struct FeedbackWidgets {
    QLabel** sampleId;
    QFrame** deviceCoordinatesFrame;
    QLabel** columnHeader; // 2
    QLabel** swatch;       // 2
    QLabel* (*lab)[3];     // 2 x 3
    QFrame** columnFrame;  // 2
    QLabel** density;      // 2
    QLabel** dotArea;      // 2
    QLabel** sctv;         // 2
    QLabel** deltaEPS;     // 2
    QLabel** notUsed;
    QLabel** deltaE;
    QLabel** deltaECaption;
};
void createFeedbackWidgets(const FeedbackWidgets& widgets);
// Fills the feedback widgets; tint labels beyond the list stay untouched.
void showPatch(const PatchView& view, const FeedbackWidgets& widgets, const std::vector<QLabel*>& tintLabels);
// The feedback widgets as before any patch was shown: no texts, no swatch colours.
void showNoPatch(const FeedbackWidgets& widgets, const std::vector<QLabel*>& tintLabels);

} // namespace Panel
} // namespace Measure
