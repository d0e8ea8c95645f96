// The paper and solid references, the display of one patch, ink names and the feedback widgets.
#include "PanelDisplay.h"

#include <algorithm>
#include <cstring>

#include <QBoxLayout>
#include <QFormLayout>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QStackedLayout>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CLab.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Colvarin/InkDatabase.h>
#include <Ivrolek/Library.h>
#include <Ivrolek/Measurement.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/Sample.h>
#include <Lembrac/WidgetStyle.h>
#include <Nucleorin/TOneMeasurement.h>

#include "LocalText.h"
#include "PanelTexts.h"

using CorvaneCalculator::CMSWrapper;
using CorvaneCalculator::CVCALC_CColorSample;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_CLab;
using CorvaneCalculator::CVCALC_TCGats;

namespace Measure {
namespace Panel {

namespace {

// The longest ink name or caption text kept.
const std::size_t kMaxText = 511;
// The object name of the condition frame's density rule.
const char* const kDensityRuleName = "densityRule";

const Measurement& measurementOf(const Sample& sample, int type)
{
    return sample.measurement(static_cast<MeasurementType>(type));
}

// The channel count the references may use.
std::size_t usableChannels(const std::vector<CVCALC_CInk>& channelInks)
{
    return std::min<std::size_t>(channelInks.size(), kMaxInkChannels);
}

void averageColour(RGBValue& current, const RGBValue& next)
{
    if (current.R() == 0) {
        current = next;
        return;
    }
    current.set(static_cast<unsigned char>((current.R() + next.R()) / 2),
                static_cast<unsigned char>((current.G() + next.G()) / 2),
                static_cast<unsigned char>((current.B() + next.B()) / 2));
}

// The desired chart's sample n, or the model's desired measurement converted.
CVCALC_CColorSample desiredReading(const CVCALC_TCGats* chart, unsigned int n, const CVCALC_CInk& ink,
                                   const Measurement& desired)
{
    CVCALC_CColorSample s;
    if (chart && static_cast<long>(n) < chart->GetNrSamples(0)) {
        if (chart->getSample(static_cast<int>(n), s) != 1)
            s.resetSample();
    } else {
        addMeasurementToColorSample(ink, desired, s);
    }
    return s;
}

// A desired value without spectrum is a colour alone: the patch is then read by the tristimulus
// rule in both columns.
bool colourOnly(const CVCALC_CColorSample& desired)
{
    return desired.getNumMeasurements() > 0 && !desired.hasSpectralData();
}

// The desired reading of sample n added to desired and the measured reading to measured, both
// by the tristimulus rule when the desired value is a colour alone.
void addReadings(const CVCALC_TCGats* chart, unsigned int n, const CVCALC_CInk& ink,
                 const Measurement& desired, const Measurement& measured, CVCALC_CColorSample& desiredTarget,
                 CVCALC_CColorSample& measuredTarget)
{
    const CVCALC_CColorSample d = desiredReading(chart, n, ink, desired);
    const bool tristimulus = colourOnly(d);
    desiredTarget.addSample(tristimulus ? tristimulusSample(d) : d);
    addMeasurementToColorSample(ink, measured, measuredTarget, tristimulus);
}

QLabel* rightLabel(const QString& text = QString())
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// A frame at least as wide as given and never narrower than what it holds needs (a minimum
// width set on the widget would let the layout squeeze its contents below their own).
class LeastWidthFrame : public QFrame {
public:
    explicit LeastWidthFrame(int leastWidth) : m_leastWidth(leastWidth) {}
    QSize minimumSizeHint() const override
    {
        QSize hint = QFrame::minimumSizeHint();
        hint.setWidth(std::max(hint.width(), m_leastWidth));
        return hint;
    }

private:
    int m_leastWidth;
};

// A right-aligned value field as wide as the widest value it shows, so that the panel's
// minimum width does not grow once a patch's values show.
QLabel* valueLabel()
{
    QLabel* label = rightLabel();
    const QFontMetrics metrics = label->fontMetrics();
    int widest = 0;
    for (const char* value : {" -100.00", "0.000 (K)", " 100.0%", "(Not Used)"})
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(value)));
    label->setMinimumWidth(widest);
    return label;
}

void fillSwatch(QLabel* swatch, const RGBValue* colour)
{
    QPalette palette = swatch->palette();
    if (colour) {
        palette.setBrush(QPalette::Window, QBrush(*colour->color(), Qt::SolidPattern));
        swatch->setPalette(palette);
        swatch->setAutoFillBackground(true);
    } else {
        palette.setBrush(QPalette::Window, QBrush(Qt::black));
        swatch->setPalette(palette);
        swatch->setAutoFillBackground(false);
    }
}

std::string limited(const char* text)
{
    std::string s = text ? text : "";
    if (s.size() > kMaxText)
        s.resize(kMaxText);
    return s;
}

} // namespace

PatchKind patchKind(const std::vector<double>& tints, std::size_t channelCount)
{
    PatchKind kind;
    const std::size_t n = std::min(tints.size(), channelCount);
    for (std::size_t i = 0; i < n; ++i) {
        if (tints[i] > 0.0) {
            ++kind.inked;
            kind.channel = static_cast<int>(i);
        }
    }
    kind.solid = kind.inked == 1 && tints[static_cast<std::size_t>(kind.channel)] >= 100.0;
    return kind;
}

int addMeasurementToColorSample(const CVCALC_CInk& ink, const Measurement& measurement,
                                CVCALC_CColorSample& sample, bool tristimulus)
{
    if (measurement.empty() || !measurement.measurement())
        return 0;
    CVCALC_CColorSample fresh;
    if (CMSWrapper::getCMSWrapper()->getMeasurementValues(ink, measurement.measurement().get(), nullptr,
                                                          nullptr, nullptr, nullptr, fresh) == 0)
        sample.addSample(tristimulus ? tristimulusSample(fresh) : fresh);
    return 1;
}

CVCALC_CColorSample tristimulusSample(const CVCALC_CColorSample& sample)
{
    const CVCALC_CLab& lab = sample.getLab();
    if (sample.getNumMeasurements() < 1 || !(lab.L > 0.0))
        return sample;
    // The colour as a reading without spectrum: the colour-management wrapper gives it the
    // tristimulus densities against the illuminant's white, as it gives them to any colour.
    const TMeasGeom geometry(0);
    const TLABMeasurement colour(lab.L, lab.a, lab.b, nullptr, &geometry, nullptr, nullptr);
    CVCALC_CColorSample tristimulus;
    if (CMSWrapper::getCMSWrapper()->getMeasurementValues(CVCALC_CInk::BlackInk(), &colour, nullptr, nullptr,
                                                          nullptr, nullptr, tristimulus) != 0)
        return sample;
    double densities[4];
    for (int i = 0; i < 4; ++i)
        densities[i] = tristimulus.getDensity(i);
    CVCALC_CColorSample result;
    result.setSampleWithNoPaperInfo(lab, sample.getXYZ(), tristimulus.getDensityFilterIndex(), densities,
                                    false, sample.getNumMeasurements());
    return result;
}

void selectReferences(const Model& model, int desiredType, int measuredType,
                      const CVCALC_TCGats* desiredChart, const std::vector<CVCALC_CInk>& channelInks,
                      const References& refs)
{
    const std::size_t channels = usableChannels(channelInks);
    *refs.paperColourMeasured = RGBValue(0, 0, 0);
    *refs.paperColourDesired = RGBValue(0, 0, 0);
    refs.paperMeasured->resetSample();
    refs.paperDesired->resetSample();
    for (std::size_t c = 0; c < channels; ++c) {
        refs.solidMeasured[c].resetSample();
        refs.solidDesired[c].resetSample();
    }
    for (Model::Iterator it = model.iterator(DefaultLayout); !it.end(); ++it) {
        const Sample& sample = it.sample();
        const unsigned int n = it.sampleNr();
        const Measurement& desired = measurementOf(sample, desiredType);
        const Measurement& measured = measurementOf(sample, measuredType);
        const PatchKind kind = patchKind(sample.deviceCoordinates(), channels);
        if (kind.inked == 0) {
            const CVCALC_CInk& ink = CVCALC_CInk::BlackInk();
            averageColour(*refs.paperColourMeasured, measured.rgb());
            averageColour(*refs.paperColourDesired, desired.rgb());
            addReadings(desiredChart, n, ink, desired, measured, *refs.paperDesired, *refs.paperMeasured);
        } else if (kind.solid) {
            const std::size_t c = static_cast<std::size_t>(kind.channel);
            addReadings(desiredChart, n, channelInks[c], desired, measured, refs.solidDesired[c],
                        refs.solidMeasured[c]);
        }
    }
    for (std::size_t c = 0; c < channels; ++c) {
        refs.solidMeasured[c].calculateRelativeToPaperAndSolid(channelInks[c], refs.paperMeasured, nullptr);
        refs.solidDesired[c].calculateRelativeToPaperAndSolid(channelInks[c], refs.paperDesired, nullptr);
    }
    refs.paperMeasured->calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
    refs.paperDesired->calculateRelativeToPaperAndSolid(CVCALC_CInk::SubstrateInk(), nullptr, nullptr);
}

PatchView describePatch(const Model& model, unsigned int sampleNr, int desiredType, int measuredType,
                        const CVCALC_TCGats* desiredChart, const std::vector<CVCALC_CInk>& channelInks,
                        const References& refs)
{
    PatchView view;
    const Sample& sample = model.sample(sampleNr);
    const std::vector<double>& tints = sample.deviceCoordinates();
    for (double t : tints)
        view.tints.push_back(tintText(t));
    const std::size_t channels = usableChannels(channelInks);
    const PatchKind kind = patchKind(tints, channels);
    const bool hasInk = kind.inked > 0;
    const CVCALC_CInk& ink =
        hasInk ? channelInks[static_cast<std::size_t>(kind.channel)] : CVCALC_CInk::BlackInk();

    const Measurement& desiredMeasurement = measurementOf(sample, desiredType);
    const Measurement& measuredMeasurement = measurementOf(sample, measuredType);
    CVCALC_CColorSample D;
    bool fromChart = false;
    if (desiredChart && static_cast<long>(sampleNr) < desiredChart->GetNrSamples(0)) {
        CVCALC_CColorSample s;
        if (desiredChart->getSample(static_cast<int>(sampleNr), s) == 1 && s.getLab().L > 0.0) {
            D = s;
            fromChart = true;
            if (const char* id = desiredChart->getSampleID(static_cast<int>(sampleNr)))
                view.sampleId = QString::fromUtf8(id);
        }
    }
    if (!fromChart)
        addMeasurementToColorSample(ink, desiredMeasurement, D);
    // A desired value without spectrum is a colour: both columns are read by the tristimulus
    // rule of the calculation (the references were read so too), so that one colour shows one
    // density and one tone.
    view.tristimulus = colourOnly(D);
    if (view.tristimulus)
        D = tristimulusSample(D);
    CVCALC_CColorSample M;
    addMeasurementToColorSample(ink, measuredMeasurement, M, view.tristimulus);

    CVCALC_CColorSample R[2] = {D, M};
    if (hasInk) {
        const std::size_t c = static_cast<std::size_t>(kind.channel);
        R[0].calculateRelativeToPaperAndSolid(ink, refs.paperDesired, &refs.solidDesired[c]);
        R[1].calculateRelativeToPaperAndSolid(ink, refs.paperMeasured, &refs.solidMeasured[c]);
    }
    const CVCALC_CColorSample* own[2] = {&D, &M};
    const CVCALC_CColorSample* paper[2] = {refs.paperDesired, refs.paperMeasured};
    const bool relative = CMSWrapper::getCMSWrapper()->getRelativeDensity();
    for (int c = 0; c < 2; ++c) {
        ColumnTexts& t = view.column[c];
        const bool single = kind.inked == 1;
        t.dotArea = toneText(single ? R[c].getDotArea() : -1.0);
        t.deltaEPS = toneText(single ? R[c].getDeltaE_PS() : -1.0);
        t.sctv = toneText(single ? R[c].getCTV_PS() : -1.0);
        t.density = densityText(*own[c], *paper[c], relative);
        const CVCALC_CLab& lab = R[c].getLab();
        if (lab.L > 0.0) {
            t.lab[0] = valueText(lab.L);
            t.lab[1] = valueText(lab.a);
            t.lab[2] = valueText(lab.b);
        } else {
            t.lab[0] = t.lab[1] = t.lab[2] = QString::fromLatin1(kNoValue);
        }
    }
    view.swatch[1] = measuredMeasurement.rgb();
    view.desiredSwatchShown = fromChart;
    if (fromChart)
        view.swatch[0] = desiredMeasurement.rgb();

    const bool process = ink.isProcessInk();
    const CMSWrapper::DeltaEDifferenceFunction formula =
        CMSWrapper::getCMSWrapper()->getDeltaEFunction(process);
    view.deltaECaption = differenceCaption(ink);
    if (fromChart) {
        view.deltaE = valueText(R[1].getLab().CalcDeltaE(
            static_cast<CVCALC_CLab::DeltaEDifferenceFunction>(formula), R[0].getLab()));
    } else {
        view.notUsed = localText("(Not Used)");
    }
    return view;
}

QString differenceCaption(const CVCALC_CInk& ink)
{
    return delta(ink.isProcessInk() ? "E (CMYK)" : "E (SPOT)");
}

std::string inkDisplayName(const CVCALC_CInk& ink)
{
    std::string name =
        limited(TIDB_XJNameToGUINameOfInk(Measure::GetCMSLib(), ink.GetInkBookName(), ink.GetInkName()));
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z')
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    return name;
}

QWidget* createInkChannelWidget(const CVCALC_CInk& channelInk, const CVCALC_CInk& shownInk)
{
    auto* frame = new QFrame;
    auto* box = new QHBoxLayout(frame);
    box->setContentsMargins(1, 1, 1, 1);
    auto* colourLabel = new QLabel;
    auto* nameLabel = new QLabel;
    box->addWidget(colourLabel);
    box->addWidget(nameLabel);

    unsigned int code = 0;
    std::string text;
    if (!shownInk.isOtherInk()) {
        code = shownInk.GetRGBCode256(0);
        const std::string shown = inkDisplayName(shownInk);
        text = shown + ":";
        if (!channelInk.isOtherInk()) {
            const std::string channel = inkDisplayName(channelInk);
            if (QString::fromUtf8(channel.c_str())
                    .compare(QString::fromUtf8(shown.c_str()), Qt::CaseInsensitive) != 0)
                text = channel + ">" + shown + ":";
        }
    } else {
        code = channelInk.GetRGBCode256(0);
        text = "(" + inkDisplayName(channelInk) + "):";
    }
    QImage image(16, 16, QImage::Format_RGB888);
    image.fill(QColor((code >> 16) & 0xFF, (code >> 8) & 0xFF, code & 0xFF));
    colourLabel->setPixmap(QPixmap::fromImage(image));
    nameLabel->setText(QString::fromUtf8(limited(text.c_str()).c_str()));
    return frame;
}

QString densityRuleText(bool tristimulus)
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    const QString rule = tristimulus ? localText("XYZ (tristimulus)")
                                     : QString::fromUtf8(wrapper->getDensityFilterStandardName().c_str());
    return (wrapper->getRelativeDensity() ? localText("%1 - Paper relative") : localText("%1 - Absolute")).arg(rule);
}

void showDensityRule(QWidget& owner, bool tristimulus)
{
    const QString text = densityRuleText(tristimulus);
    for (QLabel* label : owner.findChildren<QLabel*>(QString::fromLatin1(kDensityRuleName)))
        if (label->text() != text)
            label->setText(text);
}

QFrame* createMeasurementConditionFrame()
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    auto* frame = new LeastWidthFrame(190);
    frame->setFrameStyle(0x32);
    auto* box = new QVBoxLayout(frame);
    box->setAlignment(Qt::AlignTop);
    box->addWidget(new QLabel(localText("Measurement Illumination Condition M0")));
    box->addWidget(new QLabel(localText("Metric Preferences:")));
    auto* form = new QFormLayout;
    const auto formulaName = [](CMSWrapper::DeltaEDifferenceFunction f) {
        const int i = static_cast<int>(f);
        return QString::fromLatin1(i >= 0 && i < 5 ? CMSWrapper::scDeltaEDifferenceFunctionnNames[i] : "");
    };
    form->addRow(QStringLiteral("  ") + delta("E (CMYK): "),
                 new QLabel(formulaName(wrapper->getDeltaEFunction(true))));
    form->addRow(QStringLiteral("  ") + delta("E (SPOT): "),
                 new QLabel(formulaName(wrapper->getDeltaEFunction(false))));
    auto* density = new QLabel(densityRuleText(false));
    density->setObjectName(QString::fromLatin1(kDensityRuleName));
    form->addRow(QStringLiteral("  ") + localText("Density:") + QStringLiteral(" "), density);
    box->addLayout(form);
    box->addStretch();
    return frame;
}

void createFeedbackWidgets(const FeedbackWidgets& w)
{
    *w.sampleId = new QLabel;
    QFrame* device = new LeastWidthFrame(190);
    device->setFrameStyle(0x32);
    new QStackedLayout(device);
    *w.deviceCoordinatesFrame = device;
    w.columnHeader[0] = new QLabel(localText("Desired"));
    w.columnHeader[1] = new QLabel(localText("Measured"));
    *w.notUsed = valueLabel();
    *w.deltaE = valueLabel();
    *w.deltaECaption = rightLabel(delta("E (--)"));
    static const char* const kLabCaptions[3] = {"L:", "a:", "b:"};
    for (int c = 0; c < 2; ++c) {
        auto* form = new QFormLayout;
        for (int i = 0; i < 3; ++i) {
            w.lab[c][i] = valueLabel();
            form->addRow(QString::fromLatin1(kLabCaptions[i]), w.lab[c][i]);
        }
        w.density[c] = valueLabel();
        form->addRow(localText("Density:"), w.density[c]);
        w.dotArea[c] = valueLabel();
        form->addRow(localText("%DotArea:"), w.dotArea[c]);
        w.deltaEPS[c] = valueLabel();
        form->addRow(QStringLiteral("%") + delta("E_PS:"), w.deltaEPS[c]);
        w.sctv[c] = valueLabel();
        form->addRow(QStringLiteral("SCTV:"), w.sctv[c]);
        w.swatch[c] = new QLabel;
        w.swatch[c]->setFixedWidth(50);
        auto* row = new QHBoxLayout;
        row->addWidget(w.swatch[c]);
        row->addLayout(form);
        QFrame* column = new LeastWidthFrame(220);
        column->setFrameStyle(0x32);
        auto* box = new QVBoxLayout(column);
        box->addWidget(w.columnHeader[c]);
        box->addLayout(row);
        auto* extra = new QFormLayout;
        if (c == 0)
            extra->addRow(QString(), *w.notUsed);
        else
            extra->addRow(*w.deltaECaption, *w.deltaE);
        box->addLayout(extra);
        w.columnFrame[c] = column;
    }
}

void showPatch(const PatchView& view, const FeedbackWidgets& w, const std::vector<QLabel*>& tintLabels)
{
    for (std::size_t i = 0; i < view.tints.size() && i < tintLabels.size(); ++i)
        tintLabels[i]->setText(view.tints[i]);
    (*w.sampleId)->setText(view.sampleId);
    for (int c = 0; c < 2; ++c) {
        const ColumnTexts& t = view.column[c];
        for (int i = 0; i < 3; ++i)
            w.lab[c][i]->setText(t.lab[i]);
        w.density[c]->setText(t.density);
        w.dotArea[c]->setText(t.dotArea);
        w.deltaEPS[c]->setText(t.deltaEPS);
        w.sctv[c]->setText(t.sctv);
    }
    fillSwatch(w.swatch[1], &view.swatch[1]);
    fillSwatch(w.swatch[0], view.desiredSwatchShown ? &view.swatch[0] : nullptr);
    (*w.deltaECaption)->setText(view.deltaECaption);
    (*w.notUsed)->setText(view.notUsed);
    (*w.deltaE)->setText(view.deltaE);
}

void showNoPatch(const FeedbackWidgets& w, const std::vector<QLabel*>& tintLabels)
{
    for (QLabel* tint : tintLabels)
        tint->clear();
    (*w.sampleId)->clear();
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 3; ++i)
            w.lab[c][i]->clear();
        for (QLabel* label : {w.density[c], w.dotArea[c], w.deltaEPS[c], w.sctv[c]})
            label->clear();
        fillSwatch(w.swatch[c], nullptr);
    }
    (*w.deltaECaption)->setText(delta("E (--)"));
    (*w.notUsed)->clear();
    (*w.deltaE)->clear();
}

void rebuildDeviceCoordinatesPage(QWidget& owner, QWidget& frame, QLabel& sampleIdLabel,
                                  const std::vector<CVCALC_CInk>& shownInks, const std::vector<CVCALC_CInk>& channelInks,
                                  std::vector<QLabel*>& inkLabels, const InkChannelWidgetMaker& channelWidget)
{
    // The sample label moves to the new page: take it off the old one before that goes.
    auto* stack = static_cast<QStackedLayout*>(frame.layout());
    if (QWidget* old = stack->currentWidget()) {
        sampleIdLabel.setParent(nullptr);
        stack->removeWidget(old);
        delete old;
    }
    auto* processForm = new QFormLayout;
    auto* otherForm = new QFormLayout;
    int others = 0;
    const std::size_t n = std::min(shownInks.size(), channelInks.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto* tint = new QLabel;
        QWidget* channel = channelWidget(channelInks[i], shownInks[i]);
        const CVCALC_CInk& decides = shownInks[i].isOtherInk() ? channelInks[i] : shownInks[i];
        if (decides.isProcessInk()) {
            processForm->addRow(channel, tint);
        } else {
            otherForm->addRow(channel, tint);
            ++others;
        }
        inkLabels.push_back(tint);
    }
    auto* page = new QWidget(&owner);
    auto* box = new QVBoxLayout(page);
    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(localText("Sample:") + QStringLiteral(" ")));
    idRow->addWidget(&sampleIdLabel);
    box->addLayout(idRow);
    auto* formRow = new QHBoxLayout;
    formRow->addLayout(processForm);
    if (others > 0)
        formRow->addLayout(otherForm);
    else
        delete otherForm;
    box->addLayout(formRow);
    stack->addWidget(page);
    stack->setCurrentWidget(page);
}

QVBoxLayout* storedMeasurementLayout(const StoredMeasurementWidgets& w)
{
    auto* buttonsFrame = new QFrame;
    buttonsFrame->setFrameStyle(0x32);
    buttonsFrame->setMinimumHeight(100);
    auto* buttonsBox = new QVBoxLayout(buttonsFrame);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(w.save);
    buttonRow->addWidget(w.load);
    buttonsBox->addLayout(buttonRow);
    buttonsBox->addWidget(w.message);
    buttonsBox->addStretch();

    auto* okFrame = new QFrame;
    okFrame->setFrameStyle(QFrame::NoFrame);
    auto* okRow = new QHBoxLayout(okFrame);
    okRow->addWidget(w.ok);
    okRow->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(w.deviceCoordinates, 0, 0, 1, 2);
    grid->addWidget(w.desiredColumn, 1, 0, 1, 1);
    grid->addWidget(w.measuredColumn, 1, 1, 1, 1);
    grid->addWidget(w.condition, 2, 0, 1, 2);
    grid->addWidget(buttonsFrame, 3, 0, 1, 2);
    grid->addWidget(okFrame, 4, 1, 1, 1, Qt::AlignRight);
    grid->setRowStretch(5, 1);

    auto* viewBox = new QVBoxLayout;
    if (w.view)
        viewBox->addWidget(w.view);
    auto* mainRow = new QHBoxLayout;
    mainRow->addLayout(viewBox);
    mainRow->addLayout(grid);

    auto* infoForm = new QFormLayout;
    infoForm->addRow(w.info);
    auto* infoRow = new QHBoxLayout;
    infoRow->addLayout(infoForm);
    infoRow->addStretch();

    auto* whole = new QVBoxLayout;
    whole->addLayout(infoRow);
    whole->addLayout(mainRow);
    return whole;
}

} // namespace Panel
} // namespace Measure
