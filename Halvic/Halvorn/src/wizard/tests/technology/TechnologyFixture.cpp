#include "TechnologyFixture.h"

#include "MinDotChart.h"

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Localization.h>

#include <Quarnibel/HVNScreenSelector.h>
#include <Zentrofar/ScreenServerProxy.h>

#include <TestSupport/Files.h>
#include <TestSupport/WhenShown.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>

#include <sstream>
#include <tuple>

using namespace Halvic;

namespace HalvornTest {

namespace {

TestSupport::TempDir* chartDir = nullptr;
std::string* chart = nullptr;

std::string populationText(double population)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << population;
    return out.str();
}

}  // namespace

QString tr(const char* key) { return QString::fromStdString(translateKey(key)); }

void TechnologyTest::SetUpTestSuite()
{
    chartDir = new TestSupport::TempDir;
    chart = new std::string((chartDir->path() / "mindot.it8").string());
    TestSupport::writeFile(chartDir->path() / "mindot.it8",
                           MinDotChart::write(MinDotChart::fullChartSamples(), MinDotChart::fullChartOptions()));
}

void TechnologyTest::TearDownTestSuite()
{
    delete chart;
    delete chartDir;
    chart = nullptr;
    chartDir = nullptr;
}

const std::string& TechnologyTest::chartPath() { return *chart; }

std::shared_ptr<HVN_MeasurementAnalyser> TechnologyTest::analyse()
{
    return std::make_shared<HVN_MeasurementAnalyser>(*chart, Lumidra::Preferences(), Lumidra::Density);
}

void TechnologyTest::SetUp()
{
    Installation::SetUp();
    useDefaultTables();
    record.outputResolution = 2540;
    selectInk("SetA", "JobA");
    record.measurementAnalyser = analyse();
}

void TechnologyTest::TearDown()
{
    wizard.reset();
    if (savedMakers)
        wizardPageMakers() = *savedMakers;
    setWizardCurveSetCalls({});
    HVN_ApplicationContext::setScreenServices(nullptr, nullptr);
    Installation::TearDown();
}

WizardDriver TechnologyTest::open(int stageStep)
{
    setWizardCurveSetCalls({[](HVN_PrintingCondition&) {}, [](HVN_PrintingCondition&) {}});
    // The walk passes placeholders for the settings and ink pages, whose work needs a whole
    // record (a resolution, a curve set, a matching screen condition).
    if (!savedMakers) {
        savedMakers = wizardPageMakers();
        for (int step = 1; step <= 9; ++step)
            wizardPageMakers().byStep.erase(step);
    }
    record.completenessData = CompletenessData(stageStep);
    wizard = std::make_unique<HVN_Wizard>(&record, kWizardExistingRecord);
    wizard->show();
    QApplication::processEvents();
    return WizardDriver(wizard.get());
}

void answerBox(const QString& title, const QString& text, QMessageBox::StandardButton answer, bool* seen,
               const QString* detail)
{
    const QString expectedDetail = detail ? *detail : QString();
    const bool checkDetail = detail != nullptr;
    TestSupport::whenShown([=](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << window->metaObject()->className();
            window->close();
            return;
        }
        EXPECT_EQ(box->windowTitle().toStdString(), title.toStdString());
        EXPECT_EQ(box->text().toStdString(), text.toStdString());
        if (checkDetail) {
            EXPECT_EQ(box->detailedText().toStdString(), expectedDetail.toStdString());
        }
        if (seen)
            *seen = true;
        if (QAbstractButton* target = box->button(answer))
            QTest::mouseClick(target, Qt::LeftButton);
        else
            box->done(answer);
    });
}

void TechnologyTest::selectInk(const std::string& screenSet, const std::string& job)
{
    record.printUnits.clear();
    for (const char* ink : {"Cyan", "Magenta"}) {
        PrintingConditionPrintUnit unit;
        unit.inkData.inkName = ink;
        unit.screenTechnologyData.screenRuling = 150;
        record.printUnits.push_back(unit);
    }
    record.inkLinearizations.assign(2, HVN_InkLinearization());
    record.inkLinearizations[1].setMatchingCondition({screenSet, job, "<D50>"});
    record.indexSelectedForLinearizing = 1;
}

void TechnologyTest::useTables(const std::vector<std::tuple<std::string, std::string, unsigned>>& screens,
                               const std::vector<JobStrip>& strips)
{
    const std::filesystem::path folder = m_dir.path() / "tables";
    std::filesystem::create_directories(folder);
    TestSupport::writeFile(folder / "HalvicTable.tsv",
                           "RWMOpticsType\tScreenSet\tCalibrationJob\tDefaultCurve\n*\tSetA\tJobA\t<D50>\n");

    std::string sets = "ScreenSet\tScreenTechnology\tMinDot\tScreenID\tLongName\tOriginalDot\tMinRuling\tMaxRuling\t"
                       "FlexoAngles\tOffsetAngles\tParameters\n";
    unsigned id = 1;
    for (const auto& [set, technology, minDot] : screens) {
        // A screen without a given long name is named after its own identifier.
        const std::string screenId = std::to_string(id++);
        sets += set + "\t" + technology + "\t" + std::to_string(minDot) + "\t" + screenId + "\t" +
                (longName.empty() ? "Screen " + screenId : longName) +
                "\tC\t100\t250\ttrue\ttrue\tDB:[1; 1;]\n";
    }
    TestSupport::writeFile(folder / "ScreenSetTable.tsv", sets);

    std::string jobs = "CalibrationJob\tRow\tColumn\tPatchType\tLabel\tScreenTechnology\tDotTechnology\tMinDot\t"
                       "DotPopulation\tProtection\n";
    std::map<std::string, unsigned> rowOfJob;
    auto add = [&](const std::string& job, const std::string& type, const std::string& label,
                   const std::string& technology, const std::string& dotTechnology, unsigned minDot, double population,
                   bool protection) {
        const unsigned row = ++rowOfJob[job];
        jobs += job + "\t" + std::to_string(row) + "\t1\t" + type + "\t" + label + "\t" + technology + "\t" +
                dotTechnology + "\t" + std::to_string(minDot) + "\t" + populationText(population) + "\t" +
                (protection ? "true" : "false") + "\n";
    };
    for (const JobStrip& strip : strips) {
        if (!rowOfJob.count(strip.job)) {
            add(strip.job, "Paper", "Paper_false", "", "", 0, 1.0, false);
            add(strip.job, "Solid", "Solid_false", "", "", 0, 1.0, false);
        }
        for (std::size_t p = 0; p < strip.populations.size(); ++p) {
            const double population = strip.populations[p];
            for (bool protection : {true, false}) {
                if (protection && !(p == 0 && strip.protectedFirst))
                    continue;
                for (unsigned minDot : strip.minDots)
                    add(strip.job, "Screened",
                        strip.dotTechnology + "_" + std::to_string(minDot) + "_" + populationText(population) +
                            (protection ? "_true" : "_false"),
                        strip.technology, strip.dotTechnology, minDot, population, protection);
            }
        }
    }
    TestSupport::writeFile(folder / "CalibrationJobsTable.tsv", jobs);

    HVN_ApplicationContext::setScreenServices(
        std::make_shared<HVNScreenSelector>((folder / "HalvicTable.tsv").string(), (folder / "ScreenSetTable.tsv").string(),
                                            (folder / "CalibrationJobsTable.tsv").string()),
        proxy);
}

void TechnologyTest::useDefaultTables()
{
    std::vector<std::tuple<std::string, std::string, unsigned>> screens;
    for (unsigned minDot : {7u, 8u, 9u, 10u})
        screens.emplace_back("SetA", "PRISMEL", minDot);
    for (unsigned minDot : {14u, 16u, 18u, 20u})
        screens.emplace_back("SetA", "PRISMEL C", minDot);
    for (unsigned minDot : {16u, 18u})
        screens.emplace_back("SetA", "PRISMEL C S4R2", minDot);
    screens.emplace_back("SetB", "PRISMEL S7R3", 8);
    screens.emplace_back("SetEight", "PRISMEL C", 6);
    screens.emplace_back("SetEight", "PRISMEL C", 8);

    const std::vector<double> all{1.0, 0.5, 0.25};
    const std::vector<unsigned> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::vector<unsigned> even{2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
    useTables(screens, {{"JobA", "PRISMEL", "Prismel_0", ten, all, true},
                        {"JobA", "PRISMEL C", "PrismelC_0", even, all, true},
                        {"JobA", "PRISMEL C S4R2", "PrismelC_4_2", even, all, true},
                        {"JobA", "PRISMEL S7R3", "Prismel_7_3", ten, all, true},
                        {"JobEight", "PRISMEL C", "PrismelC_0", {1, 2, 3, 4, 5, 6, 7, 8}, {1.0, 0.5}, false}});
}

}  // namespace HalvornTest
