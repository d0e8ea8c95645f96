#include "ServerFixture.h"

#include <Bellimont/FieldNames.h>
#include <Kindovar/TypedValues.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

using namespace Halvic;
using BellimontTest::ServerFixture;

const char* const kHostile = "'; DROP TABLE records;--";

PrintingConditionRecord everyField()
{
    PrintingConditionRecord r;
    r.completenessData = CompletenessData(12);
    r.creationDate = "2026-12-17T06:00:00Z";
    r.name = "Druck \"A\" \xF0\x9F\x96\xA8";   // quotes and a 4-byte character
    r.description = kHostile;
    r.application = "Label";
    r.curveSetName = "TQZ_Druck";
    r.curveSetTemplateName = "Default.crv";
    r.inkSetName = "CMYKOGV";
    r.pressBrand = "Gallus";
    r.pressType = "ECS 340";
    r.printingSpeed = 120.5f;
    r.sizeWidth = 340.0f;
    r.aniloxToPlateImpression = 0.1f;
    r.plateToSubstrateImpression = 1e-7f;
    r.substrateMaterial = "PP";
    r.consumableName = "Raflatac 'white'";
    r.consumableOpacity = "Opaque";
    r.consumableThickness = 60;
    r.imagingDevice = "CDI Spark 4260";
    r.imagingOpticsType = "Optics40";
    r.opticsFoldType = "U-Fold";
    r.imagingResolution = 4000;
    r.imagingTamriskParam = -3;
    r.outputResolution = 2540;
    r.uvExposure = "KVB";
    r.uvExposureDescription = "line\nbreak\ttab";
    r.uvExposureKVBParam1 = 3.4e38f;
    r.plateType = "DPR 1.14";
    r.plateThickness = 1.14f;
    r.plateRelief = 0.6f;
    r.plateHardness = 69;
    r.plateDeveloper = "Solvent";
    for (int i = 0; i < 2; ++i) {
        PrintingConditionPrintUnit unit;
        unit.inkData = {i ? "Magenta" : "Cyan", "Flint", "UV", 20 + i};
        unit.aniloxData = {"Apex", "Hexagonal 60", 1000.0f, 60, 2.8f};
        unit.tapeData = {"3M", "Medium"};
        unit.screenTechnologyData = {"AM", 7.5f + i, 150};
        unit.screenName = i ? "" : "CY150";
        r.printUnits.push_back(unit);
    }
    r.minDotMeasurementFiles[0] = {"/m/a.txt", "/m/b.txt"};
    r.minDotMeasurementFiles[3] = {};
    return r;
}

std::string sqliteTool(const std::string& file, const std::string& sql)
{
    auto child = TestSupport::ChildProcess::exec({"sqlite3", file, sql});
    std::string out = child.readAll();
    EXPECT_TRUE(child.wait().exited);
    return out;
}

void rawExecute(const std::filesystem::path& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(ServerFixture, EveryFieldRoundTripsAndIsStoredLiterally)
{
    HVN_ServerProxy proxy("localhost");
    PrintingConditionRecord record = everyField();
    const std::string key = proxy.addPrintingCondition(record);
    EXPECT_EQ(key.size(), 32u);
    record.key = key;

    PrintingConditionRecord back;
    proxy.getPrintingCondition(key, back);
    EXPECT_TRUE(back == record);
    EXPECT_EQ(back.completenessData.stageStep(), 12);

    const std::string name = sqliteTool(storeFile().string(), "SELECT name FROM records");
    EXPECT_EQ(name, record.name + "\n");
    const std::string body = sqliteTool(storeFile().string(),
                                        "SELECT json_extract(body, '$.PrintingConditionDescription') FROM records");
    EXPECT_EQ(body, std::string(kHostile) + "\n");
    EXPECT_EQ(sqliteTool(storeFile().string(), "SELECT json_extract(body, '$.AniloxToPlateImpression') FROM records"),
              "0.1\n");

    back.description = "changed";
    proxy.updatePrintingCondition(back);
    PrintingConditionRecord again;
    proxy.getPrintingCondition(key, again);
    EXPECT_EQ(again.description, "changed");
    proxy.removePrintingCondition(key);
    EXPECT_EQ(proxy.getRecordCount(), 0);
    EXPECT_THROW(proxy.getPrintingCondition(key, again), HVN_ServerProxyException);
}

TEST_F(ServerFixture, UnknownKeysAndDamagedBodiesThrow)
{
    HVN_ServerProxy proxy("localhost");
    PrintingConditionRecord record = named("Press 1");
    EXPECT_THROW(proxy.getPrintingCondition("0123", record), HVN_ServerProxyException);
    EXPECT_THROW(proxy.removePrintingCondition(kHostile), HVN_ServerProxyException);
    record.key = "missing";
    EXPECT_THROW(proxy.updatePrintingCondition(record), HVN_ServerProxyException);
    record.plateThickness = std::numeric_limits<float>::quiet_NaN();
    EXPECT_THROW(proxy.addPrintingCondition(record), HVN_ServerProxyException);

    record.plateThickness = 1.0f;
    const std::string key = proxy.addPrintingCondition(record);
    const struct {
        const char* sql;
    } damages[] = {
        {"UPDATE records SET body = 'not json'"},
        {"UPDATE records SET body = json_set(body, '$.PlateMakingResolution', 'many')"},
        {"UPDATE records SET body = json_set(body, '$.PlateMakingResolution', 1.5)"},
        {"UPDATE records SET body = json_set(body, '$.PrintingConditionName', 7)"},
        {"UPDATE records SET body = json_remove(body, '$.InkSetName')"},
        {"UPDATE records SET body = json_set(body, '$.PrintingConditionCompletenessState', '20')"},
        {"UPDATE records SET body = json_set(body, '$.PrintUnits', json('[{}]'))"},
        {"UPDATE records SET body = json_set(body, '$.MinDotMeasurementFiles', json('{\"x\":[]}'))"},
    };
    for (const auto& damage : damages) {
        const std::string good = sqliteTool(storeFile().string(), "SELECT body FROM records");
        rawExecute(storeFile(), damage.sql);
        PrintingConditionRecord back;
        EXPECT_THROW(proxy.getPrintingCondition(key, back), HVN_ServerProxyException) << damage.sql;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* restore = nullptr;
        sqlite3_prepare_v2(db, "UPDATE records SET body = ?1", -1, &restore, nullptr);
        sqlite3_bind_text(restore, 1, good.data(), static_cast<int>(good.size() - 1), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(restore), SQLITE_DONE);
        sqlite3_finalize(restore);
        sqlite3_close(db);
    }
    PrintingConditionRecord back;
    EXPECT_NO_THROW(proxy.getPrintingCondition(key, back));
}

TEST_F(ServerFixture, OverviewByFieldsFirstRowAndCount)
{
    HVN_ServerProxy proxy("localhost");
    for (int i = 0; i < 5; ++i) {
        PrintingConditionRecord record = named("Press " + std::to_string(i));
        record.printingSpeed = 0.5f * static_cast<float>(i);
        record.printUnits.resize(2);
        record.printUnits[0].inkData.inkName = "Cyan";
        record.printUnits[1].inkData.inkName = "Black";
        proxy.addPrintingCondition(record);
    }
    EXPECT_EQ(proxy.getRecordCount(), 5);
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName, kFieldName_PrintingSpeed, kFieldName_InkName},
                                     rows, 1, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].values.at(kFieldName_PrintingConditionName), "Press 1");
    EXPECT_EQ(rows[2].values.at(kFieldName_PrintingConditionName), "Press 3");
    EXPECT_EQ(rows[0].values.at(kFieldName_PrintingSpeed), "0.5");
    EXPECT_EQ(rows[0].values.at(kFieldName_InkName), "Cyan, Black");
    EXPECT_EQ(rows[0].values.size(), 3u);
    EXPECT_EQ(rows[0].key.size(), 32u);
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName}, rows, 3, -1);
    EXPECT_EQ(rows.size(), 2u);
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName}, rows, 9, 4);
    EXPECT_TRUE(rows.empty());
    EXPECT_THROW(proxy.getOverviewParametersTable({"NoSuchField"}, rows, 0, -1), HVN_ServerProxyException);
}

TEST_F(ServerFixture, OverviewOfRecordFieldsReadsTextsNumbersEscapesAndRefusesDamage)
{
    HVN_ServerProxy proxy("localhost");
    const std::string quoted = "Gr\xC3\xBC\xC3\x9F" "e \"A\\B\" \xF0\x9F\x98\x80";
    for (const std::string& name : {std::string("Plain"), quoted}) {
        PrintingConditionRecord record = named(name);
        record.printingSpeed = 2.5f;
        proxy.addPrintingCondition(record);
    }
    std::vector<PrintingConditionRecord::RecordOverview> rows;
    // Texts only, then a number among them: both as the record gives them.
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName, kFieldName_InkSetName}, rows, 0, -1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].values.at(kFieldName_PrintingConditionName), quoted);
    proxy.getOverviewParametersTable({kFieldName_PrintingSpeed, kFieldName_PrintingConditionName}, rows, 0, -1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].values.at(kFieldName_PrintingSpeed), "2.5");
    EXPECT_EQ(rows[1].values.at(kFieldName_PrintingConditionName), quoted);

    const std::string key = rows[1].key;
    const auto storeBody = [&](const char* body) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* update = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE records SET body = ?1 WHERE key = ?2", -1, &update, nullptr), SQLITE_OK);
        sqlite3_bind_text(update, 1, body, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(update), SQLITE_DONE);
        sqlite3_finalize(update);
        sqlite3_close(db);
    };
    // Escapes as another writer may leave them: decoded to UTF-8.
    storeBody(R"({"PrintingConditionName": "a\u00e9\ud83d\ude00\t\"q\"\\\/", "InkSetName": "CMY"})");
    proxy.getOverviewParametersTable({kFieldName_PrintingConditionName, kFieldName_InkSetName}, rows, 0, -1);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].values.at(kFieldName_PrintingConditionName), "a\xC3\xA9\xF0\x9F\x98\x80\t\"q\"\\/");
    EXPECT_EQ(rows[1].values.at(kFieldName_InkSetName), "CMY");

    // A body that is no JSON, and one without the member: the overview says which record.
    for (const char* body : {"{not json", "{}"}) {
        storeBody(body);
        try {
            proxy.getOverviewParametersTable({kFieldName_PrintingConditionName}, rows, 0, -1);
            ADD_FAILURE() << body << ": no error";
        } catch (const HVN_ServerProxyException& error) {
            EXPECT_NE(std::string(error.what()).find(key), std::string::npos) << error.what();
        }
    }
}

TEST_F(ServerFixture, CatalogueGivesDefaultsValuesAndProperties)
{
    PrintingConditionRecord record;
    makePrintingConditionRecordDefaults(record);
    EXPECT_EQ(record.outputResolution, 4000);
    EXPECT_EQ(record.imagingResolution, 4000);
    EXPECT_EQ(record.inkSetName, "CMYK");
    PrintingConditionPrintUnit unit;
    makePrintUnitDefaults(unit);
    EXPECT_EQ(unit.aniloxData.angleOfCells, 60);
    EXPECT_EQ(unit.screenTechnologyData.screenRuling, 150);

    HVN_ServerProxy proxy("localhost");
    std::vector<std::string> values;
    proxy.getKeyValues(kFieldName_InkSetName, values);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), "CMYK");
    proxy.getKeyValues(kFieldName_ConsumableName, values);
    EXPECT_TRUE(values.empty());
    EXPECT_THROW(proxy.getKeyValues("NoSuchField", values), HVN_ServerProxyException);

    XJ_TDict properties;
    proxy.getKeyProperties(kFieldName_PlateMakingResolution, properties);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(properties.get("Type"))->value(), "Integer");
    EXPECT_TRUE(XJ_TObject::DynamicCast<XJ_TBool>(properties.get("Fixed"))->value());
    EXPECT_FALSE(XJ_TObject::DynamicCast<XJ_TBool>(properties.get("Mandatory"))->value());
    proxy.getKeyProperties(kFieldName_PrintingSpeed, properties);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(properties.get("Type"))->value(), "Float");
    EXPECT_THROW(proxy.getKeyProperties("NoSuchField", properties), HVN_ServerProxyException);
}

TEST_F(ServerFixture, KeyQueriesAnswerEveryFieldTheWizardAsksFor)
{
    // What the settings pages, the property dialogs and the inks table ask the server, by key:
    // the value list in display order, "Type", "Mandatory" and "Fixed".
    struct Case {
        std::string key;
        std::vector<std::string> values;
        std::string type;
        bool mandatory;
        bool fixed;
    };
    const std::vector<std::string> rulings = {"100", "120", "133", "150", "175", "200"};
    const Case cases[] = {
        {kKeyName_ScreenRuling, rulings, "Integer", false, true},
        {kFieldName_ScreenRuling, rulings, "Integer", false, true},
        {kFieldName_InkType, {"UV", "Water based", "Solvent based"}, "String", false, false},
        {kFieldName_TapeHardness, {"Soft", "Medium", "Hard"}, "String", false, false},
        {kFieldName_ImagingOpticsType, {"Optics25", "Optics40", "Optics80"}, "String", false, true},
        {kFieldName_PressBrand, {"Bobst", "Gallus", "Mark Andy", "Nilpeter", "Windmoeller & Hoelscher"}, "String",
         true, false},
        {kFieldName_InkViscosity, {}, "Integer", false, false},
        {kFieldName_AniloxCellVolume, {}, "Float", false, false},
        // A field the catalogue leaves out: no list, no flags.
        {kFieldName_ScreenName, {}, "String", false, false},
    };
    HVN_ServerProxy proxy("localhost");
    for (const Case& c : cases) {
        std::vector<std::string> values = {"stale"};
        proxy.getKeyValues(c.key, values);
        EXPECT_EQ(values, c.values) << c.key;
        XJ_TDict properties;
        proxy.getKeyProperties(c.key, properties);
        EXPECT_EQ(properties.size(), 3u) << c.key;
        EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(properties.get("Type"))->value(), c.type) << c.key;
        EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TBool>(properties.get("Mandatory"))->value(), c.mandatory) << c.key;
        EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TBool>(properties.get("Fixed"))->value(), c.fixed) << c.key;
    }
    // The demo's default ruling is one of the allowed ones.
    PrintingConditionPrintUnit unit;
    makePrintUnitDefaults(unit);
    EXPECT_NE(std::find(rulings.begin(), rulings.end(), std::to_string(unit.screenTechnologyData.screenRuling)),
              rulings.end());

    // Unknown keys, the other name in another spelling included, throw and leave the caller's
    // list and dictionary as they were.
    for (const char* key : {"NoSuchField", "", "screen_ruling", "Screen_Ruling ", "ScreenRulingLPI"}) {
        std::vector<std::string> values = {"kept"};
        EXPECT_THROW(proxy.getKeyValues(key, values), HVN_ServerProxyException) << key;
        EXPECT_EQ(values, std::vector<std::string>{"kept"});
        XJ_TDict properties;
        properties.set("Type", std::make_shared<XJ_TString>("Kept"));
        EXPECT_THROW(proxy.getKeyProperties(key, properties), HVN_ServerProxyException) << key;
        EXPECT_EQ(properties.keys(), std::vector<std::string>{"Type"});
        EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(properties.get("Type"))->value(), "Kept");
    }
}

TEST_F(ServerFixture, HostsCataloguesAndSchemaVersions)
{
    EXPECT_TRUE(__XJ_INITIALIZATION_FUNCTION_HVNServerProxy__());
    EXPECT_THROW(HVN_ServerProxy("db.example.com"), HVN_ServerProxyException);
    EXPECT_THROW(HVN_ServerProxy(""), HVN_ServerProxyException);
    { HVN_ServerProxy proxy("localhost"); }
    rawExecute(storeFile(), "PRAGMA user_version=2");
    try {
        HVN_ServerProxy proxy("localhost");
        ADD_FAILURE() << "a newer schema was opened";
    } catch (const HVN_ServerProxyException& error) {
        EXPECT_NE(std::string(error.what()).find("schema version 2"), std::string::npos) << error.what();
    }
    // Without a readable catalogue there is no server.
    std::filesystem::remove(m_dir / "halvic/fields.json");
    EXPECT_FALSE(__XJ_INITIALIZATION_FUNCTION_HVNServerProxy__());
    EXPECT_THROW(HVN_ServerProxy("localhost"), HVN_ServerProxyException);
    // Nor with a named pipe in its place, which is refused at once, naming what it is.
    const std::filesystem::path pipe = m_dir / "halvic/fields.json";
    ASSERT_TRUE(TestSupport::makeNamedPipe(pipe));
    bool initialised = true;
    std::string refusal;
    EXPECT_TRUE(TestSupport::returnsWithin(pipe, [&] {
        initialised = __XJ_INITIALIZATION_FUNCTION_HVNServerProxy__();
        try {
            HVN_ServerProxy proxy("localhost");
        } catch (const HVN_ServerProxyException& error) {
            refusal = error.what();
        }
    })) << "the field catalogue reader waits";
    EXPECT_FALSE(initialised);
    EXPECT_NE(refusal.find("fields.json is a named pipe, not a regular file"), std::string::npos) << refusal;
}

TEST(Completeness, StageAndKindFollowTheStep)
{
    EXPECT_EQ(CompletenessData().toString(), "0,1,0");
    EXPECT_EQ(CompletenessData(4).stage(), 2);
    EXPECT_EQ(CompletenessData(13).stage(), 3);
    EXPECT_EQ(CompletenessData(16).stage(), 0);
    EXPECT_EQ(CompletenessData(19).stage(), 0);
    EXPECT_TRUE(CompletenessData(19).isCompleted());
    for (int step = 0; step <= 19; ++step) {
        const CompletenessData data(step);
        EXPECT_TRUE(CompletenessData(data.toString()) == data);
        EXPECT_TRUE(CompletenessData(std::to_string(step)) == data);
        if (step != 16 && step != 19) {
            EXPECT_GE(data.stage(), 1);
        }
    }
    for (const char* bad : {"", "20", "-1", "1,1", "1,2,0", "x", "1,1,0,", "1 "})
        EXPECT_THROW(CompletenessData(std::string(bad)), std::invalid_argument) << bad;
    EXPECT_THROW(CompletenessData(20), std::invalid_argument);
}

} // namespace
