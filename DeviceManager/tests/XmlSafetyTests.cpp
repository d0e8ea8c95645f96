// Archives from outside: the XML reader resolves no external entity or DTD and refuses
// entity bombs and deep nesting.
#include <gtest/gtest.h>

#include "Archives.h"
#include "SampleRecord.h"

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

namespace {

using namespace Kastrel;

TEST(KastrelXmlSafety, ExternalEntitiesResolveNothing)
{
    ASSERT_EQ(InitializeXmlLibrary(), 0);
    TestSupport::TempDir dir;
    const auto secret = dir / "secret.txt";
    TestSupport::writeFile(secret, "SECRET");
    const std::string path = (dir / "device.xml").string();
    TestSupport::writeFile(path, "<!DOCTYPE Devicemanager-Archive [<!ENTITY e SYSTEM \"file://" + secret.string() +
                                     "\">]>\n<Devicemanager-Archive><Comment value=\"[&e;]\"/></Devicemanager-Archive>");
    TReader* reader = OpenReader(path.c_str(), TDM::kIOXML);
    if (reader) {
        KastrelTest::SampleRecord record;
        record.Read(*reader);
        EXPECT_EQ(record.comment.find("SECRET"), std::string::npos) << record.comment;
        DeleteReader(reader);
    }
}

TEST(KastrelXmlSafety, BombsAndDeepNestingAreRefused)
{
    ASSERT_EQ(InitializeXmlLibrary(), 0);
    TestSupport::TempDir dir;
    const std::string path = (dir / "device.xml").string();
    std::string bomb = "<!DOCTYPE Devicemanager-Archive [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 8; ++i) {
        bomb += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            bomb += "&l" + std::to_string(i - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><Devicemanager-Archive><Comment value=\"&l8;\"/></Devicemanager-Archive>";
    TestSupport::writeFile(path, bomb);
    EXPECT_EQ(OpenReader(path.c_str(), TDM::kIOXML), nullptr);

    std::string deep = "<Devicemanager-Archive>";
    for (int i = 0; i < 10000; ++i)
        deep += "<G>";
    for (int i = 0; i < 10000; ++i)
        deep += "</G>";
    deep += "</Devicemanager-Archive>";
    TestSupport::writeFile(path, deep);
    EXPECT_EQ(OpenReader(path.c_str(), TDM::kIOXML), nullptr);
}

} // namespace
