// Measurement display: value texts in the "C" locale, the two columns of a patch chosen by a
// click on FOGRA39L and on a small chart, the paper and solid references, ink channel captions
// and reference pictures of the columns, the ink-values page and the condition frame.
#include <clocale>
#include <cmath>
#include <fstream>
#include <map>

#include <QFrame>
#include <QLabel>
#include <QTest>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Ivrolek/Model.h>
#include <Ivrolek/View.h>
#include <NumberText/NumberText.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/LcmsIt8.h>

#include "PanelDisplay.h"
#include "PanelFixture.h"
#include "PanelTexts.h"

using CorvaneCalculator::CMSWrapper;
using CorvaneCalculator::CVCALC_CColorSample;
using CorvaneCalculator::CVCALC_CInk;
using CorvaneCalculator::CVCALC_CLab;

namespace UbrissetTest {
namespace {

const QString kDelta = QString(QChar(0x0394));

QString text(const QLabel* label)
{
    return label->text();
}

// A sample with the given densities (R, G, B, K from a spectrum, else X, Y, Z, Y) and its own
// filter.
CVCALC_CColorSample withDensities(int filter, double k, bool spectral = true)
{
    CVCALC_CColorSample s;
    const double xyz[3] = {20.0, 21.0, 18.0};
    const double densities[4] = {0.5, 0.6, 0.7, k};
    s.setSampleWithNoPaperInfo(CVCALC_CLab(50.0, 0.0, 0.0), xyz, filter, densities, spectral, 1);
    return s;
}

TEST(UbrissetTextsLocale, NumbersInTheCLocale)
{
    // Qt set the process locale from the environment; the texts must not follow it.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    using namespace Measure::Panel;
    EXPECT_EQ(tintText(50.0), QStringLiteral("50%"));
    EXPECT_EQ(tintText(12.5), QStringLiteral("12.5%"));
    EXPECT_EQ(tintText(99.9), QStringLiteral("99.9%"));
    EXPECT_EQ(toneText(0.5), QStringLiteral("    50.0%"));
    EXPECT_EQ(toneText(-0.005), QStringLiteral("    -0.5%"));
    EXPECT_EQ(toneText(-1.0), QStringLiteral("--"));
    EXPECT_EQ(toneText(-1.5), QStringLiteral("--"));
    EXPECT_EQ(valueText(12.34), QStringLiteral("   12.34"));
    EXPECT_EQ(valueText(-3.0), QStringLiteral("   -3.00"));

    const CVCALC_CColorSample paper = withDensities(3, 0.05);
    EXPECT_EQ(densityText(withDensities(3, 0.123), CVCALC_CColorSample(), true), QStringLiteral("0.123 (K)"));
    EXPECT_EQ(densityText(withDensities(3, 0.173), paper, true), QStringLiteral("0.123 (K)"));
    EXPECT_EQ(densityText(withDensities(3, 0.173), paper, false), QStringLiteral("0.173 (K)"));
    EXPECT_EQ(densityText(withDensities(0, 0.1), CVCALC_CColorSample(), true), QStringLiteral("0.500 (R)"));
    // Tristimulus densities carry the letter of their component.
    EXPECT_EQ(densityText(withDensities(0, 0.1, false), CVCALC_CColorSample(), true),
              QStringLiteral("0.500 (X)"));
    EXPECT_EQ(densityText(withDensities(2, 0.1, false), CVCALC_CColorSample(), true),
              QStringLiteral("0.700 (Z)"));
    EXPECT_EQ(densityText(withDensities(3, 0.123, false), CVCALC_CColorSample(), true),
              QStringLiteral("0.123 (Y)"));
    // A negative filter, and a filter without densities.
    EXPECT_EQ(densityText(withDensities(-1, 0.1), paper, true), QStringLiteral("--"));
    EXPECT_EQ(densityText(CVCALC_CColorSample(), paper, true), QStringLiteral("--"));
    const std::map<int, char> letters{{-1, '?'}, {0, 'R'}, {1, 'G'}, {2, 'B'}, {3, 'K'}, {4, '?'}, {99, '?'}};
    for (const auto& l : letters)
        EXPECT_EQ(filterLetter(l.first), l.second) << l.first;
    const std::map<int, char> tristimulus{{-1, '?'}, {0, 'X'}, {1, 'Y'}, {2, 'Z'}, {3, 'Y'}, {4, '?'}};
    for (const auto& l : tristimulus)
        EXPECT_EQ(filterLetter(l.first, false), l.second) << l.first;
    EXPECT_EQ(delta("E (CMYK)"), kDelta + "E (CMYK)");
    std::setlocale(LC_ALL, old.c_str());
}

TEST(UbrissetPatchKind, PaperSingleInkSolidAndOverprint)
{
    struct Case {
        std::vector<double> tints;
        int inked, channel;
        bool solid;
    };
    const Case cases[] = {
        {{0, 0, 0, 0}, 0, -1, false},    {{100, 0, 0, 0}, 1, 0, true},      {{0, 100.0, 0, 0}, 1, 1, true},
        {{0, 99.9, 0, 0}, 1, 1, false},  {{0, 0, 0, 120}, 1, 3, true},      {{50, 50, 0, 0}, 2, 1, false},
        {{100, 100, 0, 0}, 2, 1, false}, {{0, 0, 0, 0, 100}, 0, -1, false}, // a tint beyond the channels
    };
    for (const Case& c : cases) {
        const Measure::Panel::PatchKind kind = Measure::Panel::patchKind(c.tints, 4);
        EXPECT_EQ(kind.inked, c.inked);
        EXPECT_EQ(kind.channel, c.channel);
        EXPECT_EQ(kind.solid, c.solid);
    }
}

// The number of the first sample whose device values pass the test.
template <typename F> unsigned int sampleWhere(const Measure::Model& model, F test)
{
    for (unsigned int n = 0; n < model.nrSamples(); ++n)
        if (test(model.sample(n).deviceCoordinates()))
            return n;
    ADD_FAILURE() << "no such sample";
    return 0;
}

struct Shown {
    QString lab[2][3], density[2], dotArea[2], deltaEPS[2], sctv[2];
    QString sampleId, notUsed, deltaE, caption;
    bool desiredSwatch;
};

Shown shown(const Probe& p)
{
    Shown s;
    for (int c = 0; c < 2; ++c) {
        for (int i = 0; i < 3; ++i)
            s.lab[c][i] = text(p.mLabLabel[c][i]);
        s.density[c] = text(p.mDensityLabel[c]);
        s.dotArea[c] = text(p.mDotAreaLabel[c]);
        s.deltaEPS[c] = text(p.mDeltaEPSLabel[c]);
        s.sctv[c] = text(p.mSctvLabel[c]);
    }
    s.sampleId = text(p.mSampleIdLabel);
    s.notUsed = text(p.mNotUsedLabel);
    s.deltaE = text(p.mDeltaELabel);
    s.caption = text(p.mDeltaECaption);
    s.desiredSwatch = p.mSwatch[0]->autoFillBackground();
    return s;
}

bool isPercent(const QString& t)
{
    return t.size() == 9 && t.endsWith('%') && t != QStringLiteral("--");
}

TEST_F(UbrissetPanels, FograPatchesChosenByClicks)
{
    if (!std::ifstream(kFogra))
        GTEST_SKIP() << kFogra << " is not installed (package icc-profiles-free)";
    std::unique_ptr<Probe> probe = panel();
    ASSERT_NO_FATAL_FAILURE(load(*probe, kFogra));
    const Measure::Model& model = *probe->mModel;
    ASSERT_EQ(model.nrSamples(), 1617u);
    ASSERT_EQ(probe->mChannelInks.size(), 4u);
    ASSERT_EQ(probe->mInkChannelLabels.size(), 4u);

    const auto only = [](std::size_t channel) {
        return [channel](const std::vector<double>& t) {
            for (std::size_t i = 0; i < t.size(); ++i)
                if ((t[i] > 0) != (i == channel))
                    return false;
            return true;
        };
    };
    const unsigned int paper = sampleWhere(
        model, [](const std::vector<double>& t) { return t[0] == 0 && t[1] == 0 && t[2] == 0 && t[3] == 0; });
    const unsigned int black = sampleWhere(model, only(3));
    const unsigned int overprint =
        sampleWhere(model, [](const std::vector<double>& t) { return t[0] > 0 && t[1] > 0 && t[3] == 0; });
    const unsigned int cyanTint =
        sampleWhere(model, [&](const std::vector<double>& t) { return only(0)(t) && t[0] < 100; });

    // Paper: no tone values in either column, the black ink's caption.
    clickSample(*probe, paper);
    Shown s = shown(*probe);
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(s.dotArea[c], "--");
        EXPECT_EQ(s.deltaEPS[c], "--");
        EXPECT_EQ(s.sctv[c], "--");
        EXPECT_NE(s.lab[c][0], "--");
    }
    EXPECT_EQ(s.caption, kDelta + "E (CMYK)");
    EXPECT_EQ(text(probe->mInkChannelLabels[0]), "0%");
    EXPECT_EQ(s.sampleId,
              QString::fromUtf8(probe->mCurrentCgatsLayout->getSampleID(static_cast<int>(paper))));
    EXPECT_TRUE(s.desiredSwatch);
    EXPECT_EQ(s.notUsed, "");
    EXPECT_EQ(s.deltaE.size(), 8);

    // An overprint: no tone values although it has Lab.
    clickSample(*probe, overprint);
    s = shown(*probe);
    EXPECT_NE(s.lab[1][0], "--");
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(s.dotArea[c], "--");
        EXPECT_EQ(s.deltaEPS[c], "--");
        EXPECT_EQ(s.sctv[c], "--");
    }

    // A cyan tint: tone values relative to paper and the cyan solid; the measured Lab is the file's.
    clickSample(*probe, cyanTint);
    s = shown(*probe);
    EXPECT_TRUE(isPercent(s.dotArea[1])) << s.dotArea[1].toStdString();
    EXPECT_TRUE(isPercent(s.sctv[1])) << s.sctv[1].toStdString();
    EXPECT_TRUE(isPercent(s.deltaEPS[1])) << s.deltaEPS[1].toStdString();
    EXPECT_EQ(text(probe->mInkChannelLabels[0]), QString::fromStdString(NumberText::format(
                                                     "%g%%", model.sample(cyanTint).deviceCoordinates()[0])));
    const TestSupport::LcmsIt8 it8(kFogra);
    ASSERT_TRUE(it8);
    EXPECT_NEAR(s.lab[1][0].toDouble(), it8.value(static_cast<int>(cyanTint), "LAB_L"), 0.011);
    EXPECT_NEAR(s.lab[1][2].toDouble(), it8.value(static_cast<int>(cyanTint), "LAB_B"), 0.011);

    // A black tint.
    clickSample(*probe, black);
    EXPECT_EQ(shown(*probe).caption, kDelta + "E (CMYK)");

    // The measured paper reference is the mean of the file's paper patches.
    double sum[3] = {0, 0, 0};
    int count = 0;
    for (int row = 0; row < 1617; ++row) {
        if (it8.value(row, "CMYK_C") == 0 && it8.value(row, "CMYK_M") == 0 && it8.value(row, "CMYK_Y") == 0 &&
            it8.value(row, "CMYK_K") == 0) {
            sum[0] += it8.value(row, "LAB_L");
            sum[1] += it8.value(row, "LAB_A");
            sum[2] += it8.value(row, "LAB_B");
            ++count;
        }
    }
    ASSERT_GT(count, 1);
    const CVCALC_CLab& lab = probe->mPaperMeasured.getLab();
    EXPECT_NEAR(lab.L, sum[0] / count, 0.01);
    EXPECT_NEAR(lab.a, sum[1] / count, 0.01);
    EXPECT_NEAR(lab.b, sum[2] / count, 0.01);
    EXPECT_EQ(probe->mPaperMeasured.getNumMeasurements(), count);
}

class UbrissetSmallChart : public UbrissetPanels {
protected:
    void SetUp() override
    {
        probe = panel();
        ASSERT_NO_FATAL_FAILURE(load(*probe, writeChart("small.it8", measuredText(smallChart()))));
        ASSERT_NE(probe->mModel, nullptr);
        ASSERT_EQ(probe->mModel->nrSamples(), 10u);
    }
    std::unique_ptr<Probe> probe;
};

TEST_F(UbrissetSmallChart, SolidsAtExactlyOneHundredPercent)
{
    // Magenta at 100 % is the solid; 99.9 % is not averaged into it.
    EXPECT_NEAR(probe->mSolidMeasured[1].getLab().L, 48.0, 0.01);
    EXPECT_EQ(probe->mSolidMeasured[1].getNumMeasurements(), 1);
    EXPECT_EQ(probe->mPaperMeasured.getNumMeasurements(), 1);
    clickSample(*probe, 6);
    const Shown s = shown(*probe);
    EXPECT_TRUE(isPercent(s.dotArea[1])) << s.dotArea[1].toStdString();
    EXPECT_EQ(text(probe->mInkChannelLabels[1]), "99.9%");
}

TEST_F(UbrissetSmallChart, WithoutDesiredChartAndWithAnAbsentDesiredSample)
{
    clickSample(*probe, 5);
    Shown s = shown(*probe);
    EXPECT_EQ(s.sampleId, "6");
    EXPECT_TRUE(s.desiredSwatch);
    EXPECT_EQ(s.notUsed, "");
    EXPECT_NE(s.deltaE, "");
    // The setup has no desired value for the overprint: its chart sample has L 0, and both
    // columns have Lab values, the desired one from the model, yet no tone values.
    clickSample(*probe, 7);
    s = shown(*probe);
    EXPECT_EQ(s.sampleId, "");
    EXPECT_EQ(s.notUsed, "(Not Used)");
    EXPECT_NE(s.lab[1][0], "--");
    EXPECT_EQ(s.dotArea[0], "--");
    EXPECT_EQ(s.dotArea[1], "--");

    // A desired chart sample with L 0 is absent for that patch only.
    std::vector<CVCALC_CColorSample> samples(10);
    for (int i = 0; i < 10; ++i)
        probe->mCurrentCgatsLayout->getSample(i, samples[static_cast<std::size_t>(i)]);
    samples[5].resetSample();
    probe->mCurrentCgatsLayout->setSamples(samples);
    probe->setDisplay(5);
    s = shown(*probe);
    EXPECT_EQ(s.sampleId, "");
    EXPECT_FALSE(s.desiredSwatch);
    EXPECT_EQ(s.notUsed, "(Not Used)");
    EXPECT_EQ(s.deltaE, "");
    probe->setDisplay(1);
    EXPECT_EQ(shown(*probe).notUsed, "");

    // No desired chart: the model's desired values, no identifier, no colour.
    probe->mCurrentCgatsLayout.reset();
    probe->setDisplay(1);
    s = shown(*probe);
    EXPECT_EQ(s.sampleId, "");
    EXPECT_FALSE(s.desiredSwatch);
    EXPECT_EQ(s.notUsed, "(Not Used)");
    EXPECT_EQ(s.deltaE, "");
    const Measure::Measurement& desired = probe->mModel->sample(1).measurement(Measure::LayoutReference);
    if (desired.measurement())
        EXPECT_NE(s.lab[0][0], "--");
    else
        EXPECT_EQ(s.lab[0][0], "--");
}

TEST_F(UbrissetSmallChart, PaperDensityRelativeAndAbsolute)
{
    CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
    ASSERT_TRUE(wrapper->getRelativeDensity());
    clickSample(*probe, 0);
    const QString relative = shown(*probe).density[1];
    const int filter = probe->mPaperMeasured.getDensityFilterIndex();
    ASSERT_GE(filter, 0);
    // The chart's colours have no spectra: tristimulus letters.
    const bool spectral = probe->mPaperMeasured.hasSpectralData();
    EXPECT_FALSE(spectral);
    EXPECT_EQ(relative,
              QStringLiteral("0.000 (%1)").arg(QChar(Measure::Panel::filterLetter(filter, spectral))));
    wrapper->setRelativeDensity(false);
    probe->setDisplay(0);
    const QString absolute = shown(*probe).density[1];
    wrapper->setRelativeDensity(true);
    EXPECT_EQ(absolute, QString::fromStdString(
                            NumberText::format("%4.3f (%c)", probe->mPaperMeasured.getDensity(filter),
                                               Measure::Panel::filterLetter(filter, spectral))));
    EXPECT_NE(absolute, relative);
}

TEST_F(UbrissetSmallChart, PaperColoursAndBackground)
{
    // One paper patch: both paper colours are its screen colours.
    const Measure::Sample& paper = probe->mModel->sample(0);
    const Measure::RGBValue& measured = paper.measurement(Measure::Measured).rgb();
    EXPECT_EQ(probe->mPaperColourMeasured.R(), measured.R());
    EXPECT_EQ(probe->mPaperColourMeasured.B(), measured.B());
    EXPECT_GT(measured.R(), 200);
    probe->SetPaperBackground(0);
    EXPECT_EQ(probe->mView->backgroundBrush().color(), *probe->mPaperColourMeasured.color());
    probe->SetPaperBackground(1);
    EXPECT_EQ(probe->mView->backgroundBrush().color(), *probe->mPaperColourDesired.color());
    EXPECT_EQ(probe->mView->backgroundBrush().style(), Qt::SolidPattern);
}

TEST_F(UbrissetSmallChart, InkChannelCaptions)
{
    const CVCALC_CInk cyan("process", "Cyan", "Cyan");
    const CVCALC_CInk upper("process", "CYAN", "Cyan");
    const CVCALC_CInk spot("PANTONE+ Solid Coated", "PANTONE 185 C", "PANTONE 185 C");
    const auto caption = [this](const CVCALC_CInk& channel, const CVCALC_CInk& shownInk) {
        std::unique_ptr<QWidget> w(probe->CreateInkChannelWidget(channel, shownInk));
        const QList<QLabel*> labels = w->findChildren<QLabel*>();
        EXPECT_EQ(labels.size(), 2);
        EXPECT_EQ(labels[0]->pixmap(Qt::ReturnByValue).size(), QSize(16, 16));
        return labels[1]->text().toStdString();
    };
    const std::string spotName = Measure::Panel::inkDisplayName(spot);
    EXPECT_EQ(caption(upper, cyan), "Cyan:");
    EXPECT_EQ(caption(spot, cyan), spotName + ">Cyan:");
    EXPECT_EQ(caption(CVCALC_CInk::OtherInks(), cyan), "Cyan:");
    EXPECT_EQ(caption(spot, CVCALC_CInk::OtherInks()), "(" + spotName + "):");
    EXPECT_EQ(Measure::Panel::differenceCaption(spot), kDelta + "E (SPOT)");
    EXPECT_EQ(Measure::Panel::differenceCaption(CVCALC_CInk::BlackInk()), kDelta + "E (CMYK)");
}

TEST_F(UbrissetSmallChart, ReferencePictures)
{
    clickSample(*probe, 5);
    TestSupport::expectMatchesReference(probe->mColumnFrame[0]->grab().toImage(), "desired-column-cyan-50");
    TestSupport::expectMatchesReference(probe->mColumnFrame[1]->grab().toImage(), "measured-column-cyan-50");
    TestSupport::expectMatchesReference(probe->mDeviceCoordinatesFrame->grab().toImage(), "ink-values-page");
    std::unique_ptr<QFrame> condition(probe->createMeasurementConditionFrame());
    condition->resize(condition->sizeHint());
    TestSupport::expectMatchesReference(condition->grab().toImage(), "condition-frame");
}

} // namespace
} // namespace UbrissetTest
