// The screen technologies table over the full min-dot chart's analysis: rows, texts, the
// current row's precedence and what a reload writes into the ink.
#include "TechnologyFixture.h"

#include <HalvornWizard/HVN_ScreenTechnologiesTable.h>
#include <HalvornWizard/HVN_ScreenTechnologiesTableModel.h>

#include <HalvornCore/HVN_MeasurementAnalyser.h>

#include <Glinthar/Glintharr.h>
#include <TestSupport/ModelTesterGuard.h>
#include <Wardolin/CurveMeasurements.h>

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <iomanip>
#include <sstream>

using namespace Halvic;
using namespace HalvornTest;

namespace {

class TechnologiesTable : public TechnologyTest {
protected:
    void SetUp() override
    {
        TechnologyTest::SetUp();
        // The technologies without a recommendation get a choice of the operator, so that every
        // technology of the chart has a row.
        for (unsigned s : {0u, 4u, 7u})
            for (Lumidra::DotTechnology dot : {Lumidra::Prismel, Lumidra::PrismelC}) {
                const Lumidra::ScreenTechnology t{dot, s, s == 0 ? 1u : s == 4 ? 2u : 3u};
                if (record.measurementAnalyser->getSelectedPatch(t).minDot == 0)
                    record.measurementAnalyser->selectPatch(t, 10, Lumidra::Population100);
            }
    }
    // The analyser's own best technology, read without the program's table.
    static std::string bestName()
    {
        const Wardolin::CurveMeasurements loaded(nullptr, chartPath(), Lumidra::Preferences());
        Glinthar::Glintharr direct(loaded.makeMeasurementTable());
        return Lumidra::ScreenTechnologyToTechnologyName(direct.selectBestOverallPatch(Lumidra::Density).screenTechnology);
    }
    std::vector<std::string> names(const HVN_ScreenTechnologiesTableModel& model) const
    {
        std::vector<std::string> result;
        for (const HVN_ScreenTechnologyRow& row : model.getRows())
            result.push_back(row.name);
        return result;
    }
    QString cell(const HVN_ScreenTechnologiesTableModel& model, int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }
};

}  // namespace

TEST_F(TechnologiesTable, RowsFollowTheAnalysisAndTheModelIsSound)
{
    HVN_ScreenTechnologiesTableModel model(&record);
    TestSupport::ModelTesterGuard guard(&model);
    model.reload();
    const std::vector<HVN_AnalysedPatch> entries = record.measurementAnalyser->getSelectedPatches();
    ASSERT_EQ(entries.size(), 6u);
    ASSERT_EQ(model.rowCount(), static_cast<int>(entries.size()));
    EXPECT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 5);
    EXPECT_FALSE(model.index(0, 0, model.index(0, 0)).isValid());
    EXPECT_FALSE(model.parent(model.index(1, 1)).isValid());

    const std::string best = bestName();
    int recommended = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const HVN_ScreenTechnologyRow& row = model.getRows()[i];
        const int r = static_cast<int>(i);
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.name, Lumidra::ScreenTechnologyToTechnologyName(entries[i].technology));
        EXPECT_EQ(row.recommended, row.name == best);
        recommended += row.recommended;
        EXPECT_EQ(cell(model, r, 1), QString::fromStdString(row.name) + " " + QString::number(entries[i].minDot));
        // The diameter of a circle of min dot x factor pixels (8 for Prismel, 1 for PrismelC) at 2540 ppi.
        const double pixels = entries[i].minDot * (entries[i].technology.dotTechnology == Lumidra::Prismel ? 8.0 : 1.0);
        const double micron = 2.0 * std::sqrt(pixels / M_PI) * 10.0;
        EXPECT_EQ(cell(model, r, 2), QString::number(std::lround(micron)) + " µm");
        const char* population = entries[i].dotPopulation == Lumidra::Population50   ? "0.5"
                                 : entries[i].dotPopulation == Lumidra::Population25 ? "0.25"
                                                                                    : "1.0";
        EXPECT_EQ(cell(model, r, 3), population);
        std::ostringstream tone;
        tone.imbue(std::locale::classic());
        tone << std::fixed << std::setprecision(1) << entries[i].toneValue * 100.0 << " %";
        EXPECT_EQ(cell(model, r, 4).toStdString(), tone.str());
        EXPECT_EQ(model.data(model.index(r, 0), Qt::DecorationRole).isValid(), row.recommended);
        EXPECT_EQ(cell(model, r, 0), QString());
        EXPECT_EQ(model.data(model.index(r, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
        for (int c : {2, 3, 4})
            EXPECT_EQ(model.data(model.index(r, c), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        EXPECT_EQ(model.data(model.index(r, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
        EXPECT_FALSE(model.data(model.index(r, 1), Qt::ToolTipRole).isValid());
    }
    EXPECT_EQ(recommended, 1);
    EXPECT_EQ(model.data(model.index(0, 0), Qt::DecorationRole).value<QPixmap>().size(),
              model.getRows()[0].recommended ? QSize(16, 14) : QSize(0, 0));

    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QString("    "));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), tr("hvn.screentechnologies_table_column.kName"));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QString("Minimum dot"));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal).toString(), QString("Dot population"));
    EXPECT_EQ(model.headerData(4, Qt::Horizontal).toString(), QString("Tone value"));
    EXPECT_EQ(model.headerData(3, Qt::Vertical).toString(), QString("3"));
    EXPECT_EQ(guard.warnings(), 0);
}

TEST_F(TechnologiesTable, CurrentRowPrecedence)
{
    const std::vector<HVN_AnalysedPatch> entries = record.measurementAnalyser->getSelectedPatches();
    std::vector<std::string> rows;
    for (const HVN_AnalysedPatch& entry : entries)
        rows.push_back(Lumidra::ScreenTechnologyToTechnologyName(entry.technology));
    const std::string best = bestName();
    const int bestRow = static_cast<int>(std::find(rows.begin(), rows.end(), best) - rows.begin());
    ASSERT_LT(bestRow, static_cast<int>(rows.size()));
    // Two rows that are not the best one.
    const int other = bestRow == 0 ? 1 : 0;
    const int third = bestRow == 2 || other == 2 ? 3 : 2;
    ASSERT_LT(third, static_cast<int>(rows.size()));

    struct Case {
        const char* what;
        bool review;
        std::string stored;
        std::string inkName;
        int inkMinDot;
        int expected;
    };
    const std::vector<Case> cases = {
        {"review takes the recommendation over the stored choice", true, rows[other], "", 0, bestRow},
        {"no stored choice takes the recommendation", false, "", "", 0, bestRow},
        {"the stored choice", false, rows[other], "", 0, other},
        {"an unknown stored choice falls back to row 0", false, "PRISMEL S9R9", "", 0, 0},
        {"the ink's own choice wins under review", true, rows[other], rows[third], 5, third},
        {"the ink's own choice wins over the stored one", false, rows[other], rows[third], 5, third},
        {"an ink without a min dot has no choice", false, rows[other], rows[third], 0, other},
        {"an unknown ink name keeps the stored choice", false, rows[other], "PRISMEL S9R9", 5, other},
        {"an unknown ink name under review keeps the recommendation", true, "", "PRISMEL S9R9", 5, bestRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record.reviewScreenPatches = c.review;
        record.selectedScreenTechnology = c.stored;
        record.inkLinearizations[1].setScreenTechnology(c.inkName, 0.25f, c.inkMinDot, 0.9);
        HVN_ScreenTechnologiesTableModel model(&record);
        EXPECT_EQ(model.getCurrentRow(), c.expected);
        // The reload wrote the row into the ink.
        const HVN_AnalysedPatch& entry = entries[static_cast<std::size_t>(c.expected)];
        const HVN_InkLinearization& ink = record.inkLinearizations[1];
        EXPECT_EQ(ink.getScreenTechnology(), rows[static_cast<std::size_t>(c.expected)]);
        EXPECT_EQ(ink.getMinDot(), static_cast<int>(entry.minDot));
        EXPECT_EQ(ink.getToneValue(), entry.toneValue);
        EXPECT_FLOAT_EQ(ink.getDotPopulation(), entry.dotPopulation == Lumidra::Population50   ? 0.5f
                                                : entry.dotPopulation == Lumidra::Population25 ? 0.25f
                                                                                              : 1.0f);
        EXPECT_EQ(record.inkLinearizations[0].getMinDot(), 0);
    }
}

TEST_F(TechnologiesTable, ChosenPatchesAndResolutionDecideTheDiameterAndPopulation)
{
    // Prismel min dot 1 (8 pixels) at 2540 ppi: 31.915 um.
    const Lumidra::ScreenTechnology prismel{Lumidra::Prismel, 0, 1};
    record.measurementAnalyser->selectPatch(prismel, 1, Lumidra::Population50);
    HVN_ScreenTechnologiesTableModel model(&record);
    const auto& rows = model.getRows();
    const auto found = std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.name == "PRISMEL"; });
    ASSERT_NE(found, rows.end());
    const int r = static_cast<int>(found - rows.begin());
    EXPECT_NEAR(found->dotDiameter, 31.915, 0.001);
    EXPECT_EQ(cell(model, r, 2), QString("32 µm"));
    EXPECT_EQ(cell(model, r, 3), QString("0.5"));
    EXPECT_EQ(found->dotPopulation, 0.5f);

    for (int resolution : {0, -300}) {
        record.outputResolution = resolution;
        model.reload();
        EXPECT_EQ(cell(model, r, 2), QString("0 µm"));
    }
}

TEST_F(TechnologiesTable, TextsAreTheSameUnderAGermanLocale)
{
    struct Case {
        double tone;
        const char* text;
    };
    const std::vector<Case> tones = {{0.1234, "12.3 %"}, {0.0, "0.0 %"}, {0.05, "5.0 %"}, {1.0, "100.0 %"}};
    const std::vector<std::pair<float, const char*>> diameters = {
        {31.915f, "32 µm"}, {0.0f, "0 µm"}, {12.5f, "13 µm"}, {1234567.0f, "1.23457e+06 µm"}};
    const QLocale before;
    for (bool german : {false, true}) {
        SCOPED_TRACE(german);
        if (german) {
            std::setlocale(LC_ALL, "de_DE.UTF-8");
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
        for (const Case& c : tones)
            EXPECT_EQ(HVN_ScreenTechnologiesTableModel::toneValueText(c.tone), QString(c.text));
        for (const auto& [diameter, text] : diameters)
            EXPECT_EQ(HVN_ScreenTechnologiesTableModel::dotDiameterText(diameter), QString::fromUtf8(text));
    }
    QLocale::setDefault(before);
    std::setlocale(LC_ALL, "C");
}

TEST_F(TechnologiesTable, RecommendationComparesRonlyWithAnSNumber)
{
    using T = Lumidra::ScreenTechnology;
    struct Case {
        T entry;
        T best;
        bool recommended;
    };
    const std::vector<Case> cases = {
        {{Lumidra::Prismel, 0, 1}, {Lumidra::Prismel, 0, 1}, true},
        {{Lumidra::Prismel, 0, 2}, {Lumidra::Prismel, 0, 1}, true},  // R does not count without S
        {{Lumidra::Prismel, 0, 7}, {Lumidra::Prismel, 0, 3}, true},
        {{Lumidra::Prismel, 4, 2}, {Lumidra::Prismel, 4, 2}, true},
        {{Lumidra::Prismel, 4, 3}, {Lumidra::Prismel, 4, 2}, false},
        {{Lumidra::Prismel, 7, 2}, {Lumidra::Prismel, 4, 2}, false},
        {{Lumidra::PrismelC, 0, 1}, {Lumidra::Prismel, 0, 1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HVN_ScreenTechnologiesTableModel::sameAsBest(c.entry, c.best), c.recommended)
            << c.entry.dotTechnology << " " << c.entry.sNumber << " " << c.entry.rNumber;
}

TEST_F(TechnologiesTable, WithoutAnalysisOrInkTheTableIsEmptyAndTheInkUntouched)
{
    record.inkLinearizations[1].setScreenTechnology("KEEP", 0.5f, 9, 0.3);
    {
        HVN_ScreenTechnologiesTableModel model(&record);
        ASSERT_GT(model.rowCount(), 0);
        record.inkLinearizations[1].setScreenTechnology("KEEP", 0.5f, 9, 0.3);
        record.measurementAnalyser.reset();
        model.reload();
        EXPECT_EQ(model.rowCount(), 0);
    }
    record.measurementAnalyser = analyse();
    for (int index : {-1, 2, 7}) {
        record.indexSelectedForLinearizing = index;
        HVN_ScreenTechnologiesTableModel model(&record);
        EXPECT_EQ(model.rowCount(), 0) << index;
    }
    EXPECT_EQ(record.inkLinearizations[1].getScreenTechnology(), "KEEP");
    EXPECT_EQ(record.inkLinearizations[1].getMinDot(), 9);

    // Every technology rejected: no entries, no rows, the ink as it was.
    record.indexSelectedForLinearizing = 1;
    for (const HVN_AnalysedPatch& entry : record.measurementAnalyser->getSelectedPatches())
        record.measurementAnalyser->rejectTechnology(entry.technology);
    HVN_ScreenTechnologiesTable table(&record);
    EXPECT_EQ(table.getModel()->rowCount(), 0);
    table.refresh();
    EXPECT_EQ(record.inkLinearizations[1].getScreenTechnology(), "KEEP");
}

TEST_F(TechnologiesTable, ViewSelectionAndSelectability)
{
    HVN_ScreenTechnologiesTable table(&record);
    // Nothing selected yet.
    EXPECT_EQ(table.selectedTechnologyName(), "");
    EXPECT_EQ(table.selectedDotPopulation(), 0.0f);
    EXPECT_EQ(table.selectedMinDot(), 0u);
    EXPECT_EQ(table.selectedToneValue(), 1.0);
    EXPECT_EQ(table.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(table.verticalHeader()->isHidden());
    EXPECT_EQ(table.horizontalHeader()->sectionSize(0), 15);

    table.refresh();
    const HVN_ScreenTechnologiesTableModel& model = *table.getModel();
    // A copy: changing the selectability rebuilds the model's rows.
    const HVN_ScreenTechnologyRow current = model.getRows()[static_cast<std::size_t>(model.getCurrentRow())];
    EXPECT_EQ(table.selectedTechnologyName(), current.name);
    EXPECT_EQ(table.selectedMinDot(), current.minDot);
    EXPECT_EQ(table.selectedToneValue(), current.toneValue);
    EXPECT_EQ(table.selectedDotPopulation(), current.dotPopulation);

    table.setSelectable(false);
    EXPECT_EQ(model.flags(model.index(0, 1)), Qt::NoItemFlags);
    EXPECT_EQ(table.selectionMode(), QAbstractItemView::NoSelection);
    EXPECT_EQ(table.focusPolicy(), Qt::NoFocus);
    // The current row is still selected programmatically; the rows show no selection.
    EXPECT_TRUE(table.selectionModel()->hasSelection());
    EXPECT_EQ(table.selectedTechnologyName(), "");

    table.setSelectable(true);
    EXPECT_EQ(model.flags(model.index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    EXPECT_EQ(table.selectedTechnologyName(), current.name);
}
