// The setup and measurement elements of the curve-set document: round trips of curve sets of
// logic "CMYK" and "3C_K" checked by xmllint, the reader's rules for every element, hostile
// documents and a save that must fail.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sys/resource.h>
#include <sys/stat.h>

#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CScreenInfo.h>
#include <Brimtal/CVCALC_TCGats.h>
#include <Brimtal/CVCALC_Utilities.h>
#include <NumberText/NumberText.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include "CVCALC_CGraySetup_i.h"
#include "CVCALC_CHistory_i.h"
#include "CVCALC_CMeasurement_i.h"
#include "CVCALC_CSetup_i.h"
#include "CVCALC_CTargetCurve.h"
#include "CVCALC_CXmlParser.h"
#include "CurveSetXmlSupport.h"
#include "support/SimulatedPress.h"

using namespace CorvaneCalculator;
using namespace BrimtalTest;

namespace {

const std::vector<CVCALC_CInk>& cmy()
{
    static const std::vector<CVCALC_CInk> inks{CVCALC_CInk::CyanInk(), CVCALC_CInk::MagentaInk(),
                                               CVCALC_CInk::YellowInk()};
    return inks;
}

CVCALC_CColorSample lab(double L, double a, double b)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab value(L, a, b);
    s.setSampleWithNoPaperInfo(value, value.toXYZ(), -1, nullptr, false, 1);
    return s;
}

CVCALC_CColorSample withDensities(double L, double a, double b, int filter)
{
    CVCALC_CColorSample s;
    const CVCALC_CLab value(L, a, b);
    const double densities[4] = {0.1 + L / 1000.0, 0.2, 0.3, 1.45};
    s.setSampleWithNoPaperInfo(value, value.toXYZ(), filter, densities, filter >= 0, 1);
    return s;
}

const char* const kProfile = "FOGRA39L coated";
const char* const kPreset = "FOGRA39L_gray.preset";
const char* const kDgc = "ISO12647-2_B.dgc";
const long long kBaseID = 1700000000000000LL;


// A curve set over the process inks with five setup versions (every tone target kind spread
// over their channels, gray targets of kinds 0 to 4, screens on some channels) and, on the
// active setup, one measurement of each type with all its parts.
struct VersionedCurveSet {
    // cmsFree: no target that asks the colour-management data (print profile from a
    // characterisation file, no ink profile target, no gray target from the print profile).
    explicit VersionedCurveSet(ELogic logic_, bool cmsFree_ = false, int setupCount = 5)
        : logic(logic_), cmsFree(cmsFree_), curveSet(handler)
    {
        const CVCALC_CCorvaneStrategy_i strategy(&handler, processInks(), {pressCurve("<D50>0.03|0.97")});
        EXPECT_EQ(curveSet.InitCurveSet(processInks(), &strategy), 0);
        curveSet.SetLogic(logic);
        for (int i = 0; i < setupCount; ++i)
            addSetup(i);
        addMeasurement(eMeasurementTestChart, 0);
        addMeasurement(eMeasurementControlStrip, 1);
        addMeasurement(eMeasurementFromCGATS, 2);
        handler.ClearEvent();
        curveSet.SetDirty(true);
    }

    long long setupID(int i) const { return kBaseID + 1000 * (i + 1); }
    long long measurementID(int i) const { return kBaseID + 100000 + 1000 * i; }

    void addSetup(int index)
    {
        auto setup = std::make_unique<CVCALC_CSetup_i>(&handler, logic, setupID(index), cmy());
        setup->CreateDefaultSetup(logic, processInks(), nullptr);
        const std::string profile = cmsFree ? "FOGRA39L.txt" : kProfile;
        setup->SetTargetProfileName(profile);
        setup->SetUserInfo("user " + std::to_string(index), "Grüße <" + std::to_string(index) + "> & more");
        int position = 0;
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel_i& channel = *setup->GetToneSetupChannel_i(id);
            channel.SetPaperAndSolidValues(0.0, 1.0);
            // The strip measures the chart's tones, so that a user-defined target gives both
            // their desired values.
            for (const EMeasurementType type : {eMeasurementTestChart, eMeasurementControlStrip})
                channel.SetTonePatches(type, {{0.25, 0.31}, {0.5, 0.62}, {0.75, 0.84}});
            int kind = (index * 4 + position++) % 7;
            if (cmsFree && kind == 6)
                kind = 1;
            CVCALC_TargetCurveSettings settings;
            settings.smoothingFactor = 0.5 + index * 0.25;
            if (kind == 1) {
                settings.transitionX = 10.0;
                settings.transitionY = 12.5;
            }
            const std::string name = kind == 3 ? kDgc : kind == 2 ? profile : "";
            // A user-defined target of an absolute metric is stored as the values its fitted
            // curve gives, which drift from the user's points: the relative metric keeps them.
            channel.SetMetric(kind == 6 ? eMetricRelativeDeltaE : eMetricDotArea);
            const int r = channel.SetTargetCurve(kind, name.c_str(), settings, &setup->GetTargetProfile());
            EXPECT_GE(r, 0) << "kind " << kind << " " << handler.GetEventString();
            handler.ClearEvent();
            if (position % 2 == 0)
                channel.SetScreenInfo(CVCALC_CScreenInfo("Round " + std::to_string(index), 22.5, 150.0, 3, 0.125,
                                                         position == 2));
        }
        // Gray targets of the five kinds.
        CVCALC_CGraySetup_i& gray = setup->GetGraySetup_i();
        int kind = cmsFree && index == 3 ? 2 : index;
        std::vector<CVCALC_CColorComposition> solids;
        std::vector<CVCALC_CColorSample> samples;
        for (unsigned int i = 0; i < 3; ++i) {
            solids.emplace_back(3, i, 1.0);
            samples.push_back(lab(55.0 - i * 5, 10.0 * i - 10, -20.0 + 15 * i));
        }
        const std::string source = kind == 3 ? kProfile : kind == 4 ? kPreset : "";
        const int r = gray.SetGrayTarget(cmy(), kind, source, lab(95.0, 0.5, -2.0), lab(22.0, 0.5, 0.5), solids,
                                         samples, "M1", "ISO 12647-2", "PT1");
        EXPECT_GE(r, 0) << "gray kind " << index << " " << handler.GetEventString();
        handler.ClearEvent();
        if (index == 0) {
            const CVCALC_GrayDesiredValues patches{
                {CVCALC_CGray_element(0.5, CVCALC_CColorComposition(std::vector<double>{0.5, 0.4, 0.4})),
                 lab(60.0, 0.5, -0.5)},
                {CVCALC_CGray_element(0.75, CVCALC_CColorComposition(std::vector<double>{0.75, 0.62, 0.62})),
                 lab(40.0, 0.2, -0.2)}};
            gray.SetGrayDesiredValues(eMeasurementTestChart, patches);
            gray.SetGrayDesiredValues(eMeasurementControlStrip, patches);
        }
        gray.RefreshDesiredGrayValues(1.0, -1);
        handler.ClearEvent();

        CVCALC_CSetup_i* raw = setup.get();
        ASSERT_EQ(curveSet.GetHistory().AddSetup(setup.release()), 0);
        setups.push_back(raw);
        CVCALC_CHistory_element_i r1 = record(setupID(index) + 1, CVCALC_CHistory_element_i::eSetup);
        r1.SetSetupID(raw->GetID());
        ASSERT_EQ(curveSet.GetHistory().AddRecord(r1), 0);
    }

    void addMeasurement(EMeasurementType type, int index)
    {
        CVCALC_CSetup_i* setup = setups[0];
        const CVCALC_CCVCalcOptions options(static_cast<EGreyBalanceAim>(index % 3), 0);
        auto m = std::make_unique<CVCALC_CMeasurement_i>(&handler, CVCALC_TimeStamp(measurementID(index)), type,
                                                         CVCALC_CCorvaneStrategy(curveSet.GetCorvaneStrategy()),
                                                         setup, options);
        m->SetUserInfo("meter", "run " + std::to_string(index));
        int channelIndex = 0;
        for (const std::string& id : setup->GetToneSetupChannelIDs()) {
            const CVCALC_CToneSetupChannel_i& channel = *setup->GetToneSetupChannel_i(id);
            std::vector<SarnithPoint> records;
            const CVCALC_TonePatchMap* patches =
                channel.GetTonePatches(type == eMeasurementTestChart ? eMeasurementTestChart : eMeasurementControlStrip);
            for (const auto& patch : *patches)
                records.emplace_back(patch.first, std::pow(patch.first, 0.8 + 0.05 * channelIndex), 0.0);
            ++channelIndex;
            EXPECT_EQ(m->SetToneMeasuredPaperAndSolidValue(id, 0.0, 1.0, 1.0, 1.0), 0) << handler.GetEventString();
            EXPECT_EQ(m->SetToneMeasuredValues(id, records), 0) << id << " " << handler.GetEventString();
        }
        m->SetGrayMeasuredPaperAndSolidValue(withDensities(94.0, 0.4, -2.5, -1), lab(23.0, 0.8, 0.4));
        const CVCALC_GrayDesiredValues* desired = setup->GetGraySetup_i().GetDesiredValues(
            type == eMeasurementFromCGATS ? eMeasurementControlStrip : type);
        std::vector<double> tints;
        std::vector<CVCALC_CColorComposition> compositions;
        std::vector<CVCALC_CColorSample> samples;
        for (const auto& entry : *desired) {
            const double tint = entry.first.getGrayTint();
            tints.push_back(tint);
            compositions.emplace_back(std::vector<double>{tint, tint * 0.81, tint * 0.79});
            samples.push_back(lab(95.0 - 70.0 * tint, 1.0 - tint, 0.5 * tint));
        }
        if (type == eMeasurementTestChart) {
            EXPECT_EQ(m->SetGrayMeasuredCompositions(tints, compositions), 0) << handler.GetEventString();
            for (double tint : tints) {
                std::vector<CVCALC_CColorComposition> grid;
                std::vector<CVCALC_CLab> labs;
                m->GetSampleMeasurementsForGrayTint(tint, grid, labs);
                for (size_t i = 0; i < labs.size(); ++i)
                    labs[i] = CVCALC_CLab(90.0 - 60.0 * tint + 0.37 * i, 0.53 * i - 2.0, 1.0 - 0.21 * i);
                m->SetSampleLabMeasurementsForGrayTint(tint, labs);
            }
        } else {
            EXPECT_EQ(m->SetGrayMeasuredValues(tints, samples), 0) << handler.GetEventString();
            CVCALC_GrayFinderPatches finder;
            for (int i = 0; i < 175; ++i)
                finder.emplace(CVCALC_CColorComposition(std::vector<double>{i / 200.0, (i % 25) / 30.0, (i % 7) / 9.0}),
                               CVCALC_CLab(90.0 - i * 0.33, (i % 11) - 5.07, (i % 13) - 6.01));
            m->setGrayFinderMeasurements(finder);
        }
        m->SetMeasuredSolids({lab(55, -37, -50), lab(48, 74, -3), lab(89, -5, 93)});
        CVCALC_InkSamples solids;
        int filter = 0;
        for (const CVCALC_CInk& ink : processInks())
            solids[ink] = withDensities(50.0 + filter * 5, 3.0 * filter, -filter, filter), ++filter;
        m->SetInkSolidsMeasurements(solids);
        EXPECT_EQ(m->CalculateCorvaneCurves(options), 0) << handler.GetEventString();
        handler.ClearEvent();
        EXPECT_TRUE(m->IsGrayMeasurementComplete()) << type;

        CVCALC_CMeasurement_i* raw = m.get();
        ASSERT_EQ(curveSet.GetHistory().AddMeasurement(m.release()), 0);
        measurements.push_back(raw);
        CVCALC_CHistory_element_i r = record(measurementID(index) + 1, CVCALC_CHistory_element_i::eMeasurement);
        r.SetSetupID(setup->GetID());
        r.SetMeasurementID(raw->GetID());
        r.SetCalcOptions(options);
        r.SetCompleted(true);
        ASSERT_EQ(curveSet.GetHistory().AddRecord(r), 0);
        curveSet.GetHistory().GetActiveRecord_i() = r;
    }

    // A setup version for the press: linear targets from the press's process, tones 5 % to 95 %.
    CVCALC_CSetup_i* addPressSetup(long long id)
    {
        auto setup = std::make_unique<CVCALC_CSetup_i>(&handler, logic, id, cmy());
        EXPECT_EQ(setup->CreateDefaultSetup(logic, logic == eLogic3C_K ? cmy() : processInks(), nullptr), 0)
            << handler.GetEventString();
        if (logic == eLogic3C_K)
            setup->AddToneSetupChannel(CVCALC_CInk::BlackInk());
        EXPECT_EQ(setup->SetTargetProfileName(SimulatedPress::kProcess), 0) << handler.GetEventString();
        std::vector<CVCALC_TonePatch> tones;
        for (int t = 5; t <= 95; t += 5)
            tones.emplace_back(t / 100.0, 0.0, 0.0);
        for (const std::string& channelID : setup->GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel_i& channel = *setup->GetToneSetupChannel_i(channelID);
            double paper = 0.0, solid = 0.0;
            if (channel.GetDefaultPaperAndSolid(paper, solid) != 0 || !(solid > paper)) {
                paper = 0.0;
                solid = 1.5;
            }
            channel.SetPaperAndSolidValues(paper, solid);
            EXPECT_EQ(channel.SetTonePatches(eMeasurementTestChart, tones), 0) << channelID;
            EXPECT_EQ(channel.SetTonePatches(eMeasurementControlStrip, tones), 0) << channelID;
            EXPECT_EQ(channel.SetTargetCurve(CVCALC_CTargetCurve::eLinear, SimulatedPress::kProcess, setup.get()), 0)
                << channelID << " " << handler.GetEventString();
        }
        handler.ClearEvent();
        CVCALC_CSetup_i* raw = setup.get();
        EXPECT_EQ(curveSet.GetHistory().AddSetup(setup.release()), 0);
        CVCALC_CHistory_element_i r = record(id + 1, CVCALC_CHistory_element_i::eSetup);
        r.SetSetupID(raw->GetID());
        EXPECT_EQ(curveSet.GetHistory().AddRecord(r), 0);
        return raw;
    }

    // A measurement made as in the press room: a press setup's chart (for "3C_K" with the P2P25
    // gray chart) printed by press through the curve set's strategy, written as measured files
    // into folder, imported and calculated.
    void addPressedMeasurement(const SimulatedPress& press, int index, const std::filesystem::path& folder)
    {
        CVCALC_CSetup_i* setup = addPressSetup(kBaseID + 50000 + 1000 * index);
        ASSERT_NE(setup, nullptr);
        const CVCALC_CCVCalcOptions options(eGreyBalanceAimNone, 1 | 2 | 8 | (41 << 8) | (91 << 16));
        const CVCALC_CCorvaneStrategy used(curveSet.GetCorvaneStrategy());
        CVCALC_TCGats* made = nullptr;
        ASSERT_EQ(setup->CreateCGATSLayout(0, &made), 0) << handler.GetEventString();
        const std::unique_ptr<CVCALC_TCGats> layout(made);
        const std::string chart = (folder / ("pressed" + std::to_string(index) + ".it8")).string();
        ASSERT_EQ(press.PrintChart(*layout, used, chart, handler), 0) << handler.GetEventString();
        std::vector<std::string> files{chart};
        if (logic == eLogic3C_K) {
            const CVCALC_TCGats p2p25((TestSupport::dataDir() / "mondavel" / "P2P25.it8").string().c_str(), &handler);
            ASSERT_FALSE(handler.hasError()) << handler.GetEventString();
            files.push_back((folder / ("p2p25_" + std::to_string(index) + ".it8")).string());
            ASSERT_EQ(press.PrintChart(p2p25, used, files.back(), handler), 0) << handler.GetEventString();
        }
        auto m = std::make_unique<CVCALC_CMeasurement_i>(&handler, CVCALC_TimeStamp(measurementID(index)),
                                                         eMeasurementFromCGATS, used, setup, options);
        m->SetUserInfo("press", "printed " + std::to_string(index));
        std::string report;
        std::vector<std::string> texts;
        ASSERT_GE(m->ImportMeasuredDataFiles(files, std::vector<int>(files.size(), 1), nullptr, report, texts), 0) << handler.GetEventString();
        for (const std::string& id : setup->GetToneSetupChannelIDs())
            EXPECT_TRUE(m->HasToneChannelMeasurement(id)) << id;
        handler.ClearEvent();
        ASSERT_EQ(m->CalculateCorvaneCurves(options), 0) << handler.GetEventString();
        handler.ClearEvent();

        CVCALC_CMeasurement_i* raw = m.get();
        ASSERT_EQ(curveSet.GetHistory().AddMeasurement(m.release()), 0);
        measurements.push_back(raw);
        CVCALC_CHistory_element_i r = record(measurementID(index) + 1, CVCALC_CHistory_element_i::eMeasurement);
        r.SetSetupID(setup->GetID());
        r.SetMeasurementID(raw->GetID());
        r.SetCalcOptions(options);
        r.SetCompleted(true);
        ASSERT_EQ(curveSet.GetHistory().AddRecord(r), 0);
        curveSet.SetDirty(true);
    }

    CVCALC_CHistory_element_i record(long long id, int action)
    {
        CVCALC_CHistory_element_i r(handler);
        r.SetID(CVCALC_TimeStamp(id));
        r.SetActionType(action);
        r.SetCorvaneStrategy(CVCALC_CCorvaneStrategy(curveSet.GetCorvaneStrategy()));
        return r;
    }

    ELogic logic;
    bool cmsFree;
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet_i curveSet;
    std::vector<CVCALC_CSetup_i*> setups;
    std::vector<CVCALC_CMeasurement_i*> measurements;
};

// What a curve set shows of its setups and measurements, by identifier.
std::map<long long, std::string> setupTexts(CVCALC_CCVCurveSet_i& set)
{
    std::map<long long, std::string> texts;
    CVCALC_CHistory_i& history = set.GetHistory();
    for (unsigned int i = 0; i < history.GetNumRecords(); ++i)
        if (const CVCALC_CSetup_i* setup = history.GetSetup_i(*history.GetRecord(i)))
            texts[setup->GetID().count()] = setup->toString(10, "Setup");
    return texts;
}

std::map<long long, std::string> measurementTexts(CVCALC_CCVCurveSet_i& set)
{
    std::map<long long, std::string> texts;
    CVCALC_CHistory_i& history = set.GetHistory();
    for (unsigned int i = 0; i < history.GetNumRecords(); ++i)
        if (const CVCALC_CMeasurement_i* m = history.GetMeasurement_i(*history.GetRecord(i)))
            texts[m->GetID().count()] = m->GetMeasurementReport(10) + "\n----\n" + m->toString(10, "Measurement");
    return texts;
}

// A curve set to load into: the inks of the saved one, nothing else.
struct Target {
    Target() : curveSet(handler) {}
    int load(const std::string& file, const std::string& root)
    {
        testing::internal::CaptureStdout();
        const int r = curveSet.LoadFromXmlFile(file, root);
        printed = testing::internal::GetCapturedStdout();
        return r;
    }
    CErrorHandler handler{1};
    CVCALC_CCVCurveSet_i curveSet;
    std::string printed;
};

class BrimtalCurveSetVersions : public ::testing::TestWithParam<ELogic> {};

// Whether two sets of texts are equal; the first difference of each is shown.
testing::AssertionResult sameTexts(const std::map<long long, std::string>& after,
                                   const std::map<long long, std::string>& before)
{
    testing::AssertionResult result = testing::AssertionSuccess();
    bool same = after.size() == before.size();
    std::string shown;
    for (const auto& entry : before) {
        const std::string other = after.count(entry.first) ? after.at(entry.first) : "";
        if (other == entry.second)
            continue;
        same = false;
        size_t at = 0;
        while (at < other.size() && at < entry.second.size() && other[at] == entry.second[at])
            ++at;
        const size_t from = at > 300 ? at - 300 : 0;
        shown += std::to_string(entry.first) + " before: " + entry.second.substr(from, 400) +
                 "\n    after: " + other.substr(from, 400) + "\n";
    }
    return same ? testing::AssertionSuccess() : testing::AssertionFailure() << shown;
}

// The files below folder with their sizes.
std::map<std::string, std::uintmax_t> filesBelow(const std::filesystem::path& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[entry.path().string()] = entry.file_size();
    return files;
}

TEST_P(BrimtalCurveSetVersions, RoundTripValidatesAndKeepsEveryVersion)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    CurveRoot root;
    TestSupport::TempDir charts;
    VersionedCurveSet original(GetParam());
    ASSERT_EQ(original.setups.size(), 5u);
    original.addPressedMeasurement(*press, 3, charts.path());
    ASSERT_EQ(original.measurements.size(), 4u);
    const auto setupsBefore = setupTexts(original.curveSet);
    const auto measurementsBefore = measurementTexts(original.curveSet);
    ASSERT_EQ(measurementsBefore.size(), 4u);
    // Every measurement shows a finished calculation; the pressed one with the options of its
    // record.
    for (const auto& entry : measurementsBefore) {
        EXPECT_FALSE(contains(entry.second, "not finnished")) << entry.first;
        EXPECT_FALSE(contains(entry.second, "not available")) << entry.first;
        EXPECT_TRUE(contains(entry.second, "<h2>Corvane curves</h2>")) << entry.first;
        EXPECT_TRUE(contains(entry.second, "<h2>Measurement Results</h2>")) << entry.first;
    }
    const std::string& pressedBefore = measurementsBefore.at(original.measurementID(3));
    for (const char* part : {"Corvane Curve Fit: Robust", "Corvane Type: Advanced", "Tone Measurements Only.",
                             "Automated or imported measurements", "Reason: printed 3"})
        EXPECT_TRUE(contains(pressedBefore, part)) << part;
    testing::internal::CaptureStdout();
    const int saved = original.curveSet.SaveToXmlFile("first", root.root(), false);
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_EQ(saved, 0) << original.handler.GetEventString() << printed;
    std::string lint;
    EXPECT_TRUE(xmllintValid(root.file("first.corvx"), &lint)) << lint;
    const std::string first = root.text("first");
    EXPECT_EQ(std::count(first.begin(), first.end(), '\x0B'), 0);
    if (GetParam() == eLogic3C_K) {
        EXPECT_TRUE(contains(first, "<toneMeasurementChannelSetup name=\"_ComposedChannel_CMY_\">"));
    }
    EXPECT_TRUE(contains(first, "<toneMeasurementChannelSetup name=\"process|black|black\">"));
    for (const char* part : {"<_LINEAR_/>", "<_USERDEFINED_/>", "<_TARGETPROFILE_/>", "<dgc fileName=\"ISO12647-2_B.dgc\"/>",
                             "<_NPD_K_/>", "<_NPD_CMY_/>", "<_CMSINKROFILE_/>", "<GRAYTARGET_USER/>",
                             "<GRAYTARGET_LINEAR/>", "<GRAYTARGET_GRACOLG7/>", "<GRAYTARGET_USETARGETPROFILE/>",
                             "<GRAYTARGET_FROMPROFILE fileName=\"FOGRA39L_gray.preset\"/>", "type=\"TestChart\"",
                             "type=\"ControlStrip\"", "type=\"FromCGATS\"", "<measurementSample ",
                             "<grayPatch_grayFinderMeasurement ", "<grayPatch_SolidMeasurement ", "<inkOfSolid ",
                             "usesSurfaceScreening=\"true\"", "FMDotPixels=\"3\"", "angle=\"22.5\""})
        EXPECT_TRUE(contains(first, part)) << part;

    Target loaded;
    const int result = loaded.load("first.corvx", root.root());
    EXPECT_EQ(result, 0) << loaded.handler.GetEventString();
    EXPECT_EQ(loaded.curveSet.GetLogic(), GetParam());
    EXPECT_EQ(setupTexts(loaded.curveSet), setupsBefore);
    const auto filesBefore = filesBelow(root.root());
    const auto measurementsAfter = measurementTexts(loaded.curveSet);
    // Measured values are kept as the file stores them, so every measurement, the pressed one
    // too, reports after the load what it reported before the save.
    EXPECT_TRUE(sameTexts(measurementsAfter, measurementsBefore));
    ASSERT_EQ(measurementsAfter.size(), measurementsBefore.size());
    for (const auto& entry : measurementsAfter) {
        EXPECT_FALSE(contains(entry.second, "not finnished")) << entry.first;
        EXPECT_TRUE(contains(entry.second, "<h2>Measurement Results</h2>")) << entry.first;
    }
    const std::string& pressedAfter = measurementsAfter.at(original.measurementID(3));
    for (const char* part : {"Corvane Curve Fit: Robust", "Corvane Type: Advanced", "Reason: printed 3"})
        EXPECT_TRUE(contains(pressedAfter, part)) << part;
    // The recalculation for the reports leaves no event behind and writes no curve file.
    EXPECT_FALSE(loaded.handler.hasEvent()) << loaded.handler.GetEventString();
    EXPECT_EQ(filesBelow(root.root()), filesBefore);

    ASSERT_EQ(loaded.curveSet.SaveToXmlFile("second", root.root(), true), 0) << loaded.handler.GetEventString();
    EXPECT_EQ(withoutModificationDate(root.text("second")), withoutModificationDate(first));
    Target again;
    ASSERT_EQ(again.load("second.corvx", root.root()), 0) << again.handler.GetEventString();
    const auto measurementsAgain = measurementTexts(again.curveSet);
    EXPECT_EQ(setupTexts(again.curveSet), setupsBefore);
    EXPECT_TRUE(sameTexts(measurementsAgain, measurementsBefore));
    EXPECT_FALSE(again.handler.hasEvent()) << again.handler.GetEventString();

}

// The same bytes and the same versions, every tone and gray target kind, under a locale with a
// decimal comma.
TEST_P(BrimtalCurveSetVersions, SameBytesUnderGermanLocale)
{
    const std::unique_ptr<SimulatedPress> press = SimulatedPress::MurrayDaviesPress(0.8);
    ASSERT_TRUE(press);
    CurveRoot root;
    TestSupport::TempDir charts;
    VersionedCurveSet original(GetParam());
    original.addPressedMeasurement(*press, 3, charts.path());
    const auto setupsBefore = setupTexts(original.curveSet);
    const auto measurementsBefore = measurementTexts(original.curveSet);
    ASSERT_EQ(measurementsBefore.size(), 4u);
    testing::internal::CaptureStdout();
    ASSERT_EQ(original.curveSet.SaveToXmlFile("plain", root.root(), true), 0) << original.handler.GetEventString();
    testing::internal::GetCapturedStdout();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    testing::internal::CaptureStdout();
    const int saved = original.curveSet.SaveToXmlFile("german", root.root(), true);
    testing::internal::GetCapturedStdout();
    Target german;
    const int loaded = german.load("german.corvx", root.root());
    const auto setupsAfter = setupTexts(german.curveSet);
    const auto measurementsAfter = measurementTexts(german.curveSet);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(loaded, 0) << german.handler.GetEventString();
    EXPECT_EQ(withoutModificationDate(root.text("german")), withoutModificationDate(root.text("plain")));
    EXPECT_EQ(setupsAfter, setupsBefore);
    EXPECT_TRUE(sameTexts(measurementsAfter, measurementsBefore));
}

// A measurement keeps what it is given as the file stores it: tone values, tints and
// compositions to five decimals, Lab values to one, XYZ to two and densities to four.
TEST(BrimtalCurveSetVersionValues, MeasuredValuesKeptAsStored)
{
    VersionedCurveSet set(eLogicCMYK, true, 1);
    CVCALC_CMeasurement_i m(&set.handler, CVCALC_TimeStamp(set.measurementID(7)), eMeasurementControlStrip,
                            CVCALC_CCorvaneStrategy(set.curveSet.GetCorvaneStrategy()), set.setups[0],
                            CVCALC_CCVCalcOptions());
    const std::string cyan = CVCALC_CInk::CyanInk().GetID();
    ASSERT_EQ(m.SetToneMeasuredPaperAndSolidValue(cyan, 0.0412345678, 1.4567891, 1.4567891, 0.999996), 0);
    ASSERT_EQ(m.SetToneMeasuredValues(cyan, {{0.25, 0.3123456789, 0.0}, {0.5, 0.6000049, 0.0}, {0.75, 0.8, 0.0}}), 0);
    double paper = 0, solid = 0, maximum = 0, maximumTone = 0;
    CVCALC_ToneRecords records;
    ASSERT_EQ(m.GetToneMeasurements(cyan, paper, solid, maximum, maximumTone, records), 0);
    EXPECT_EQ(paper, 0.04123);
    EXPECT_EQ(solid, 1.45679);
    EXPECT_EQ(maximum, 1.45679);
    EXPECT_EQ(maximumTone, 1.0);
    ASSERT_EQ(records.size(), 3u);
    const std::vector<SarnithPoint> points(records.begin(), records.end());
    EXPECT_EQ(points[0].y, 0.31235);
    EXPECT_EQ(points[1].y, 0.6);

    CVCALC_CColorSample sample;
    const double xyz[3] = {12.3456, 13.0049, 14.5};
    const double densities[4] = {0.12345, 0.5, 0.66666, 1.23456};
    sample.setSampleWithNoPaperInfo(CVCALC_CLab(42.36, -0.04, 7.75), xyz, 0, densities, true, 3);
    ASSERT_EQ(m.SetGrayMeasuredValues({0.4999996}, {sample}), 0) << set.handler.GetEventString();
    CVCALC_CColorSample p, s;
    CVCALC_GrayMeasurementMap grays;
    ASSERT_EQ(m.GetGrayMeasurements(p, s, grays), 0);
    ASSERT_EQ(grays.count(0.5), 1u);
    const CVCALC_CColorSample& gray = grays.at(0.5).second;
    EXPECT_EQ(gray.getLab().L, 42.4);
    EXPECT_EQ(gray.getLab().a, -0.0);
    EXPECT_EQ(gray.getLab().b, 7.8);
    EXPECT_EQ(gray.getXYZ()[0], 12.35);
    EXPECT_EQ(gray.getXYZ()[1], 13.0);
    // One density, the filter's, which the file gives as K.
    EXPECT_EQ(gray.getDensity(3), 0.1235);
    EXPECT_EQ(gray.getNumMeasurements(), 1);

    CVCALC_GrayFinderPatches finder;
    for (int i = 0; i < 175; ++i)
        finder.emplace(CVCALC_CColorComposition(std::vector<double>{i / 350.0, 1.0 / 3.0, 0.0}),
                       CVCALC_CLab(50.04 + i, 0.05, -0.06));
    ASSERT_GE(m.setGrayFinderMeasurements(finder), 0);
    const auto& first = *m.GetGraySampleMap().begin();
    EXPECT_EQ(first.first[1], 0.33333);
    EXPECT_EQ(first.second.toString(), "50.0 0.1 -0.1");
    EXPECT_EQ(first.second.L, 50.0);
}

INSTANTIATE_TEST_SUITE_P(Logic, BrimtalCurveSetVersions, ::testing::Values(eLogicCMYK, eLogic3C_K),
                         [](const testing::TestParamInfo<ELogic>& param) {
                             return std::string(param.param == eLogicCMYK ? "CMYK" : "ThreeColorK");
                         });

} // namespace

namespace {

// ---- Reader rules on edited documents ----------------------------------------------------------------

// A saved curve set of logic "CMYK" with two setup versions (the first is the active one) and
// one measurement of each type on the first; cases edit its text and load it again.
class BrimtalCurveSetVersionEdits : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        root = new CurveRoot();
        VersionedCurveSet set(eLogicCMYK, true, 2);
        testing::internal::CaptureStdout();
        const int r = set.curveSet.SaveToXmlFile("base", root->root(), true);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(r, 0) << set.handler.GetEventString();
        base = new std::string(root->text("base"));
        setup0 = set.setupID(0);
        setup1 = set.setupID(1);
    }
    static void TearDownTestSuite()
    {
        delete base;
        delete root;
    }

    // The text with the first "from" at or after the n-th occurrence of "after" replaced.
    static std::string edit(std::string text, const std::string& after, int n, const std::string& from,
                            const std::string& to)
    {
        size_t at = 0;
        for (int i = 0; i <= n; ++i) {
            at = text.find(after, i == 0 ? 0 : at + 1);
            EXPECT_NE(at, std::string::npos) << after;
            if (at == std::string::npos)
                return text;
        }
        const size_t found = text.find(from, at);
        EXPECT_NE(found, std::string::npos) << from;
        if (found != std::string::npos)
            text.replace(found, from.size(), to);
        return text;
    }
    static std::string all(std::string text, const std::string& from, const std::string& to)
    {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
        return text;
    }
    // The document as a file, loaded into a fresh curve set.
    int load(const std::string& text)
    {
        // The curve library validates: every element may hold anything and every attribute is
        // optional text, so that only the readers' own rules are left.
        const size_t doctype = text.find("<!DOCTYPE");
        const size_t prologueEnd = text.find("]>\n") + 3;
        const std::string prologue = text.substr(doctype, prologueEnd - doctype);
        std::set<std::string> elements{"_CURVE_"}, attributes{"grayToneX"};
        const std::regex element("<!ELEMENT\\s+(\\S+)");
        for (std::sregex_iterator it(prologue.begin(), prologue.end(), element), end; it != end; ++it)
            elements.insert((*it)[1]);
        const std::regex attribute("\n\\s+([A-Za-z_]\\w*)\\s+(CDATA|ID|IDREF|\\()");
        for (std::sregex_iterator it(prologue.begin(), prologue.end(), attribute), end; it != end; ++it)
            attributes.insert((*it)[1]);
        std::string relaxed = "<!DOCTYPE colDgc_xml [\n";
        for (const std::string& e : elements) {
            relaxed += "<!ELEMENT " + e + " ANY>\n<!ATTLIST " + e;
            for (const std::string& a : attributes)
                relaxed += " " + a + " CDATA #IMPLIED";
            relaxed += ">\n";
        }
        relaxed += "]>\n";
        TestSupport::writeFile(root->file("edited.corvx"), text.substr(0, doctype) + relaxed + text.substr(prologueEnd));
        loaded = std::make_unique<Target>();
        return loaded->load("edited.corvx", root->root());
    }
    std::string events() const { return loaded->handler.GetEventString(); }
    CVCALC_CSetup_i* setup(long long id)
    {
        CVCALC_CHistory_element_i lookup(loaded->handler);
        lookup.SetSetupID(CVCALC_TimeStamp(id));
        return loaded->curveSet.GetHistory().GetSetup_i(lookup);
    }
    CVCALC_CMeasurement_i* measurement(long long id)
    {
        CVCALC_CHistory_element_i lookup(loaded->handler);
        lookup.SetMeasurementID(CVCALC_TimeStamp(id));
        return loaded->curveSet.GetHistory().GetMeasurement_i(lookup);
    }
    int targetType(long long setupID, const CVCALC_CInk& ink)
    {
        int type = -1;
        std::string name;
        CVCALC_TargetCurveSettings settings;
        setup(setupID)->GetToneSetupChannel_i(ink.GetID())->GetTargetCurve(type, name, settings);
        return type;
    }

    static CurveRoot* root;
    static std::string* base;
    static long long setup0;
    static long long setup1;
    std::unique_ptr<Target> loaded;
};

CurveRoot* BrimtalCurveSetVersionEdits::root = nullptr;
std::string* BrimtalCurveSetVersionEdits::base = nullptr;
long long BrimtalCurveSetVersionEdits::setup0 = 0;
long long BrimtalCurveSetVersionEdits::setup1 = 0;

const CVCALC_CInk& C = CVCALC_CInk::CyanInk();
const CVCALC_CInk& K = CVCALC_CInk::BlackInk();

TEST_F(BrimtalCurveSetVersionEdits, BaseLoadsClean)
{
    EXPECT_EQ(load(*base), 0) << events();
    EXPECT_EQ(loaded->curveSet.GetLogic(), eLogicCMYK);
    EXPECT_EQ(targetType(setup0, K), CVCALC_CTargetCurve::eDGCFile);
}

// Results and texts of documents that break one rule each.
TEST_F(BrimtalCurveSetVersionEdits, FailuresAndWarnings)
{
    const std::string s1 = "<setup description=\"Grüße &lt;1>";
    const std::string dgc = "<dgc fileName=\"ISO12647-2_B.dgc\"/>";
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::string event;
    };
    const std::string missingDgc = edit(*base, "<setup ", 0, dgc, "<dgc fileName=\"gone.dgc\"/>");
    const std::string twoMissing = edit(missingDgc, "<setup ", 0, "<_LINEAR_/>", "<dgc fileName=\"lost.dgc\"/>");
    const std::string otherSetup = edit(*base, s1, 0, "<_NPD_K_/>", "<dgc fileName=\"far.dgc\"/>");
    const Case cases[] = {
        {"CMYK with 3C_K", edit(*base, s1, 0, "logic=\"CMYK\"", "logic=\"3C_K\""), -711,
         "Setup version with inconsistent logic (1,2)"},
        {"setup without identifier", edit(*base, s1, 0, "setupVersion=\"d1700000000002000\"", ""), -516,
         "required attribute 'setupVersion' not available"},
        {"setup identifier -1", edit(*base, s1, 0, "setupVersion=\"d1700000000002000\"", "setupVersion=\"d-1\""),
         -506, "Setup ID not valid"},
        {"metric", edit(*base, "<setup ", 0, "name=\"pDotArea\"", "name=\"DotArea\""), -605, "Invalid metric DotArea"},
        {"refCurve without kind", edit(*base, "<setup ", 0, "<_LINEAR_/>", ""), -519, "No childe nodes"},
        {"refCurve kind", edit(*base, "<setup ", 0, "<_LINEAR_/>", "<_CURVE_/>"), -1, "Invalid node type in refCurve"},
        {"gray type name", edit(*base, "<setup ", 0, "name=\"Lab\"", "name=\"LCh\""), -516,
         "Measurement type name (LCh) must be Lab, XYZ or Density"},
        {"missing dgc", missingDgc, 1,
         "The tone target curve gone.dgc for ink(s) " + K.GetID() +
             " that specifies the desired values for tone measurements could not be found."},
        {"two missing dgc: the last one", twoMissing, 1, "The tone target curve gone.dgc for ink(s) "},
        {"missing dgc of a setup that is not active", otherSetup, 101, "For setup version/date "},
        {"the lower number survives", edit(missingDgc, s1, 0, "<_NPD_K_/>", "<dgc fileName=\"far.dgc\"/>"), 1,
         "gone.dgc"},
        {"profile not loaded, not used", edit(edit(*base, "<setup ", 0, "targetProfile=\"FOGRA39L.txt\"",
                                                   "targetProfile=\"Nowhere\""),
                                              "<setup ", 0, "<_TARGETPROFILE_/>", "<_LINEAR_/>"),
         3, "The desired printing condition 'Nowhere' could not be loaded."},
        {"profile not loaded but used", edit(*base, "<setup ", 0, "targetProfile=\"FOGRA39L.txt\"",
                                             "targetProfile=\"Nowhere\""),
         1, "The tone target curve Nowhere for ink(s) "},
        {"missing preset", edit(*base, "<setup ", 0, "<GRAYTARGET_USER/>",
                                "<GRAYTARGET_FROMPROFILE fileName=\"gone.preset\"/>"),
         2, "The gray target file gone.preset that specifies the desired values"},
        {"measurement setup d42", edit(*base, "<measurement ", 0, "setupVersion=\"d1700000000001000\"",
                                       "setupVersion=\"d42\""),
         -703, "Connected Setup ID (42) not found in setup list"},
        {"measurement identifier dx", edit(*base, "<measurement ", 0, "measVersion=\"d1700000000100000\"",
                                           "measVersion=\"dx\""),
         -516, "'measVersion'"},
        {"measurement type", edit(*base, "<measurement ", 0, "type=\"TestChart\"", "type=\"testchart\""), -702,
         "Invalid measurement type testchart"},
        {"control-strip patch in a test chart", edit(*base, "<measurement ", 0, "<tonePatch_testChartMeasurement ",
                                                     "<tonePatch_controlStripMeasurement actualValue=\"0.3\" "),
         -705, "Measurement type node (tonePatch_controlStripMeasurement) does not correspond with measurement "
               "attribute"},
        {"gray tone missing", edit(*base, "<measurement ", 0, "<grayPatch_testChartMeasurement grayTone=",
                                   "<grayPatch_testChartMeasurement grayToneX="),
         -516, "required attribute 'grayTone' not available"},
        // Tones are fractions from 0 to 1; an absent maximum tone is stored as -1.
        {"setup tone beyond 1",
         edit(*base, "<setup ", 0, "targetDotArea=\"", "targetDotArea=\"5000000\" grayToneX=\""), -516,
         "attribute 'targetDotArea' of element 'tonePatch' holds the tone 5e+06 outside 0 to 1"},
        {"measured tone below 0",
         edit(*base, "<measurement ", 0, "targetDotArea=\"", "targetDotArea=\"-0.5\" grayToneX=\""), -516,
         "attribute 'targetDotArea' of element 'tonePatch_testChartMeasurement' holds the tone -0.5 outside 0 "
         "to 1"},
        {"maximum tone -7", edit(*base, "<measurement ", 0, "maxtone=\"1.00000\"", "maxtone=\"-7\""), -516,
         "attribute 'maxtone' of element 'measuredPaperSolid' holds the tone -7 outside 0 to 1"},
        {"maximum tone absent (-1)",
         edit(*base, "<measurement ", 0, "maxtone=\"1.00000\"", "maxtone=\"-1.00000\""), 0, ""},
        {"unknown channel", edit(*base, "<measurement ", 0, "<toneMeasurementChannel name=\"process|cyan|cyan\"",
                                 "<toneMeasurementChannel name=\"process|teal|teal\""),
         -1, "Error in inoutMeasurement.SetToneMeasuredPaperAndSolidValue()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.text), c.result) << events();
        EXPECT_TRUE(contains(events(), c.event)) << events();
    }
    // Of two missing tone targets only the warning of the later channel is left.
    load(twoMissing);
    EXPECT_FALSE(contains(events(), "lost.dgc")) << events();
    EXPECT_EQ(targetType(setup0, C), CVCALC_CTargetCurve::eUserDefined);
}

// Every number the curve set gives (its strategy, setups and measurements) passes the check of
// the setter that takes it: a text that is not one finite number (a Lab, XYZ or composition text:
// not blank-separated such numbers), or a number out of the range its setter takes or would leave
// out in silence, refuses the load with -516 naming the attribute and the text; an empty minimum
// reads 0, a Lab text's missing numbers read 0, and what no setter checks (a measured paper or
// solid) is kept.
TEST_F(BrimtalCurveSetVersionEdits, NumbersOfTheCurveSetTable)
{
    const std::string curve = "<CVCurve maximum=\"0.9700000\" midpoint=\"50\" minimum=\"0.0300000\" series=\"D\"/>";
    ASSERT_TRUE(contains(*base, curve)) << base->substr(base->find("<strategy "), 3000);
    const auto strategyCurve = [&](const std::string& attributes) {
        return edit(*base, "<strategy", 0, curve, "<CVCurve series=\"D\" " + attributes + "/>");
    };
    // The first test-chart measurement and the measurement imported from CGATS files.
    const auto measured = [&](const std::string& from, const std::string& to) {
        return edit(*base, "<measurement ", 0, from, to);
    };
    const auto imported = [&](const std::string& from, const std::string& to) {
        return edit(*base, "type=\"FromCGATS\"", 0, from, to);
    };
    struct Case {
        const char* name;
        std::string text;
        int result;
        std::vector<std::string> events; // in this order
    } cases[] = {
        {"minimum with a decimal comma", strategyCurve("midpoint=\"50\" minimum=\"0,05\" maximum=\"0.97\""), -516,
         {"'minimum'", "0,05"}},
        {"minimum with junk", strategyCurve("midpoint=\"50\" minimum=\"0.05abc\" maximum=\"0.97\""), -516,
         {"'minimum'", "0.05abc"}},
        {"minimum NaN", strategyCurve("midpoint=\"50\" minimum=\"NaN\" maximum=\"0.97\""), -516, {"'minimum'", "NaN"}},
        {"maximum infinite", strategyCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"inf\""), -516,
         {"'maximum'", "inf"}},
        {"maximum 1e400", strategyCurve("midpoint=\"50\" minimum=\"0.03\" maximum=\"1e400\""), -516,
         {"'maximum'", "1e400"}},
        {"midpoint with a fraction", strategyCurve("midpoint=\"50.5\" minimum=\"0.03\" maximum=\"0.97\""), -516,
         {"'midpoint'", "50.5"}},
        {"midpoint out of its range", strategyCurve("midpoint=\"99\" minimum=\"0.03\" maximum=\"0.97\""), -704,
         {"holds midpoint 99, outside 20 to 70", "Corvane Maximum 97.0% out of range",
          "attribute 'midpoint' holds 99, outside 20 to 70", "Corvane Maximum 97.0% out of range"}},
        {"empty minimum reads 0", strategyCurve("midpoint=\"50\" minimum=\"\" maximum=\"0.97\""), 0, {}},
        {"solid below its range", edit(*base, "<setup ", 0, "solid=\"", "solid=\"-3\" grayToneX=\""), -516,
         {"attribute 'solid' of element 'desiredPaperSolid' holds -3"}},
        {"paper NaN", edit(*base, "<setup ", 0, "paper=\"", "paper=\"NaN\" grayToneX=\""), -516,
         {"'paper'", "NaN"}},
        {"paper with a decimal comma", edit(*base, "<setup ", 0, "paper=\"", "paper=\"0,1\" grayToneX=\""), -516,
         {"'paper'", "0,1"}},
        {"byte-order mark", "\xEF\xBB\xBF" + *base, 0, {}},
        // Measurements.
        {"measured paper with a decimal comma", measured("paper=\"0.00000\"", "paper=\"0,00000\""), -516,
         {"'paper'", "0,00000"}},
        {"measured solid NaN", measured("solid=\"1.00000\"", "solid=\"NaN\""), -516, {"'solid'", "NaN"}},
        {"maximum value with junk", measured("maxvalue=\"1.00000\"", "maxvalue=\"1.00000x\""), -516,
         {"'maxvalue'", "1.00000x"}},
        {"measured solid -3, which no setter checks", measured("solid=\"1.00000\"", "solid=\"-3\""), 0, {}},
        {"measured dot area 1e400", measured("searchedDotArea=\"0.32988\"", "searchedDotArea=\"1e400\""), -516,
         {"'searchedDotArea'", "1e400"}},
        {"measured dot area above its range", measured("searchedDotArea=\"0.32988\"", "searchedDotArea=\"7\""),
         -516,
         {"attribute 'searchedDotArea' of element 'tonePatch_testChartMeasurement' holds 7, outside the values the "
          "channel takes (above -1, at most 1)"}},
        {"imported value above its range", imported("actualValue=\"0.32988\"", "actualValue=\"7\""), -516,
         {"attribute 'actualValue' of element 'tonePatch_controlStripMeasurement' holds 7, outside the values"}},
        {"imported value marked unknown", imported("actualValue=\"0.32988\"", "actualValue=\"-1\""), -516,
         {"'actualValue'", "holds -1, outside"}},
        {"imported patch of the solid", imported("targetDotArea=\"0.25000\"", "targetDotArea=\"1\""), -516,
         {"attribute 'targetDotArea' of element 'tonePatch_controlStripMeasurement' holds the tone 1, which no "
          "measured patch has"}},
        {"Lab with a decimal comma", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94,0 0.4 -2.5\""), -516,
         {"attribute 'Lab' holds no valid number ('94,0 0.4 -2.5')"}},
        {"Lab with junk", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94.0 0.4 -2.5 x\""), -516, {"'Lab'"}},
        {"Lab with four numbers", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94.0 0.4 -2.5 1\""), -516, {"'Lab'"}},
        {"Lab NaN", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"nan 0.4 -2.5\""), -516, {"'Lab'", "nan"}},
        {"Lab -inf", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94.0 -inf -2.5\""), -516, {"'Lab'", "-inf"}},
        {"Lab of two numbers, b read 0", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94.0 0.4\""), 0, {}},
        {"empty Lab reads 0", measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"\""), 0, {}},
        {"XYZ of two numbers", measured("XYZ=\"82.43 85.27 73.19\"", "XYZ=\"82.43 85.27\""), -516,
         {"invalid XYZ value 82.43 85.27"}},
        {"XYZ 1e400", measured("XYZ=\"82.43 85.27 73.19\"", "XYZ=\"82.43 1e400 73.19\""), -516,
         {"invalid XYZ value 82.43 1e400 73.19"}},
        {"density with a decimal comma", measured("Density=\"-1.0000\"", "Density=\"0,5\""), -516,
         {"'Density'", "0,5"}},
        {"sample composition with a decimal comma",
         measured("sampleComposition=\"0.50000 0.30000 0.30000 \"", "sampleComposition=\"0,5 0.3 0.3\""), -516,
         {"attribute 'sampleComposition' holds no valid number ('0,5 0.3 0.3')"}},
        {"searched composition with junk",
         measured("searchedGrayComposition=\"0.50000 0.40500 0.39500 \"",
                  "searchedGrayComposition=\"0.5 0.405 0.395abc\""),
         -516, {"'searchedGrayComposition'", "0.395abc"}},
        {"gray finder Lab infinite", imported("sampleLab=\"90.0 -5.1 -6.0\"", "sampleLab=\"90.0 inf -6.0\""),
         -516, {"'sampleLab'", "90.0 inf -6.0"}},
        {"gray finder composition NaN",
         imported("sampleComposition=\"0.00000 0.00000 0.00000 \"", "sampleComposition=\"NaN 0 0\""), -516,
         {"'sampleComposition'", "NaN 0 0"}},
        {"setup gray composition with a decimal comma",
         edit(*base, "<setup ", 0, "grayComposition=\"0.25000 0.19000 0.19000 \"",
              "grayComposition=\"0,25 0.19 0.19\""),
         -516, {"'grayComposition'", "0,25 0.19 0.19"}},
        {"setup profile composition of eleven numbers",
         edit(*base, "<setup ", 0, "composition=\"1.00000 1.00000 1.00000 \"",
              "composition=\"1 1 1 0 0 0 0 0 0 0 0\""),
         -516, {"'composition'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.text), c.result) << events();
        size_t at = 0;
        for (const std::string& event : c.events) {
            at = events().find(event, at);
            EXPECT_NE(at, std::string::npos) << event << "\n" << events();
        }
    }
    load(strategyCurve("midpoint=\"50\" minimum=\"\" maximum=\"0.97\""));
    const CVCALC_CCorvaneStrategy strategy = loaded->curveSet.GetCurveSetCVStrategy();
    const CVCALC_CCorvaneCurve& read = strategy.GetCorvaneCurve(C);
    EXPECT_EQ(read.GetCVMinimum(), 0.0);
    EXPECT_NEAR(read.GetCVMaximum(), 0.97, 1e-7);

    // What is kept and what reads 0.
    const long long testChart = 1700000000100000;
    ASSERT_EQ(load(measured("solid=\"1.00000\"", "solid=\"-3\"")), 0) << events();
    double paper = 0, solid = 0, maximum = 0, maximumTone = 0;
    CVCALC_ToneRecords records;
    ASSERT_EQ(measurement(testChart)->GetToneMeasurements(C.GetID(), paper, solid, maximum, maximumTone, records), 0);
    EXPECT_EQ(solid, -3.0);
    ASSERT_EQ(load(measured("Lab=\"94.0 0.4 -2.5\"", "Lab=\"94.0 0.4\"")), 0) << events();
    CVCALC_CColorSample measuredPaper, measuredSolid;
    ASSERT_EQ(measurement(testChart)->GetMeasuredPaperSolid(measuredPaper, measuredSolid), 0);
    EXPECT_EQ(measuredPaper.getLab().L, 94.0);
    EXPECT_EQ(measuredPaper.getLab().a, 0.4);
    EXPECT_EQ(measuredPaper.getLab().b, 0.0);
}

} // namespace

namespace {

std::vector<std::string> channelBlocks(const std::string& setupText)
{
    std::vector<std::string> blocks;
    const std::string open = "<toneMeasurementChannelSetup ";
    const std::string close = "</toneMeasurementChannelSetup>";
    for (size_t at = setupText.find(open); at != std::string::npos; at = setupText.find(open, at + 1))
        blocks.push_back(setupText.substr(at, setupText.find(close, at) + close.size() - at));
    return blocks;
}

// What is read where the document leaves parts out or holds other texts.
TEST_F(BrimtalCurveSetVersionEdits, ValuesRead)
{
    const std::string s1 = "<setup description=\"Grüße &lt;1>";
    {
        SCOPED_TRACE("defaults of the optional parts");
        std::string text = edit(*base, s1, 0, "description=\"Grüße &lt;1> &amp; more\" ", "");
        text = edit(text, s1.substr(0, 7), 1, "user=\"user 1\"", "");
        text = std::regex_replace(text, std::regex("<screenInfo [^>]*/>"), "");
        text = std::regex_replace(text, std::regex("<refCurve [^>]*>"), "<refCurve>");
        text = all(text, " paperType=\"PT1\"", "");
        text = all(text, " printingStandard=\"ISO 12647-2\"", "");
        text = std::regex_replace(text, std::regex(" XYZ=\"[^\"]*\""), "");
        text = std::regex_replace(text, std::regex("<desiredPaperLAB Density=\"[^\"]*\""), "<desiredPaperLAB");
        ASSERT_GE(load(text), 0) << events();
        std::string user = "x", info = "y";
        setup(setup1)->GetUserInfo(user, info);
        EXPECT_EQ(user, "");
        EXPECT_EQ(info, "");
        for (const std::string& id : setup(setup0)->GetToneSetupChannelIDs()) {
            const CVCALC_CToneSetupChannel_i& channel = *setup(setup0)->GetToneSetupChannel_i(id);
            EXPECT_TRUE(channel.GetScreenInfo() == CVCALC_CScreenInfo()) << id;
        }
        std::vector<CVCALC_CInk> inks;
        int kind = -1;
        std::string source, condition, standard, paper;
        setup(setup0)->GetGraySetup_i().GetGrayTargetInfo(inks, kind, source, condition, standard, paper);
        EXPECT_EQ(standard, "");
        EXPECT_EQ(paper, "");
    }
    {
        SCOPED_TRACE("other case of the logic");
        EXPECT_GE(load(all(*base, "logic=\"CMYK\"", "logic=\"cmyk\"")), 0) << events();
        EXPECT_EQ(loaded->curveSet.GetLogic(), eLogicNone);
    }
    {
        SCOPED_TRACE("print profile targets without a print profile");
        std::string text = edit(*base, "<setup ", 0, " targetProfile=\"FOGRA39L.txt\"", "");
        text = edit(text, "<setup ", 0, "<GRAYTARGET_USER/>", "<GRAYTARGET_USETARGETPROFILE/>");
        ASSERT_GE(load(text), 0) << events();
        EXPECT_EQ(targetType(setup0, CVCALC_CInk::YellowInk()), CVCALC_CTargetCurve::eUserDefined);
        EXPECT_EQ(setup(setup0)->GetGraySetup_i().GetGrayTargetType(), CVCALC_CGrayTarget_i::kGray_User);
    }
    {
        SCOPED_TRACE("screen texts");
        const std::string text = std::regex_replace(
            std::regex_replace(*base, std::regex("usesSurfaceScreening=\"true\""), "usesSurfaceScreening=\"True\""),
            std::regex("FMDotPixels=\"3\""), "FMDotPixels=\"3.7\"");
        ASSERT_GE(load(text), 0) << events();
        const CVCALC_CScreenInfo& screen =
            setup(setup0)->GetToneSetupChannel_i(CVCALC_CInk::MagentaInk().GetID())->GetScreenInfo();
        EXPECT_EQ(screen.screenName, "Round 0");
        EXPECT_FALSE(screen.usesSurfaceScreening);
        EXPECT_EQ(screen.FMDotPixels, 3);
        EXPECT_EQ(screen.angle, 22.5);
    }
    {
        SCOPED_TRACE("fallback targets");
        ASSERT_EQ(load(*base), 0);
        std::vector<CVCALC_TonePatch> stored;
        setup(setup0)->GetToneSetupChannel_i(K.GetID())->GetToneDesiredValues(eMeasurementTestChart, 0.0, 1.0, stored);
        ASSERT_EQ(stored.size(), 3u);
        std::string text = edit(*base, "<setup ", 0, "<dgc fileName=\"ISO12647-2_B.dgc\"/>", "<dgc fileName=\"gone.dgc\"/>");
        text = edit(text, s1, 0, "<GRAYTARGET_LINEAR/>", "<GRAYTARGET_FROMPROFILE fileName=\"gone.preset\"/>");
        EXPECT_EQ(load(text), 1) << events();
        EXPECT_EQ(targetType(setup0, K), CVCALC_CTargetCurve::eUserDefined);
        EXPECT_EQ(setup(setup1)->GetGraySetup_i().GetGrayTargetType(), CVCALC_CGrayTarget_i::kGray_User);
        // The desired values of the patches are kept as the user's points.
        std::vector<CVCALC_TonePatch> values;
        setup(setup0)->GetToneSetupChannel_i(K.GetID())->GetToneDesiredValues(eMeasurementTestChart, 0.0, 1.0, values);
        ASSERT_EQ(values.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(values[i].y, std::round(stored[i].y * 1e5) / 1e5, 1e-9) << i;
    }
    {
        SCOPED_TRACE("channel elements in reverse order");
        const size_t from = base->find("<setup ");
        const size_t to = base->find("<grayBalanceSetup>", from);
        std::vector<std::string> blocks = channelBlocks(base->substr(from, to - from));
        ASSERT_EQ(blocks.size(), 4u);
        std::string text = *base;
        const size_t first = text.find(blocks.front(), from);
        const size_t end = text.find(blocks.back(), from) + blocks.back().size();
        std::string reversed;
        for (auto it = blocks.rbegin(); it != blocks.rend(); ++it)
            reversed += *it + "\n    ";
        text.replace(first, end - first, reversed);
        ASSERT_EQ(load(text), 0) << events();
        const int expected[] = {CVCALC_CTargetCurve::eLinear, CVCALC_CTargetCurve::eUserDefined,
                                CVCALC_CTargetCurve::eTargetProfile, CVCALC_CTargetCurve::eDGCFile};
        int i = 0;
        for (const CVCALC_CInk& ink : processInks())
            EXPECT_EQ(targetType(setup0, ink), expected[i++]) << ink.GetID();
        EXPECT_EQ(setup(setup0)->GetToneSetupChannel_i(CVCALC_CInk::MagentaInk().GetID())->GetScreenInfo().screenName,
                  "Round 0");
        EXPECT_EQ(setup(setup0)->GetToneSetupChannel_i(C.GetID())->GetScreenInfo().screenName, "");
    }
    const long long test = kBaseID + 100000;
    {
        SCOPED_TRACE("measurement without maximum, with a searched composition that is no number");
        // Both missing reach the channel as -1, which then takes them from its values.
        std::string text = edit(*base, "<measurement ", 0, " maxtone=\"1.00000\" maxvalue=\"1.00000\"", "");
        text = std::regex_replace(text, std::regex("searchedGrayCompositionFromSamples=\"[^\"]*\""),
                                  "searchedGrayCompositionFromSamples=\"what?\"");
        ASSERT_EQ(load(text), 0) << events();
        double paper = 0, solid = 0, maximum = 0, maximumTone = 0;
        CVCALC_ToneRecords records;
        ASSERT_EQ(measurement(test)->GetToneMeasurements(C.GetID(), paper, solid, maximum, maximumTone, records), 0);
        EXPECT_EQ(records.size(), 3u);
    }
    {
        SCOPED_TRACE("negative and repeated measurement identifiers");
        std::string text = edit(*base, "<measurement ", 1, "measVersion=\"d1700000000101000\"", "measVersion=\"d-5\"");
        text = edit(text, "<measurement ", 2, "measVersion=\"d1700000000102000\"", "measVersion=\"d1700000000100000\"");
        // The history's record of the changed measurement no longer resolves: records are kept
        // as read, the objects are what the measurement elements give.
        load(text);
        EXPECT_EQ(measurement(-5), nullptr);
        ASSERT_NE(measurement(test), nullptr);
        EXPECT_EQ(measurement(test)->GetMeasurementType(), eMeasurementFromCGATS);
    }
}

// The writer's side: what is left out, and measurements that cannot be written.
TEST(BrimtalCurveSetVersionSave, IncompleteMeasurements)
{
    CurveRoot root;
    VersionedCurveSet set(eLogicCMYK, true, 1);
    CVCALC_CMeasurement_i& chart = *set.measurements[0];
    // An incomplete channel is left out and stays incomplete after the load.
    ASSERT_NE(chart.SetToneMeasuredValues(C.GetID(), {{0.25, 0.3}}), 0);
    set.handler.ClearEvent();
    ASSERT_FALSE(chart.HasToneChannelMeasurement(C.GetID()));
    // A gray measurement that is not complete keeps only paper and solid.
    CVCALC_CMeasurement_i& strip = *set.measurements[1];
    strip.GetGrayMeasurement().Reset();
    strip.SetGrayMeasuredPaperAndSolidValue(lab(94.0, 0.4, -2.5), lab(23.0, 0.8, 0.4));
    set.handler.ClearEvent();
    ASSERT_FALSE(strip.IsGrayMeasurementComplete());
    testing::internal::CaptureStdout();
    const int saved = set.curveSet.SaveToXmlFile("partial", root.root(), true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(saved, 0) << set.handler.GetEventString();
    std::string lint;
    EXPECT_TRUE(xmllintValid(root.file("partial.corvx"), &lint)) << lint;
    const std::string text = root.text("partial");
    const size_t chartAt = text.find("<measurement ");
    const size_t stripAt = text.find("<measurement ", chartAt + 1);
    const std::string chartText = text.substr(chartAt, stripAt - chartAt);
    EXPECT_FALSE(contains(chartText, "<toneMeasurementChannel name=\"process|cyan|cyan\">"));
    EXPECT_TRUE(contains(chartText, "<toneMeasurementChannel name=\"process|magenta|magenta\">"));
    const std::string stripText = text.substr(stripAt, text.find("</measurement>", stripAt) - stripAt);
    const std::string grayText = stripText.substr(stripText.find("<grayBalance>"),
                                                  stripText.find("</grayBalance>") - stripText.find("<grayBalance>"));
    EXPECT_TRUE(std::regex_search(grayText, std::regex("^<grayBalance>\\s*<paperLab [^>]*/>\\s*<solidLab [^>]*/>\\s*$")))
        << grayText;
    Target loaded;
    ASSERT_EQ(loaded.load("partial.corvx", root.root()), 0) << loaded.handler.GetEventString();
    CVCALC_CHistory_element_i lookup(loaded.handler);
    lookup.SetMeasurementID(chart.GetID());
    const CVCALC_CMeasurement_i* back = loaded.curveSet.GetHistory().GetMeasurement_i(lookup);
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->HasToneChannelMeasurement(C.GetID()));
    EXPECT_TRUE(back->HasToneChannelMeasurement(K.GetID()));

    // Without any complete channel the measurement cannot be stored: the save fails, the file
    // that was there stays as it was.
    for (const std::string& id : set.setups[0]->GetToneSetupChannelIDs())
        chart.SetToneMeasuredValues(id, {{0.25, 0.3}});
    set.handler.ClearEvent();
    set.curveSet.SetDirty(true);
    testing::internal::CaptureStdout();
    const int failed = set.curveSet.SaveToXmlFile("partial", root.root(), false);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(failed, 0);
    EXPECT_TRUE(contains(set.handler.GetEventString(),
                         "Measurement d1700000000100000 has no complete tone channel and cannot be stored"))
        << set.handler.GetEventString();
    EXPECT_TRUE(set.curveSet.IsDirty());
    EXPECT_EQ(root.text("partial"), text);
}

TEST(BrimtalCurveSetVersionSave, MeasurementWithoutItsSetup)
{
    CurveRoot root;
    VersionedCurveSet set(eLogicCMYK, true, 1);
    // A measurement without a setup, and one whose setup is not in the history.
    const struct {
        CVCALC_CSetup_i* setup;
        const char* event;
    } cases[] = {{nullptr, "No setup"}, {nullptr, "which is not stored"}};
    std::unique_ptr<CVCALC_CSetup_i> stray = std::make_unique<CVCALC_CSetup_i>(&set.handler, eLogicCMYK, 77, cmy());
    stray->CreateDefaultSetup(eLogicCMYK, processInks(), nullptr);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].event);
        VersionedCurveSet one(eLogicCMYK, true, 1);
        auto m = std::make_unique<CVCALC_CMeasurement_i>(&one.handler, CVCALC_TimeStamp(kBaseID + 999), eMeasurementControlStrip,
                                                         CVCALC_CCorvaneStrategy(one.curveSet.GetCorvaneStrategy()),
                                                         i == 0 ? nullptr : stray.get(), CVCALC_CCVCalcOptions());
        const CVCALC_TimeStamp id = m->GetID();
        ASSERT_EQ(one.curveSet.GetHistory().AddMeasurement(m.release()), 0);
        CVCALC_CHistory_element_i r = one.record(kBaseID + 998, CVCALC_CHistory_element_i::eMeasurement);
        r.SetSetupID(CVCALC_TimeStamp(one.setupID(0)));
        r.SetMeasurementID(id);
        ASSERT_EQ(one.curveSet.GetHistory().AddRecord(r), 0);
        testing::internal::CaptureStdout();
        const int saved = one.curveSet.SaveToXmlFile("stray", root.root(), true);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(saved, -410) << one.handler.GetEventString();
        EXPECT_TRUE(contains(one.handler.GetEventString(), cases[i].event)) << one.handler.GetEventString();
        EXPECT_FALSE(std::filesystem::exists(root.file("stray.corvx")));
    }
}

} // namespace

namespace {

// Several records naming one setup or one measurement: each block is written once, as the
// document type's unique identifiers require.
TEST(BrimtalCurveSetVersionSave, EachBlockOnce)
{
    CurveRoot root;
    VersionedCurveSet set(eLogicCMYK, true, 1);
    CVCALC_CHistory_element_i again = set.record(kBaseID + 5, CVCALC_CHistory_element_i::eSetup);
    again.SetSetupID(CVCALC_TimeStamp(set.setupID(0)));
    ASSERT_EQ(set.curveSet.GetHistory().AddRecord(again), 0);
    CVCALC_CHistory_element_i measured = set.record(kBaseID + 6, CVCALC_CHistory_element_i::eMeasurement);
    measured.SetSetupID(CVCALC_TimeStamp(set.setupID(0)));
    measured.SetMeasurementID(set.measurements[0]->GetID());
    ASSERT_EQ(set.curveSet.GetHistory().AddRecord(measured), 0);
    testing::internal::CaptureStdout();
    const int saved = set.curveSet.SaveToXmlFile("once", root.root(), true);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(saved, 0) << set.handler.GetEventString();
    std::string lint;
    EXPECT_TRUE(xmllintValid(root.file("once.corvx"), &lint)) << lint;
    const std::string text = root.text("once");
    EXPECT_EQ(std::regex_search(text, std::regex("<setup [^\\n]*setupVersion=\"d1700000000001000\"")), true);
    size_t setups = 0, measurements = 0;
    for (size_t at = text.find("<setup "); at != std::string::npos; at = text.find("<setup ", at + 1))
        ++setups;
    for (size_t at = text.find("<measurement "); at != std::string::npos; at = text.find("<measurement ", at + 1))
        ++measurements;
    EXPECT_EQ(setups, 1u);
    EXPECT_EQ(measurements, 3u);
}

// A spot ink whose book name holds a vertical bar: its channel identifier is written unchanged,
// with the vertical tabs that XML cannot hold, so the save is refused and writes no file.
TEST(BrimtalCurveSetVersionSave, ChannelNameWithAVerticalBar)
{
    CurveRoot root;
    VersionedCurveSet set(eLogicCMYK, true, 1);
    CVCALC_CSetup_i& setup = *set.setups[0];
    const CVCALC_CInk barred("Book|A", "Red 1", "Red 1");
    ASSERT_EQ(setup.AddToneSetupChannel(barred), 0) << set.handler.GetEventString();
    setup.GetToneSetupChannel_i(barred.GetID())->SetPaperAndSolidValues(0.0, 1.0);
    set.handler.ClearEvent();
    testing::internal::CaptureStdout();
    const int saved = set.curveSet.SaveToXmlFile("bar", root.root(), true);
    testing::internal::GetCapturedStdout();
    EXPECT_LT(saved, 0);
    EXPECT_TRUE(contains(set.handler.GetEventString(), "invalid or illegal XML character"))
        << set.handler.GetEventString();
    EXPECT_FALSE(std::filesystem::exists(root.file("bar.corvx")));
    EXPECT_TRUE(set.curveSet.IsDirty());
}

} // namespace

// Every curve-set load reopens the colour-management library. A curve set made before, whose
// print profile is a process, still samples it: saving it under the German locale after two
// loads gives the bytes of the first save, and its setups read as before.
TEST(BrimtalCurveSetVersionLocale, SaveAfterOtherLoadsUnderGermanLocale)
{
    CurveRoot root;
    VersionedCurveSet original(eLogicCMYK);
    const auto setupsBefore = setupTexts(original.curveSet);
    testing::internal::CaptureStdout();
    ASSERT_EQ(original.curveSet.SaveToXmlFile("plain", root.root(), true), 0) << original.handler.GetEventString();
    testing::internal::GetCapturedStdout();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    Target first;
    const int loadedFirst = first.load("plain.corvx", root.root());
    Target second;
    const int loadedSecond = second.load("plain.corvx", root.root());
    testing::internal::CaptureStdout();
    const int saved = original.curveSet.SaveToXmlFile("german", root.root(), true);
    testing::internal::GetCapturedStdout();
    const auto setupsAfter = setupTexts(original.curveSet);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(loadedFirst, 0) << first.handler.GetEventString();
    EXPECT_EQ(loadedSecond, 0) << second.handler.GetEventString();
    EXPECT_EQ(saved, 0) << original.handler.GetEventString();
    EXPECT_EQ(withoutModificationDate(root.text("german")), withoutModificationDate(root.text("plain")));
    EXPECT_EQ(setupsAfter, setupsBefore);
}

// The ink-profile tone target and the ink database samples it is built from do not depend on
// the process locale, also when the library is reopened (and its data read again) under it.
TEST(BrimtalCurveSetVersionLocale, InkProfileTargetUnderGermanLocale)
{
    const auto values = [] {
        std::string out;
        CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
        wrapper->GetCMSLib(true);
        for (double tint : {0.0, 0.3, 0.5, 1.0}) {
            CVCALC_CColorSample s;
            CErrorHandler h;
            const int r = wrapper->GetCMSSpotColorSample(CVCALC_CInk::MagentaInk(), tint, s, &h);
            out += NumberText::format("%d %.12g %.12g %.12g %.12g\n", r, s.getLab().L, s.getLab().a, s.getLab().b,
                                      s.getXYZ()[1]);
        }
        CErrorHandler handler{1};
        CVCALC_CSetup_i setup(&handler, eLogicCMYK, kBaseID, cmy());
        setup.CreateDefaultSetup(eLogicCMYK, processInks(), nullptr);
        for (const std::string& id : setup.GetToneSetupChannelIDs()) {
            CVCALC_CToneSetupChannel_i& channel = *setup.GetToneSetupChannel_i(id);
            channel.SetPaperAndSolidValues(0.0, 1.0);
            channel.SetMetric(eMetricRelativeDeltaE);
            EXPECT_GE(channel.SetTargetCurve(6, "", CVCALC_TargetCurveSettings(), &setup.GetTargetProfile()), 0)
                << handler.GetEventString();
            for (int k = 0; k <= 10; ++k) {
                double d = -9.0;
                EXPECT_EQ(channel.GetToneDesiredValue(k / 10.0, 0.0, 1.0, d), 0);
                out += NumberText::format("%s %d %.12g\n", id.c_str(), k, d);
            }
        }
        return out + setup.toString(10, "Setup");
    };
    const std::string plain = values();
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    const std::string german = values();
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(german, plain);
}
