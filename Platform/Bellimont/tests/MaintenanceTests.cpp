// Export, import and check of the store, and the demo records of the installation.
#include "ServerFixture.h"

#include <Bellimont/FieldNames.h>
#include <Bellimont/RecordText.h>

#include <TestSupport/Files.h>

#include <sqlite3.h>

#include <map>
#include <set>
#include <sstream>

namespace {

using namespace Halvic;
using BellimontTest::ServerFixture;

std::string demoRecords()
{
    return TestSupport::readFile(TestSupport::dataDir() / "mondavel" / "halvic" / "demo-records.json");
}

// Ink set name to its ink names, from the ink database of the demo installation.
std::map<std::string, std::vector<std::string>> inkSets()
{
    std::istringstream in(TestSupport::readFile(TestSupport::dataDir() / "cms" / "inkdb" / "inksets.res"));
    std::map<std::string, std::vector<std::string>> sets;
    std::string line, name;
    bool repeated = false;
    while (std::getline(in, line)) {
        if (line.rfind("name = ", 0) == 0) {
            // A name that comes again (a set standing for another) keeps its first inks.
            name = line.substr(7);
            repeated = sets.count(name) != 0;
            sets[name];
        } else if (line.rfind("inks = ", 0) == 0 && !repeated) {
            std::istringstream inks(line.substr(7));
            // A print unit names its ink without the book ("process/cyan" gives "cyan"), as
            // the program makes the units from the ink set.
            for (std::string ink; std::getline(inks, ink, ';');)
                sets[name].push_back(ink.substr(ink.find('/') + 1));
        }
    }
    return sets;
}

std::vector<PrintingConditionRecord> allRecords(HVN_ServerProxy& proxy)
{
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName}, rows, 0, -1);
    std::vector<PrintingConditionRecord> records;
    for (const auto& row : rows) {
        records.emplace_back();
        proxy.getPrintingCondition(row.key, records.back());
    }
    return records;
}

void rawMaintenanceExecute(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

} // namespace

TEST_F(ServerFixture, DemoRecordsCoverEveryStageWithInkSetsOfTheInstallation)
{
    HVN_ServerProxy proxy("localhost");
    ASSERT_EQ(proxy.importPrintingConditions(demoRecords()), 5);
    EXPECT_TRUE(proxy.checkPrintingConditions().empty());
    const auto sets = inkSets();
    std::set<int> stages;
    int nonAscii = 0;
    for (const PrintingConditionRecord& record : allRecords(proxy)) {
        stages.insert(record.completenessData.stage());
        ASSERT_TRUE(sets.count(record.inkSetName)) << record.inkSetName;
        if (record.completenessData.stageStep() > CompletenessData::SelectInkSet) {
            std::vector<std::string> inks;
            for (const auto& unit : record.printUnits)
                inks.push_back(unit.inkData.inkName);
            EXPECT_EQ(inks, sets.at(record.inkSetName)) << record.name;
        }
        for (unsigned char c : record.name)
            nonAscii += c >= 0x80;
        EXPECT_EQ(record.outputResolution, 4000);
        EXPECT_FALSE(record.creationDate.empty());
    }
    EXPECT_EQ(stages, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_GT(nonAscii, 0);
}

TEST_F(ServerFixture, ExportImportsBackWithKeysAndEveryField)
{
    std::vector<PrintingConditionRecord> before;
    std::string exported;
    {
        HVN_ServerProxy proxy("localhost");
        proxy.importPrintingConditions(demoRecords());
        before = allRecords(proxy);
        exported = proxy.exportPrintingConditions();
    }
    std::filesystem::remove(storeFile());
    HVN_ServerProxy proxy("localhost");
    ASSERT_EQ(proxy.getRecordCount(), 0);
    EXPECT_EQ(proxy.importPrintingConditions(exported), 5);
    const auto after = allRecords(proxy);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(after[i] == before[i]) << before[i].name;
    EXPECT_EQ(proxy.exportPrintingConditions(), exported);
    // The same document again: every key and name is taken, nothing is added.
    EXPECT_THROW(proxy.importPrintingConditions(exported), HVN_ServerProxyException);
    EXPECT_EQ(proxy.getRecordCount(), 5);
}

TEST_F(ServerFixture, ImportIsAllOrNothing)
{
    HVN_ServerProxy proxy("localhost");
    proxy.addPrintingCondition(named("Press 1"));
    const char* const good = R"({"PrintingConditionName": "Fresh 1"})";
    const struct {
        const char* record;
        const char* why;
    } bad[] = {
        {R"({"PrintingConditionName": "Other", "Colour": "red"})", "unknown member"},
        {R"({"PrintingConditionName": "Other", "PrintingSpeed": "fast"})", "text for a number"},
        {R"({"PrintingConditionName": "Other", "ImagingResolution": 4000.5})", "fraction for an integer"},
        {R"({"PrintingConditionName": "Other", "PrintUnits": [{"Hue": 1}]})", "unknown unit member"},
        {R"({"PrintingConditionName": "Other", "PrintUnits": {}})", "units not a list"},
        {R"({"PrintingConditionName": "Other", "Key": "ABC"})", "bad key"},
        {R"({"PrintingConditionName": ".."})", "invalid name"},
        {R"({"PrintingConditionName": "Press_1"})", "file-name form taken in the store"},
        {R"({"PrintingConditionName": "Fresh 1"})", "name earlier in the document"},
        {R"({"PrintingConditionName": "Fresh_1"})", "file-name form earlier in the document"},
        {R"("just text")", "record not an object"},
    };
    for (const auto& c : bad) {
        const std::string document = std::string(R"({"records": [)") + good + ", " + c.record + "]}";
        EXPECT_THROW(proxy.importPrintingConditions(document), HVN_ServerProxyException) << c.why;
        EXPECT_EQ(proxy.getRecordCount(), 1) << c.why;
    }
    for (const char* document : {"", "[]", R"({"records": 1})", "{\"records\": [", "\xFF"})
        EXPECT_THROW(proxy.importPrintingConditions(document), HVN_ServerProxyException) << document;
    EXPECT_EQ(proxy.importPrintingConditions(std::string(R"({"records": [)") + good + "]}"), 1);
}

TEST_F(ServerFixture, CheckNamesEachFault)
{
    std::string key;
    {
        HVN_ServerProxy proxy("localhost");
        proxy.importPrintingConditions(demoRecords());
        key = proxy.addPrintingCondition(named("Press 1"));
        EXPECT_TRUE(proxy.checkPrintingConditions().empty());
    }
    const struct {
        const char* sql;
        const char* fault;
    } damages[] = {
        {"UPDATE records SET body = '{' WHERE key = '%'", "not JSON"},
        {"UPDATE records SET body = json_remove(body, '$.InkSetName') WHERE key = '%'", "InkSetName"},
        {"UPDATE records SET name = 'Press 2', file_name = 'Press_2' WHERE key = '%'", "differs from the stored name"},
        {"UPDATE records SET file_name = 'elsewhere' WHERE key = '%'", "file-name form"},
        {"UPDATE records SET name = '..', file_name = '..' WHERE key = '%'", "name is not valid"},
        {"UPDATE records SET key = 'short' WHERE key = '%'", "32 lower-case hex"},
    };
    for (const auto& damage : damages) {
        std::string sql = damage.sql;
        sql.replace(sql.find('%'), 1, key);
        rawMaintenanceExecute(storeFile(), "BEGIN; " + sql + "; COMMIT");
        HVN_ServerProxy proxy("localhost");
        const auto faults = proxy.checkPrintingConditions();
        std::string all;
        for (const std::string& fault : faults)
            all += fault + "\n";
        EXPECT_NE(all.find(damage.fault), std::string::npos) << all;
        EXPECT_LE(faults.size(), 2u) << all;
        // Put the record back for the next case.
        std::filesystem::remove(storeFile());
        std::filesystem::remove(storeFile().string() + "-wal");
        std::filesystem::remove(storeFile().string() + "-shm");
        HVN_ServerProxy fresh("localhost");
        fresh.importPrintingConditions(demoRecords());
        key = fresh.addPrintingCondition(named("Press 1"));
    }
}

TEST(FieldCatalogueText, DefaultsMustFitTheRecord)
{
    EXPECT_NO_THROW(checkFieldCatalogueText(
        TestSupport::readFile(TestSupport::dataDir() / "mondavel" / "halvic" / "fields.json")));
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {R"({"fields": {"ImagingResolution": {"Type": "Integer", "Default": 2147483647}}})", true},
        {R"({"fields": {"ImagingResolution": {"Type": "Integer", "Default": 2147483648}}})", false},
        {R"({"fields": {"ImagingResolution": {"Type": "Integer", "Default": -2147483649}}})", false},
        {R"({"fields": {"ImagingResolution": {"Type": "Integer", "Default": 18446744073709551615}}})", false},
        {R"({"fields": {"PrintingSpeed": {"Type": "Float", "Default": 3.4e38}}})", true},
        {R"({"fields": {"PrintingSpeed": {"Type": "Float", "Default": 1e39}}})", false},
        {R"({"fields": {"PrintingSpeed": {"Type": "Integer"}}})", false},
        {R"({"fields": {"Colour": {"Type": "String"}}})", false},
        {R"({"fields": []})", false},
        {"not json", false},
    };
    for (const auto& c : cases) {
        if (c.valid)
            EXPECT_NO_THROW(checkFieldCatalogueText(c.text)) << c.text;
        else
            EXPECT_THROW(checkFieldCatalogueText(c.text), HVN_ServerProxyException) << c.text;
    }
}
