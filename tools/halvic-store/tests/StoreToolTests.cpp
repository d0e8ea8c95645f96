// The halvic-store program: import, export and check on a store of its own, its exit status
// and messages.
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/NamedPipe.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

class StoreTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir / "halvic");
        fs::copy_file(TestSupport::dataDir() / "mondavel" / "halvic" / "fields.json", dir / "halvic" / "fields.json");
    }
    TestSupport::ChildExit run(std::vector<std::string> args, std::string* output = nullptr)
    {
        args.insert(args.begin(), {HALVIC_STORE_PROGRAM, "--mondavel", dir.path().string()});
        // Both streams, so that a test sees the message of a failure.
        std::string command;
        for (const std::string& arg : args)
            command += "'" + arg + "' ";
        return TestSupport::runProgram({"/bin/sh", "-c", command + "2>&1"}, output);
    }
    std::string sqlite(const std::string& sql)
    {
        return TestSupport::commandOutput("sqlite3 '" + (dir / "halvic" / "printingconditions.sqlite").string() +
                                          "' \"" + sql + "\"");
    }

    TestSupport::TempDir dir;
};

} // namespace

TEST_F(StoreTool, ImportCheckExport)
{
    const fs::path demo = TestSupport::dataDir() / "mondavel" / "halvic" / "demo-records.json";
    std::string output;
    EXPECT_EQ(run({"import", demo.string()}, &output).code, 0) << output;
    EXPECT_EQ(output, "imported 5 records\n");
    EXPECT_EQ(run({"check"}, &output).code, 0);
    EXPECT_EQ(output, "ok: 5 records\n");

    const fs::path exported = dir / "export.json";
    EXPECT_EQ(run({"export", exported.string()}, &output).code, 0) << output;
    std::string toStdout;
    EXPECT_EQ(run({"export"}, &toStdout).code, 0);
    EXPECT_EQ(TestSupport::readFile(exported), toStdout);
    EXPECT_NE(toStdout.find("\"Folienverpackung Gr\u00fcn \u2013 Windm\u00f6ller\""), std::string::npos);

    // Importing the same records again changes nothing and says why.
    EXPECT_EQ(run({"import", exported.string()}, &output).code, 1);
    EXPECT_NE(output.find("is taken"), std::string::npos) << output;
    EXPECT_EQ(sqlite("SELECT COUNT(*) FROM records"), "5\n");
}

TEST_F(StoreTool, CheckReportsADamagedStore)
{
    std::string output;
    ASSERT_EQ(run({"import", (TestSupport::dataDir() / "mondavel" / "halvic" / "demo-records.json").string()}).code, 0);
    sqlite("UPDATE records SET body = 'x' WHERE name = 'Label Gallus PP'");
    EXPECT_EQ(run({"check"}, &output).code, 1);
    EXPECT_NE(output.find("not JSON"), std::string::npos) << output;
    EXPECT_EQ(run({"export"}, &output).code, 1);
    EXPECT_NE(output.find("damaged"), std::string::npos) << output;
}

TEST_F(StoreTool, BadCallsAndMissingCatalogue)
{
    std::string output;
    EXPECT_EQ(run({}, &output).code, 2);
    EXPECT_NE(output.find("usage:"), std::string::npos);
    EXPECT_EQ(run({"import"}).code, 2);
    EXPECT_EQ(run({"import", (dir / "none.json").string()}, &output).code, 1);
    EXPECT_NE(output.find("cannot read"), std::string::npos);
    fs::remove(dir / "halvic" / "fields.json");
    EXPECT_EQ(run({"check"}, &output).code, 1);
    EXPECT_NE(output.find("field catalogue"), std::string::npos) << output;
    // Named pipes in place of the document and of the catalogue are refused at once.
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "pipe.json"));
    ASSERT_TRUE(TestSupport::makeNamedPipe(dir / "halvic" / "fields.json"));
    TestSupport::ChildExit end = run({"import", (dir / "pipe.json").string()}, &output);
    EXPECT_FALSE(end.timedOut) << "the import waits";
    EXPECT_EQ(end.code, 1);
    EXPECT_NE(output.find("cannot read"), std::string::npos) << output;
    end = run({"check"}, &output);
    EXPECT_FALSE(end.timedOut) << "the check waits";
    EXPECT_EQ(end.code, 1);
    EXPECT_NE(output.find("fields.json is a named pipe"), std::string::npos) << output;
}
