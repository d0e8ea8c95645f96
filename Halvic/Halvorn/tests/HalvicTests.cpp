// The printing-condition database on a temporary store: failures become one box each, the
// state file follows the server, and measurement folders are removed only where they belong.
#include "TestInstallation.h"

#include <HalvornCore/HVN_Halvic.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <Bellimont/FieldNames.h>
#include <Kindovar/TypedValues.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/SqliteConnections.h>
#include <TestSupport/SqliteWriteLock.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class Database : public HalvornTest::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        m_server.emplace("XJ_SERVER", std::nullopt);
        m_timeout.emplace("BELLIMONT_BUSY_TIMEOUT", std::string("50"));
        m_database = std::make_unique<HVN_Halvic>();
    }
    void TearDown() override
    {
        m_database.reset();
        m_timeout.reset();
        m_server.reset();
        Installation::TearDown();
    }
    std::string storeFile() const { return root() + "halvic/printingconditions.sqlite"; }
    // The detail of a failure of the store: SQLite's reason and the store's file.
    std::string storeFailure(const char* reason) const
    {
        return std::string(reason) + " (printing-condition store " + storeFile() + ")";
    }
    HVN_PrintingCondition named(const std::string& name) const
    {
        HVN_PrintingCondition p;
        makePrintingConditionRecordDefaults(p);
        p.name = name;
        p.indexSelectedForLinearizing = 1;
        return p;
    }
    // Runs SQL on the store from outside the server.
    void executeOnStore(const char* sql) const
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storeFile().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    std::unique_ptr<HVN_Halvic> m_database;
    std::optional<HalvornTest::ScopedEnvironment> m_server;
    std::optional<HalvornTest::ScopedEnvironment> m_timeout;
};

}  // namespace

TEST_F(Database, AddedRecordsComeBackWithTheirWizardState)
{
    HVN_PrintingCondition p = named("Press 1");
    p.selectedScreenTechnology = "AM";
    ASSERT_TRUE(m_database->addPrintingCondition(p));
    EXPECT_TRUE(fs::exists(root() + "measurements/Press_1/tqz.state"));

    const auto& rows = m_database->getOverviewParametersTable({kFieldName_PrintingConditionName}, 0, 4294967295u);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].values.at(kFieldName_PrintingConditionName), "Press 1");
    HVN_PrintingCondition back;
    m_database->getPrintingCondition(rows[0].key, back);
    EXPECT_EQ(back.name, "Press 1");
    EXPECT_EQ(back.indexSelectedForLinearizing, 1);
    EXPECT_EQ(back.selectedScreenTechnology, "AM");

    back.selectedScreenTechnology = "FM";
    EXPECT_TRUE(m_database->updatePrintingCondition(back));
    EXPECT_NE(TestSupport::readFile(root() + "measurements/Press_1/tqz.state").find("=FM\n"), std::string::npos);
    EXPECT_TRUE(m_database->removePrintingCondition(back.key));
    EXPECT_TRUE(fs::exists(root() + "measurements/Press_1"));
}

TEST_F(Database, AddWhileAnotherProcessHoldsTheStoreShowsOneBox)
{
    bool locked = false;
    auto holder = TestSupport::holdWriteLock(storeFile(), locked);
    ASSERT_TRUE(locked);

    HalvornTest::BoxRecorder boxes;
    EXPECT_FALSE(m_database->addPrintingCondition(named("Busy")));
    holder.kill(SIGKILL);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Cannot connect to the printing-condition server."));
    EXPECT_EQ(boxes.boxes()[0].detail.toStdString(), storeFailure("database is locked"));
    EXPECT_FALSE(fs::exists(root() + "measurements/Busy/tqz.state"));
}

// A copy added to a store that cannot be written or to one on a full disk: the one server box,
// whose detail is SQLite's reason with the store's file; no state file is written.
TEST_F(Database, ACopyOnAReadOnlyOrFullStoreShowsTheReasonAndTheStore)
{
    ASSERT_TRUE(m_database->addPrintingCondition(named("Kept")));
    const struct {
        const char* what;
        std::string (*make)(sqlite3*);
        const char* reason;
    } stores[] = {
        {"read-only", &TestSupport::SqliteConnections::makeReadOnly, "attempt to write a readonly database"},
        {"full", &TestSupport::SqliteConnections::makeFull, "database or disk is full"},
    };
    for (const auto& store : stores) {
        m_database.reset();
        TestSupport::SqliteConnections connections;
        m_database = std::make_unique<HVN_Halvic>();
        ASSERT_FALSE(connections.connections().empty()) << store.what;
        ASSERT_EQ(store.make(connections.connections().back()), "") << store.what;

        HalvornTest::BoxRecorder boxes;
        HVN_PrintingCondition copy = named("Copy of Kept");
        // More than a page: the full store has no room for it.
        copy.description = std::string(20000, 'd');
        EXPECT_FALSE(m_database->addPrintingCondition(copy)) << store.what;
        ASSERT_EQ(boxes.boxes().size(), 1u) << store.what;
        EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Cannot connect to the printing-condition server."));
        EXPECT_EQ(boxes.boxes()[0].detail.toStdString(), storeFailure(store.reason)) << store.what;
        EXPECT_FALSE(fs::exists(root() + "measurements/Copy_of_Kept/tqz.state")) << store.what;
        EXPECT_EQ(m_database->getOverviewParametersTable({kFieldName_PrintingConditionName}, 0, 4294967295u).size(), 1u)
            << store.what;
    }
}

TEST_F(Database, NameCheckIsFalseWithABoxOnlyForAFailure)
{
    HalvornTest::BoxRecorder boxes;
    EXPECT_TRUE(m_database->isValidPrintingConditionName("Fresh"));
    EXPECT_FALSE(m_database->isValidPrintingConditionName(""));
    EXPECT_TRUE(boxes.boxes().empty());

    const auto& before = m_database->getOverviewParametersTable({kFieldName_PrintingConditionName}, 0, 4294967295u);
    executeOnStore("DROP TABLE records");
    EXPECT_FALSE(m_database->isValidPrintingConditionName("Fresh"));
    EXPECT_EQ(boxes.boxes().size(), 1u);
    // The overview list is the same object, also after a failure.
    const auto& after = m_database->getOverviewParametersTable({kFieldName_PrintingConditionName}, 0, 4294967295u);
    EXPECT_EQ(&before, &after);
    EXPECT_EQ(boxes.boxes().size(), 2u);
}

TEST_F(Database, KeyPropertiesOfAnUnknownFieldNameTheKey)
{
    HalvornTest::BoxRecorder boxes;
    XJ_TDict properties;
    m_database->getKeyProperties(kFieldName_InkSetName, properties);
    EXPECT_TRUE(boxes.boxes().empty());
    m_database->getKeyProperties("NoSuchField", properties);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Printing-condition server error"));
    EXPECT_TRUE(boxes.boxes()[0].detail.endsWith(QStringLiteral("NoSuchField"))) << boxes.boxes()[0].detail.toStdString();
    EXPECT_TRUE(m_database->getKeyValues("NoSuchField").isEmpty());
}

TEST_F(Database, KeyQueriesOfTheWizard)
{
    HalvornTest::BoxRecorder boxes;
    // The inks table's rulings, by the name it asks with.
    EXPECT_EQ(m_database->getKeyValues("Screen_Ruling"),
              QStringList({"100", "120", "133", "150", "175", "200"}));
    EXPECT_EQ(m_database->getKeyValues(kFieldName_PressBrand).last(), QStringLiteral("Windmoeller & Hoelscher"));
    EXPECT_TRUE(m_database->getKeyValues(kFieldName_ConsumableName).isEmpty());
    XJ_TDict properties;
    m_database->getKeyProperties("Screen_Ruling", properties);
    EXPECT_EQ(XJ_TObject::DynamicCast<XJ_TString>(properties.get("Type"))->value(), "Integer");
    EXPECT_TRUE(XJ_TObject::DynamicCast<XJ_TBool>(properties.get("Fixed"))->value());
    EXPECT_TRUE(boxes.boxes().empty());

    // An unknown key: the values' box and an empty list; the properties' box and the
    // dictionary as it was.
    EXPECT_TRUE(m_database->getKeyValues("Screen Ruling").isEmpty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, QStringLiteral("Cannot connect to the printing-condition server."));
    EXPECT_EQ(boxes.boxes()[0].detail, QStringLiteral("unknown printing-condition field \"Screen Ruling\""));
    XJ_TDict kept;
    kept.set("Mandatory", std::make_shared<XJ_TBool>(true));
    m_database->getKeyProperties("Screen Ruling", kept);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[1].detail, QStringLiteral("Unknown parameterScreen Ruling"));
    EXPECT_EQ(kept.keys(), std::vector<std::string>{"Mandatory"});
    EXPECT_TRUE(XJ_TObject::DynamicCast<XJ_TBool>(kept.get("Mandatory"))->value());
}

TEST_F(Database, MeasurementFoldersAreRemovedOnlyWhereTheyBelong)
{
    TestSupport::writeFile(getMeasurementsFolder("Keep") + "tqz.state", "x");
    TestSupport::writeFile(getMeasurementsSubfolder("Old", 0) + "a.it8", "x");

    HVN_Halvic::deleteMeasurementFolder("Old");
    EXPECT_FALSE(fs::exists(root() + "measurements/Old"));
    HVN_Halvic::deleteMeasurementFolder("Gone");
    EXPECT_FALSE(fs::exists(root() + "measurements/Gone"));
    for (const char* refused : {"", ".", "..", "a\nb"})
        HVN_Halvic::deleteMeasurementFolder(refused);
    EXPECT_TRUE(fs::exists(root() + "measurements/Keep/tqz.state"));
    EXPECT_FALSE(fs::exists(root() + "measurements/a\nb"));
}
