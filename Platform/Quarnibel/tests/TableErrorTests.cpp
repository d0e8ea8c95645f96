// Malformed and missing tables: each refused with its message key and a description naming
// the file, the line and the column.
#include "Fixture.h"

#include <TestSupport/NamedPipe.h>

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

using Halvic::HVNScreenSelector;
using Halvic::ScreenSelectionException;
using QuarnibelTest::kConditions;
using QuarnibelTest::kPatches;
using QuarnibelTest::kScreens;
using QuarnibelTest::Tables;

namespace {

enum class Which { Conditions, Screens, Patches };

// The table with line (1-based) replaced, or the text unchanged for line 0.
std::string withLine(const std::string& table, unsigned line, const std::string& replacement)
{
    std::string out;
    unsigned number = 0;
    std::size_t start = 0;
    while (start < table.size()) {
        const std::size_t end = table.find('\n', start);
        ++number;
        out += number == line ? replacement : table.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string failure(Which which, const std::string& text, std::string* key = nullptr)
{
    const Tables tables(which == Which::Conditions ? text : kConditions, which == Which::Screens ? text : kScreens,
                        which == Which::Patches ? text : kPatches);
    const std::string path = which == Which::Conditions ? tables.conditionsPath()
                             : which == Which::Screens  ? tables.screensPath()
                                                        : tables.patchesPath();
    try {
        tables.selector();
    } catch (const ScreenSelectionException& e) {
        if (key)
            *key = e.GetMessage();
        std::string description = e.GetDescriptionString();
        // The folder is the test's own; the rest of the text is what the case checks.
        if (description.compare(0, path.size(), path) == 0)
            description = "<file>" + description.substr(path.size());
        return description;
    }
    return "accepted";
}

}  // namespace

TEST(ScreenTablesLocale, MalformedTablesNameFileLineAndColumn)
{
    std::setlocale(LC_ALL, "");
    struct Case {
        Which which;
        std::string text;
        std::string description;
    };
    const std::vector<Case> cases = {
        {Which::Screens, withLine(kScreens, 1, "ScreenSet\tScreenTechnology\tScreenID\tLongName\tOriginalDot\t"
                                                "MinRuling\tMaxRuling\tFlexoAngles\tOffsetAngles\tParameters"),
         "<file>, line 1: missing column \"MinDot\""},
        {Which::Conditions, withLine(kConditions, 3, "Optics80\tKVB\t*\t120\tFine"),
         "<file>, line 3, column 6 (CalibrationJob): short row, 5 of 7 fields"},
        {Which::Conditions, withLine(kConditions, 2, std::string("Optics80\tKVB\tCorrugated\t120\tCoarse\tJobC\t<B50>\t")),
         "<file>, line 2, column 8: long row, 8 of 7 fields"},
        {Which::Screens, withLine(kScreens, 3, "Fine\tPRISMEL C\t16a\t2\tRound PC16\tC\t90\t200\tfalse\ttrue\tDB:[]"),
         "<file>, line 3, column 3 (MinDot): not an unsigned number: \"16a\""},
        {Which::Screens, withLine(kScreens, 3, "Fine\tPRISMEL C\t-16\t2\tRound PC16\tC\t90\t200\tfalse\ttrue\tDB:[]"),
         "<file>, line 3, column 3 (MinDot): not an unsigned number: \"-16\""},
        {Which::Screens, withLine(kScreens, 3, "Fine\tPRISMEL C\t16\t2\tRound PC16\tC\t90\t4294967296\tfalse\ttrue\tx"),
         "<file>, line 3, column 8 (MaxRuling): not an unsigned number: \"4294967296\""},
        {Which::Patches, withLine(kPatches, 4, "JobF\t1\t2\tScreened\tL\tPRISMEL\tPrismel_0\t10\t0,5\ttrue"),
         "<file>, line 4, column 9 (DotPopulation): not a number: \"0,5\""},
        {Which::Patches, withLine(kPatches, 4, "JobF\t1\t2\tScreened\tL\tPRISMEL\tPrismel_0\t10\tnan\ttrue"),
         "<file>, line 4, column 9 (DotPopulation): not a number: \"nan\""},
        {Which::Patches, withLine(kPatches, 4, "JobF\t1\t2\tScreened\tL\tPRISMEL\tPrismel_0\t10\t1\tyes"),
         "<file>, line 4, column 10 (Protection): not true or false: \"yes\""},
        {Which::Screens, withLine(kScreens, 5, "Fine\tPRISMEL\t8\t2\tRound P8 bis\tC\t100\t250\ttrue\tfalse\tx"),
         "<file>, line 5, column 4 (ScreenID): duplicate screen 2 of screen set \"Fine\" (first on line 3)"},
        {Which::Patches, withLine(kPatches, 5, "JobF\t1\t2\tScreened\tL\tPRISMEL\tPrismel_0\t10\t0.5\tfalse"),
         "<file>, line 5, column 2 (Row): duplicate position (1, 2) of calibration job \"JobF\" (first on line 4)"},
        {Which::Conditions, withLine(kConditions, 1, "A\tScreenSet\tA\tCalibrationJob\tDefaultCurve"),
         "<file>, line 1, column 3 (A): duplicate column"},
        {Which::Conditions, withLine(kConditions, 1, "A\t\tScreenSet\tCalibrationJob\tDefaultCurve"),
         "<file>, line 1, column 2: empty column name"},
        {Which::Conditions, "", "<file>, line 1: no header row"},
        {Which::Conditions, "\nScreenSet\tCalibrationJob\tDefaultCurve\n", "<file>, line 1: the header row is empty"},
        {Which::Conditions, withLine(kConditions, 2, "Optics80\tKVB\tCorrugated\t120\t\tJobC\t<B50>"),
         "<file>, line 2, column 5 (ScreenSet): empty screen set"},
        {Which::Patches, withLine(kPatches, 2, "JobF\t2\t1\t\tPaper_false\t\t\t0\t1\tfalse"),
         "<file>, line 2, column 4 (PatchType): empty patch type"},
        {Which::Patches, withLine(kPatches, 2, "JobF\t2\t1\tPaper\tPaper_false\t\t\t0\t1\t" "\x7f"),
         "<file>, line 2, column 10 (Protection): not true or false: \"\\x7f\""},
    };
    for (const Case& c : cases) {
        std::string key;
        EXPECT_EQ(failure(c.which, c.text, &key), c.description);
        EXPECT_EQ(key, "hvn.scrsel_table_malformed") << c.description;
    }
}

TEST(ScreenTables, MissingTableIsRefused)
{
    const Tables tables;
    try {
        HVNScreenSelector selector(tables.conditionsPath(), tables.screensPath() + ".none", tables.patchesPath());
        FAIL() << "accepted a missing table";
    } catch (const ScreenSelectionException& e) {
        EXPECT_EQ(e.GetMessage(), "hvn.scrsel_table_missing");
        EXPECT_EQ(e.GetDescriptionString(), tables.screensPath() + ".none: cannot be opened");
    }
    // The program passes bare names when it has no resources folder.
    EXPECT_THROW(HVNScreenSelector("HalvicTable.tsv", "ScreenSetTable.tsv", "CalibrationJobsTable.tsv"),
                 ScreenSelectionException);
    // A named pipe in place of a table is a table that cannot be opened, at once.
    const std::string pipe = tables.screensPath() + ".pipe";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    std::string description;
    EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
        try {
            HVNScreenSelector selector(tables.conditionsPath(), pipe, tables.patchesPath());
        } catch (const ScreenSelectionException& e) {
            description = e.GetDescriptionString();
        }
    })) << "the table reader waits";
    EXPECT_EQ(description, pipe + ": cannot be opened");
}

TEST(ScreenTables, CrLfBlankLinesByteOrderMarkAndColumnOrder)
{
    // Columns in another order, an extra column, CR LF line ends, blank lines and a BOM.
    const std::string patches =
        "\xEF\xBB\xBFRow\tColumn\tCalibrationJob\tNote\tPatchType\tLabel\tScreenTechnology\tDotTechnology\t"
        "MinDot\tDotPopulation\tProtection\r\n"
        "\r\n"
        "4\t7\tJobX\tanything\tScreened\tPrismel_0_8_0.25_false\tPRISMEL\tPrismel_0\t8\t 0.25 \tFALSE\r\n"
        "\n";
    const Tables tables(kConditions, kScreens, patches);
    const auto selector = tables.selector();
    EXPECT_EQ(selector->getLabel("JobX", {4, 7}), "Prismel_0_8_0.25_false");
    EXPECT_EQ(selector->getDotPopulation("JobX", {4, 7}), 0.25f);
    EXPECT_FALSE(selector->hasProtection("JobX", "Prismel_0", 0.25f));
    EXPECT_EQ(selector->getPatchTypes("JobX"), (std::vector<std::string>{"Screened"}));
}
