// The press database file: reading, saving, navigation and changes.
#include "PressFixture.h"
#include "PressIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/NamedPipe.h>

namespace {

using namespace Quentic;
using QuentaroTest::Count;
using QuentaroTest::PressRoot;

std::shared_ptr<PressIO> Open(const PressRoot& press)
{
    std::shared_ptr<PressIO> io = PressIO::Create(press.root, press.log);
    EXPECT_EQ(io->Status(), 0);
    return io;
}

// name=type:value of every item below parent, groups with their children in brackets.
std::string Dump(const PressIO& io, PressIO::Item parent)
{
    std::string out;
    for (PressIO::Item item = io.FirstChildItem(parent); item; item = io.NextItem(item)) {
        const PressItem read = io.ReadItem(item);
        out += read.name + "=" + std::to_string(read.type) + ":" + read.value;
        if (read.type == Group)
            out += "[" + Dump(io, item) + "]";
        out += ";";
    }
    return out;
}

TEST(QuentaroPressIO, MissingFileReadsEmptyAndIsNotCreated)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    ASSERT_NE(io->Root(), nullptr);
    EXPECT_EQ(io->ItemName(io->Root()), "Quentic-Archive");
    EXPECT_EQ(io->FirstItem(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(press.Database()));
    EXPECT_NE(press.Log().find("Reading database file " + press.Database()), std::string::npos);
}

TEST(QuentaroPressIO, UnreadableFilesFailTable)
{
    const struct {
        const char* what;
        const char* bytes;
        const char* line;
    } cases[] = {
        {"empty", "", "File size invalid"},
        {"not XML", "<Quentic-Archive><a type=\"int\"", "Unhandled exception parsing database file"},
        {"text", "pressinfo", "Unhandled exception parsing database file"},
    };
    for (const auto& c : cases) {
        PressRoot press;
        TestSupport::writeFile(press.Database(), c.bytes);
        auto io = Open(press);
        EXPECT_EQ(io->Read(), -1) << c.what;
        EXPECT_EQ(io->Root(), nullptr);
        EXPECT_EQ(io->FirstItem(), nullptr);
        EXPECT_NE(press.Log().find(std::string("ERROR - PressIO - ") + c.line), std::string::npos) << c.what;
        // Nothing can be saved over the file until a read succeeds.
        EXPECT_EQ(io->Save(), -1);
        EXPECT_NE(press.Log().find("LockForWriting() failed - couldn't sync with file " + press.Database()),
                  std::string::npos);
        EXPECT_FALSE(io->IsLocked());
        EXPECT_EQ(TestSupport::readFile(press.Database()), c.bytes);
        EXPECT_EQ(io->SetInteger("a", 1, io->Root()), -1);
        EXPECT_EQ(TestSupport::readFile(press.Database()), c.bytes);
    }
}

TEST(QuentaroPressIO, AFileThatCannotBeReadFailsAndSurvivesSave)
{
    PressRoot press;
    TestSupport::writeFile(press.Database(), "<Quentic-Archive><a type=\"int\" value=\"1\"/></Quentic-Archive>");
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    ASSERT_EQ(io->SetInteger("a", 2, io->Root()), 0);
    // The file turns unreadable (a loop of links fails to open with ELOOP, whoever runs the test).
    const std::string kept = press.work + "/kept.dat";
    std::filesystem::rename(press.Database(), kept);
    std::filesystem::create_symlink("pressinfo.dat", press.Database());
    EXPECT_EQ(io->Read(), -1);
    EXPECT_NE(press.Log().find("Couldn't read database file"), std::string::npos);
    EXPECT_EQ(io->Save(), -1);
    EXPECT_EQ(io->SetInteger("a", 3, io->Root()), -1);
    EXPECT_TRUE(std::filesystem::is_symlink(press.Database()));
    // Once the file reads again, its content is what the next save builds on.
    std::filesystem::remove(press.Database());
    std::filesystem::rename(kept, press.Database());
    ASSERT_EQ(io->Read(), 0);
    EXPECT_EQ(Dump(*io, io->Root()), "a=1:1;");
}

TEST(QuentaroPressIO, SavedFilesReadBackWholeAndPassXmllint)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    PressIO::Item root = io->Root();
    ASSERT_EQ(io->SetInteger("version", 3, root), 0);
    PressIO::Item group = io->AddContainer("press", root);
    ASSERT_NE(group, nullptr);
    const std::string escaped = "a $b%c d.e/f\\g*h[i]j@k?l:m|n#o<p>q\"r;s & \xC3\xA4\xE2\x82\xAC";
    ASSERT_EQ(io->AddString("name", escaped, group, true), 0);
    ASSERT_EQ(io->AddString("plain", "x < y & \"z\"\ttab\nline", group, false), 0);
    ASSERT_EQ(io->AddDouble("maxwidth", -12.25, group), 0);
    ASSERT_EQ(io->AddContainer("inkset", group) != nullptr, true);
    ASSERT_EQ(io->AddString("Gr\xC3\xBCn", "\xE6\x97\xA5", root, false), 0);
    // 5 kB whose escaped form is far beyond any fixed buffer.
    std::string big;
    for (int i = 0; big.size() < 5000; ++i)
        big += "value " + std::to_string(i) + "/%;";
    ASSERT_EQ(io->AddString("big", big, root, true), 0);
    const std::string before = Dump(*io, io->Root());
    ASSERT_EQ(io->Save(), 0);
    EXPECT_FALSE(io->IsLocked());
    EXPECT_FALSE(io->IsChanged());

    const std::string file = TestSupport::readFile(press.Database());
    EXPECT_EQ(file.rfind("<Quentic-Archive>", 0), 0u) << "no declaration, the root first";
    EXPECT_EQ(file.find('\r'), std::string::npos);
    EXPECT_EQ(file.back(), '\n');
    EXPECT_EQ(TestSupport::commandOutput("xmllint --noout '" + press.Database() + "' 2>&1; echo $?"), "0\n");

    auto again = Open(press);
    ASSERT_EQ(again->Read(), 0);
    EXPECT_EQ(Dump(*again, again->Root()), before);
    PressIO::Item pressItem = again->FindItem("press", again->Root());
    EXPECT_EQ(again->ReadItem(again->FindItem("name", pressItem)).DecodedValue(), escaped);
    EXPECT_EQ(again->ReadItem(again->FindItem("plain", pressItem)).value, "x < y & \"z\"\ttab\nline");
    EXPECT_EQ(again->ReadItem(again->FindItem("maxwidth", pressItem)).doubleValue, -12.25);
    EXPECT_EQ(again->ReadItem(again->FindItem("version", again->Root())).intValue, 3);
    EXPECT_EQ(again->ReadItem(again->FindItem("big", again->Root())).DecodedValue(), big);
    EXPECT_EQ(again->ReadItem(again->FindItem("Gr\xC3\xBCn", again->Root())).value, "\xE6\x97\xA5");
    // Saving what was read writes the same bytes: the old indentation is not kept on top.
    ASSERT_EQ(again->Save(), 0);
    EXPECT_EQ(TestSupport::readFile(press.Database()), file);
    EXPECT_EQ(Count(press.Log(), "Saving database file"), 2u);
}

TEST(QuentaroPressIO, PrettyPrintedFilesOfOthersReadAsItems)
{
    PressRoot press;
    TestSupport::writeFile(press.Database(), "<Quentic-Archive>\r\n  <!-- a note -->\r\n"
                                             "  <a type=\"int\" value=\"7\"/>\r\n  <b type=\"other\" value=\"v\"/>\r\n"
                                             "  <c/>\r\n  <d type=\"group\">\n    <e type=\"double\" value=\"0.5\"/>\n"
                                             "  </d>\n</Quentic-Archive>\n");
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    // An element without attributes is no item; an unknown type reads as None with its value.
    EXPECT_EQ(Dump(*io, io->Root()), "a=1:7;b=-1:v;d=3:[e=2:0.5;];");
    EXPECT_EQ(io->FindItem("c", io->Root()), nullptr);
    EXPECT_EQ(io->ReadItem(io->FindItem("b", io->Root())).intValue, 0);
}

TEST(QuentaroPressIO, SetChangesTheFirstItemAddAppends)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    PressIO::Item root = io->Root();
    ASSERT_EQ(io->AddString("s", "1", root, false), 0);
    ASSERT_EQ(io->AddString("s", "2", root, false), 0);
    ASSERT_EQ(io->SetInteger("n", 5, root), 0);
    ASSERT_EQ(io->SetString("s", "changed", root, false), 0);
    ASSERT_EQ(io->AddString("s", "3", root, false), 0);
    ASSERT_EQ(io->SetInteger("n", 6, root), 0);
    EXPECT_EQ(Dump(*io, root), "s=0:changed;s=0:2;n=1:6;s=0:3;");
    std::vector<std::string> values;
    for (PressIO::Item s = io->FindItem("s", root); s; s = io->FindNextItem("s", s))
        values.push_back(io->ReadItem(s).value);
    EXPECT_EQ(values, (std::vector<std::string>{"changed", "2", "3"}));
    EXPECT_TRUE(io->IsChanged());
    EXPECT_TRUE(io->IsLocked());
}

TEST(QuentaroPressIO, RemoveWhileWalking)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    PressIO::Item group = io->AddContainer("g", io->Root());
    for (const char* name : {"a", "b", "a", "c", "a"})
        ASSERT_EQ(io->AddString(name, name, group, false), 0);
    for (PressIO::Item item = io->FirstChildItem(group); item;)
        item = io->ItemName(item) == "a" ? io->Remove(item) : io->NextItem(item);
    EXPECT_EQ(Dump(*io, group), "b=0:b;c=0:c;");
    PressIO::Item last = io->FindItem("c", group);
    EXPECT_EQ(io->Remove(last), nullptr);
    EXPECT_EQ(io->Remove(io->FindItem("b", group)), nullptr);
    EXPECT_EQ(io->FirstChildItem(group), nullptr);
}

TEST(QuentaroPressIO, MissingItemsAndTypes)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    EXPECT_EQ(io->FindItem("a", nullptr), nullptr);
    EXPECT_EQ(io->AddItem("a", nullptr), nullptr);
    EXPECT_EQ(io->AddContainer("a", nullptr), nullptr);
    EXPECT_FALSE(io->IsLocked()) << "a missing parent takes no lock";
    EXPECT_EQ(press.Log().find("AddItem() failed"), std::string::npos);
    PressIO::Item item = io->AddItem("t", io->Root());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(io->SetItemType(None, item), -1);
    EXPECT_FALSE(item->hasAttributes());
    EXPECT_EQ(io->SetItemType(Group, item), 0);
    EXPECT_EQ(io->SetItemType(17, item), 0);
    EXPECT_EQ(io->ReadItem(item).type, None);
    // Text the file could not carry is refused, the file stays readable.
    EXPECT_EQ(io->SetString("bad", std::string("a\x01z"), io->Root(), false), -1);
    EXPECT_EQ(io->SetString("bad", "\xC3(", io->Root(), false), -1);
    EXPECT_EQ(io->SetString("nul", std::string("a\0b", 3), io->Root(), false), -1);
    EXPECT_EQ(io->SetString("nonchar", "a\xEF\xBF\xBF", io->Root(), false), -1);
    EXPECT_EQ(io->SetString("cr", "a\rb", io->Root(), false), 0);
    EXPECT_EQ(io->SetItemValue("v", nullptr), -1);
    ASSERT_EQ(io->Save(), 0);
    auto again = Open(press);
    EXPECT_EQ(again->Read(), 0);
}

TEST(QuentaroPressIO, SaveWritesWithoutChangesAndKeepsTheLockWhenItFails)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    EXPECT_FALSE(io->IsChanged());
    ASSERT_EQ(io->Save(), 0);
    EXPECT_EQ(TestSupport::readFile(press.Database()), "<Quentic-Archive/>\n");
    EXPECT_FALSE(io->IsLocked());
    // Without a root element the save fails and the lock stays.
    EXPECT_EQ(io->Remove(io->Root()), nullptr);
    EXPECT_EQ(io->Save(), -1);
    EXPECT_TRUE(io->IsLocked());
    EXPECT_TRUE(io->IsChanged());
    EXPECT_EQ(TestSupport::readFile(press.Database()), "<Quentic-Archive/>\n");
    // A read drops the changes and the lock.
    ASSERT_EQ(io->Read(), 0);
    EXPECT_FALSE(io->IsLocked());
    EXPECT_NE(io->Root(), nullptr);
}

// A save through a link to a device is refused: the file stream's line, then a line that says
// the database's name is a device; the device is neither replaced nor opened, and the lock stays.
TEST(QuentaroPressIO, SaveThroughALinkToADeviceSaysSo)
{
    const TestSupport::NotARegularFile& device = TestSupport::sharedFolderHazard("device");
    if (TestSupport::skippedHere(device))
        GTEST_SKIP() << "no device nodes here";
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    ASSERT_EQ(io->LockForWriting(), 0);
    ASSERT_TRUE(device.make(press.Database()));
    const TestSupport::OpenWatch watch(press.Database());
    EXPECT_EQ(io->Save(), -1);
    const std::string log = press.Log();
    const std::string lines = "ERROR - PressIO - Couldn't open file stream\n";
    const size_t at = log.find(lines);
    ASSERT_NE(at, std::string::npos) << log;
    const size_t next = log.find('\n', at + lines.size());
    const std::string following = log.substr(at + lines.size(), next - at - lines.size());
    const std::string cause = "ERROR - PressIO - " + press.Database() + " is a device, not a regular file";
    EXPECT_EQ(following.substr(following.size() - std::min(following.size(), cause.size())), cause) << log;
    EXPECT_TRUE(std::filesystem::is_symlink(press.Database()));
    EXPECT_TRUE(std::filesystem::is_character_file(TestSupport::deviceNodeOf(press.Database())));
    EXPECT_FALSE(watch.opened()) << "the save opened the device";
    EXPECT_TRUE(io->IsLocked());
}

TEST(QuentaroPressIO, ChangesNeedTheLock)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    EXPECT_EQ(io->SetChanged(), -1);
    EXPECT_NE(press.Log().find("Setting 'changed' on unlocked file " + press.Database()), std::string::npos);
    ASSERT_EQ(io->LockForWriting(), 0);
    EXPECT_EQ(io->SetChanged(), 0);
    EXPECT_TRUE(io->IsChanged());
    io.reset(); // never saves
    EXPECT_FALSE(std::filesystem::exists(press.Database()));
    EXPECT_NE(press.Log().find("Closing database file " + press.Database()), std::string::npos);
}

TEST(QuentaroPressIO, ExternalEntitiesAreNotResolved)
{
    PressRoot press;
    const std::string secret = (press.dir / "secret.txt").string();
    TestSupport::writeFile(secret, "SECRET");
    TestSupport::writeFile(press.Database(), "<!DOCTYPE Quentic-Archive [<!ENTITY x SYSTEM \"file://" + secret +
                                                 "\">]>\n<Quentic-Archive><a type=\"string\" value=\"&x;\"/>"
                                                 "</Quentic-Archive>");
    auto io = Open(press);
    if (io->Read() == 0) {
        const PressItem read = io->ReadItem(io->FindItem("a", io->Root()));
        EXPECT_EQ(read.value.find("SECRET"), std::string::npos);
    }
    // Entities that expand without bound are refused.
    TestSupport::writeFile(press.Database(), "<!DOCTYPE Quentic-Archive [<!ENTITY a \"aaaaaaaaaa\">"
                                             "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
                                             "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
                                             "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
                                             "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">]>"
                                             "<Quentic-Archive><a type=\"string\" value=\"&e;\"/></Quentic-Archive>");
    EXPECT_EQ(io->Read(), -1);
}

TEST(QuentaroPressIOLocale, DoublesAreWrittenAndReadInTheCLocale)
{
    PressRoot press;
    auto io = Open(press);
    ASSERT_EQ(io->Read(), 0);
    ASSERT_EQ(io->SetDouble("d", 0.5, io->Root()), 0);
    ASSERT_EQ(io->SetDouble("d", 0.5, io->Root()), 0);
    ASSERT_EQ(io->SetDouble("big", 1234567.125, io->Root()), 0);
    const PressItem read = io->ReadItem(io->FindItem("d", io->Root()));
    EXPECT_EQ(read.type, Double);
    EXPECT_EQ(read.value, "0.500000");
    EXPECT_EQ(read.doubleValue, 0.5);
    EXPECT_EQ(io->ReadItem(io->FindItem("big", io->Root())).value, "1234567.125000");
    ASSERT_EQ(io->Save(), 0);
    auto again = Open(press);
    ASSERT_EQ(again->Read(), 0);
    EXPECT_EQ(again->ReadItem(again->FindItem("d", again->Root())).doubleValue, 0.5);
    EXPECT_EQ(again->ReadItem(again->FindItem("big", again->Root())).doubleValue, 1234567.125);
}

} // namespace
