// Print-run, measurement and termination tickets and reply files: the attributes python's
// xml.etree reads from the written files, the names the files get in the hot folder, the
// failures that write nothing, and the readers over hand-written files.
#include "TicketFixture.h"

#include "HotFolder.h"
#include "JSONTicket.h"

#include <Quentaro/Quentaro.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <functional>

namespace {

using namespace QuentaroTest;
using Quentic::TicketItems;

const Attributes kPlainCommand{{"cmdName", "createPrintRun"},     {"name", "Run 1"},
                               {"author", "Orbanel"},             {"file", "/out/run 1.pdf"},
                               {"editable", "false"},             {"autoStartPrepress", "true"},
                               {"useLucentar", "true"},           {"useCMS", "keepAllChannels"},
                               {"inkSet", "CMYK"},                {"substrate", "Gloss"},
                               {"screen", "AM"},                  {"inkGroupType", "UV"}};

struct TicketCase {
    const char* label;
    std::function<void(QNBPressInfo&, TicketItems&)> change;
    Attributes added;                  // to the plain ticket's attributes, replacing same names
    std::vector<std::string> removed;  // from them
};

void AllCapabilities(QNBPressInfo& press)
{
    press.magenta1 = press.mirroring = press.white = press.rotate = press.inkLimitation = true;
}

const std::vector<TicketCase>& TicketCases()
{
    static const std::vector<TicketCase> cases{
        {"plain", [](QNBPressInfo&, TicketItems&) {}, {}, {}},
        {"repeat length 500", [](QNBPressInfo&, TicketItems& t) { t.repeatLength = 500; }, {{"repeatLength", "500"}}, {}},
        {"repeat length 0.00001", [](QNBPressInfo&, TicketItems& t) { t.repeatLength = 0.00001; },
         {{"repeatLength", "1e-05"}}, {}},
        {"repeat length 1234.5678", [](QNBPressInfo&, TicketItems& t) { t.repeatLength = 1234.5678; },
         {{"repeatLength", "1234.57"}}, {}},
        {"repeat length 0", [](QNBPressInfo&, TicketItems& t) { t.repeatLength = 0; }, {}, {}},
        {"step and repeat",
         [](QNBPressInfo&, TicketItems& t) {
             t.repeatLength = 500;
             t.stepAndRepeat = true;
             t.verticalGap = 1.5;
             t.horizontalGap = 12.25;
             t.rotation = 1;
         },
         {{"stepAndRepeatActive", "true"}, {"gapVertical", "1.50000"}, {"gapHorizontal", "12.25000"}}, {}},
        {"step and repeat, rotate support",
         [](QNBPressInfo& p, TicketItems& t) {
             p.rotate = true;
             t.stepAndRepeat = true;
             t.rotation = 3;
         },
         {{"stepAndRepeatActive", "true"}, {"gapVertical", "0.00000"}, {"gapHorizontal", "0.00000"},
          {"repeatCellOrientation", "270"}},
         {}},
        {"measurement",
         [](QNBPressInfo&, TicketItems& t) {
             t.measurement = true;
             t.amountOfPatches = 24;
             t.referenceId = 4000000000u;
             t.fileType = 7;
         },
         {{"cmdName", "CreateMeasurement"}, {"SPM", "true"}, {"amount_of_patches", "24"},
          {"reference_ID", "4000000000"}, {"file_type", ""}, {"version", "1.0"}},
         {}},
        {"measurement of Pantone",
         [](QNBPressInfo&, TicketItems& t) {
             t.measurement = true;
             t.fileType = 0;
         },
         {{"cmdName", "CreateMeasurement"}, {"SPM", "true"}, {"amount_of_patches", "0"}, {"reference_ID", "0"},
          {"file_type", "Pantone"}, {"version", "1.0"}},
         {}},
        {"measurement of a substrate",
         [](QNBPressInfo&, TicketItems& t) {
             t.measurement = true;
             t.fileType = 1;
         },
         {{"cmdName", "CreateMeasurement"}, {"SPM", "true"}, {"amount_of_patches", "0"}, {"reference_ID", "0"},
          {"file_type", "Substrate"}, {"version", "1.0"}},
         {}},
        {"all capabilities, flags clear", [](QNBPressInfo& p, TicketItems&) { AllCapabilities(p); },
         {{"generateExtraMagenta", "false"}, {"mirror", "false"}, {"whiteLayerForColorCharts", "false"},
          {"rotation", "0"}},
         {}},
        {"all capabilities, flags set",
         [](QNBPressInfo& p, TicketItems& t) {
             AllCapabilities(p);
             t.extraMagenta = t.mirror = t.whiteLayer = t.autoSubmit = true;
             t.rotation = 3;
             t.inkLimitationSet = "Heavy";
             t.pdlCreator = "Maker 2";
         },
         {{"generateExtraMagenta", "true"}, {"mirror", "true"}, {"whiteLayerForColorCharts", "true"},
          {"rotation", "3"}, {"inkLimitationSet", "Heavy"}, {"autoSubmitToPress", "true"}, {"PDL_creator", "Maker 2"}},
         {}},
        {"flags set, no capabilities",
         [](QNBPressInfo&, TicketItems& t) {
             t.extraMagenta = t.mirror = t.whiteLayer = true;
             t.rotation = 1;
             t.inkLimitationSet = "Heavy";
         },
         {}, {}},
        {"lower-case letters of the colour library", [](QNBPressInfo&, TicketItems& t) { t.configSpec.inkSetNumber = 14; },
         {{"inkSet", "CMYKVG"}}, {}},
        {"seven inks", [](QNBPressInfo&, TicketItems& t) { t.configSpec.inkSetNumber = 18; }, {{"inkSet", "CMYKOVG"}}, {}},
        {"ink set override", [](QNBPressInfo&, TicketItems& t) { t.inkSetOverride = 3; }, {{"inkSet", "CMYKO"}}, {}},
        {"empty configuration texts",
         [](QNBPressInfo&, TicketItems& t) { t.configSpec = QNBConfigSpec{1, "", "", ""}; },
         {{"inkSet", "CMY"}}, {"substrate", "screen", "inkGroupType"}},
        {"markup and non-ASCII in texts",
         [](QNBPressInfo&, TicketItems& t) {
             t.name = "<a & \"b\"> 'c'";
             t.file = "/out/Grüße €.pdf";
             t.pressId = "Ä&<";
         },
         {{"name", "<a & \"b\"> 'c'"}, {"file", "/out/Grüße €.pdf"}}, {}},
    };
    return cases;
}

class TicketLocale : public ::testing::Test {
protected:
    TicketRoot root;
};

TEST_F(TicketLocale, PrintRunTicketsAsPythonReadsThem)
{
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < TicketCases().size(); ++i) {
        const TicketCase& c = TicketCases()[i];
        QNBPressInfo press = PlainPress(root.hot + std::to_string(i));
        TicketItems ticket = PlainTicket();
        c.change(press, ticket);
        ASSERT_EQ(Quentic::WritePrintRunTicket(press, ticket), 0) << c.label;
        paths.push_back(press.hotFolder + "/job.xml");
        const std::string text = TestSupport::readFile(paths.back());
        // The root element and nothing before it: no declaration, no byte-order mark.
        EXPECT_EQ(text.rfind("<DFETestScript", 0), 0u) << c.label;
        EXPECT_EQ(FilesBelow(press.hotFolder), std::vector<std::string>{"job.xml"}) << c.label;
    }
    const auto files = ReadByPython(paths);
    ASSERT_EQ(files.size(), paths.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        const TicketCase& c = TicketCases()[i];
        Attributes command = kPlainCommand;
        for (const auto& [name, value] : c.added)
            command[name] = value;
        for (const std::string& name : c.removed)
            command.erase(name);
        EXPECT_EQ(files[i].first, "DFETestScript") << c.label;
        ASSERT_EQ(files[i].second.size(), 2u) << c.label;
        EXPECT_EQ(files[i].second[0].tag, "ServerInfo");
        EXPECT_EQ(files[i].second[0].attributes,
                  (Attributes{{"PressID", std::string(c.label).rfind("markup", 0) == 0 ? "Ä&<" : "P-1"}}));
        EXPECT_EQ(files[i].second[1].tag, "Command");
        EXPECT_EQ(files[i].second[1].attributes, command) << c.label;
    }
}

TEST_F(TicketLocale, TheNineInkSetsReadBackAsTheirNumbers)
{
    std::vector<std::string> names;
    for (const int set : {0, 1, 3, 4, 6, 10, 12, 14, 18}) {
        TicketItems ticket = PlainTicket();
        ticket.configSpec.inkSetNumber = set;
        ticket.jobName = "set " + std::to_string(set);
        ASSERT_EQ(Quentic::WritePrintRunTicket(PlainPress(root.hot), ticket), 0) << set;
        EXPECT_EQ(QNB_GetInkSetFromXML(root.hot + "/" + ticket.jobName + ".xml"), set);
        names.push_back(Quentic::InkSetToTicketName(set));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CMYK", "CMY", "CMYKO", "CMYKG", "CMYKV", "CMYKOG", "CMYKOV", "CMYKVG",
                                               "CMYKOVG"}));
    // Sets whose letters are none of the nine names.
    for (const int set : {2, 5, 9, 15, 24, 99, -1})
        EXPECT_EQ(Quentic::InkSetToTicketName(set), set == 15 ? "CMYKOVG" : "") << set;
}

TEST_F(TicketLocale, FailuresWriteNothing)
{
    struct Failure {
        const char* label;
        std::function<void(TicketItems&)> change;
    };
    const std::vector<Failure> failures{
        {"a red ink", [](TicketItems& t) { t.configSpec.inkSetNumber = 2; }},
        {"an unknown set", [](TicketItems& t) { t.configSpec.inkSetNumber = 99; }},
        {"an override without name", [](TicketItems& t) { t.inkSetOverride = 9; }},
        {"no set", [](TicketItems& t) { t.configSpec.inkSetNumber = -1; }},
        {"job name ../x", [](TicketItems& t) { t.jobName = "../x"; }},
        {"job name a/b", [](TicketItems& t) { t.jobName = "a/b"; }},
        {"job name a\\b", [](TicketItems& t) { t.jobName = "a\\b"; }},
        {"job name ..", [](TicketItems& t) { t.jobName = ".."; }},
        {"job name .", [](TicketItems& t) { t.jobName = "."; }},
        {"empty job name", [](TicketItems& t) { t.jobName.clear(); }},
        {"job name with a line break", [](TicketItems& t) { t.jobName = "a\nb"; }},
        {"job name with DEL", [](TicketItems& t) { t.jobName = "a\x7f"; }},
        {"a gap that is no number", [](TicketItems& t) {
             t.stepAndRepeat = true;
             t.verticalGap = std::nan("");
         }},
        {"text that is not UTF-8", [](TicketItems& t) { t.name = "\xff\xfe"; }},
    };
    for (const Failure& f : failures) {
        TicketItems ticket = PlainTicket();
        f.change(ticket);
        EXPECT_EQ(Quentic::WritePrintRunTicket(PlainPress(root.hot), ticket), -1) << f.label;
        EXPECT_EQ(FilesBelow(root.spool.path()), std::vector<std::string>()) << f.label;
    }
    // A press whose hot folder cannot be made (its parent is missing).
    EXPECT_EQ(Quentic::WritePrintRunTicket(PlainPress(root.hot + "/a/b"), PlainTicket()), -1);
    EXPECT_EQ(Quentic::WritePrintRunTicket(PlainPress(""), PlainTicket()), -1);
    EXPECT_EQ(FilesBelow(root.spool.path()), std::vector<std::string>());
}

TEST(Tickets, NamesInTheHotFolder)
{
    TicketRoot root;
    // The press's folder in normal form: a missing last folder is made.
    QNBPressInfo press = PlainPress(root.spool.path().string() + "/x/../hot");
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Quentic::WritePrintRunTicket(press, PlainTicket()), 0);
    EXPECT_EQ(FilesBelow(root.hot), (std::vector<std::string>{"job (2).xml", "job (3).xml", "job.xml"}));
    EXPECT_TRUE(std::filesystem::is_directory(root.hot + "/cold"));
    // The override is the folder as given.
    TicketItems ticket = PlainTicket();
    ticket.hotFolderOverride = root.spool.path().string() + "/other";
    ASSERT_EQ(Quentic::WritePrintRunTicket(press, ticket), 0);
    EXPECT_EQ(FilesBelow(ticket.hotFolderOverride), std::vector<std::string>{"job.xml"});
    // A folder bearing the free name: the move fails and the ticket stays in "cold".
    const std::string blocked = root.spool.path().string() + "/blocked";
    std::filesystem::create_directories(blocked + "/job.xml");
    EXPECT_EQ(Quentic::WritePrintRunTicket(PlainPress(blocked), PlainTicket()), -1);
    EXPECT_EQ(FilesBelow(blocked), std::vector<std::string>{"cold/job.xml"});
}

TEST_F(TicketLocale, TerminationTicketsAsPythonReadsThem)
{
    struct Case {
        int type;
        const char* errorCode;
        Attributes command;
        const char* order; // what ReadTerminationOrder gives
    };
    const std::vector<Case> cases{
        {0, "E7", {{"cmdName", "CancelMeasurement"}, {"reference_ID", "ref"}, {"version", "1.0"}}, "ref"},
        {1, "", {{"cmdName", "Error"}, {"reference_ID", "ref"}, {"version", "1.0"}}, "ref"},
        {1, "E42", {{"cmdName", "Error"}, {"errorCode", "E42"}, {"reference_ID", "ref"}, {"version", "1.0"}}, "ref"},
        {5, "E42", {{"reference_ID", "ref"}, {"version", "1.0"}}, ""},
    };
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string folder = root.hot + std::to_string(i);
        const auto type = static_cast<Quentic::TerminationType>(cases[i].type);
        ASSERT_EQ(Quentic::WriteTerminationTicketFile("P-1", folder, type, "ref", cases[i].errorCode), 0);
        paths.push_back(folder + "/ref.xml");
        EXPECT_EQ(Quentic::ReadTerminationOrder(paths.back()), cases[i].order) << i;
    }
    const auto files = ReadByPython(paths);
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(files[i].first, "DFETestScript");
        ASSERT_EQ(files[i].second.size(), 2u);
        EXPECT_EQ(files[i].second[0].attributes, (Attributes{{"PressID", "P-1"}}));
        EXPECT_EQ(files[i].second[1].tag, "Command");
        EXPECT_EQ(files[i].second[1].attributes, cases[i].command) << i;
    }
    // A second order of the same reference id while the first still lies there.
    ASSERT_EQ(Quentic::WriteTerminationTicketFile("P-1", root.hot + "0", Quentic::Cancel, "ref", ""), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(root.hot + "0/ref (2).xml"));
    for (const char* bad : {"", ".", "..", "../ref", "a/b", "a\\b", "a\tb"})
        EXPECT_EQ(Quentic::WriteTerminationTicketFile("P-1", root.hot + "9", Quentic::Cancel, bad, ""), -1) << bad;
    EXPECT_FALSE(std::filesystem::exists(root.hot + "9"));
    EXPECT_EQ(Quentic::WriteTerminationTicketFile("P-1", "", Quentic::Cancel, "ref", ""), -1);
}

// Hand-written files for the readers.
class TicketFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& text)
    {
        const std::string path = (dir / ("f" + std::to_string(count++) + ".xml")).string();
        TestSupport::writeFile(path, text);
        return path;
    }
    TestSupport::TempDir dir;
    int count = 0;
};

TEST_F(TicketFiles, Readers)
{
    struct Case {
        const char* text;
        const char* file;        // ReadDestinationFile
        const char* jobId;       // ReadJobId
        const char* termination; // ReadTerminationOrder
        int inkSet;              // QNB_GetInkSetFromXML
        bool magenta;            // QNB_GetMOneFromXML
    };
    const std::vector<Case> cases{
        {"<DFETestScript><ServerInfo PressID='p'/><Command cmdName='createPrintRun' file='/a.pdf' reference_ID='12' "
         "inkSet='CMYKVG' generateExtraMagenta='true'/></DFETestScript>",
         "/a.pdf", "12", "", 14, true},
        {"<DFETestScript><Command cmdName='CreateMeasurement' reference_ID='7' inkSet='CMYKGV' "
         "generateExtraMagenta='TRUE'/></DFETestScript>",
         "", "7", "", -1, false},
        {"<DFETestScript><Command cmdName='CancelMeasurement' reference_ID='r1'/></DFETestScript>", "", "r1", "r1", -1,
         false},
        {"<DFETestScript><Command cmdName='Error'/></DFETestScript>", "", "", "", -1, false},
        {"<DFETestScript><Command cmdName='error' reference_ID='r2'/></DFETestScript>", "", "r2", "", -1, false},
        // Found below the root at any depth, the first in document order; the root never counts.
        {"<DFETestScript><a><b><Command file='deep' inkSet='CMYKOVG'/></b></a><Command file='second'/></DFETestScript>",
         "deep", "", "", 18, false},
        {"<Command file='root' inkSet='CMYK' cmdName='Error' reference_ID='r'/>", "", "", "", -1, false},
        {"<DFETestScript><Command inkSet='' generateExtraMagenta='false'/></DFETestScript>", "", "", "", -1, false},
        {"not XML at all", "", "", "", -1, false},
        {"<DFETestScript><Command file='cut'", "", "", "", -1, false},
        {"", "", "", "", -1, false},
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.text);
        EXPECT_EQ(QNB_GetDestinationFilePathFromXML(path), c.file) << c.text;
        EXPECT_EQ(QNB_GetJobIdFromXML(path), c.jobId) << c.text;
        EXPECT_EQ(QNB_GetIsTerminationOrderFromXML(path), c.termination) << c.text;
        EXPECT_EQ(QNB_GetInkSetFromXML(path), c.inkSet) << c.text;
        EXPECT_EQ(QNB_GetMOneFromXML(path), c.magenta) << c.text;
    }
    const std::string missing = (dir / "missing.xml").string();
    EXPECT_EQ(QNB_GetDestinationFilePathFromXML(missing), "");
    EXPECT_EQ(QNB_GetInkSetFromXML(missing), -1);
    EXPECT_FALSE(QNB_GetMOneFromXML(missing));
}

TEST_F(TicketFiles, ExternalEntitiesAndDocumentTypesResolveNothing)
{
    const std::string secret = (dir / "secret.txt").string();
    TestSupport::writeFile(secret, "SECRET");
    TestSupport::writeFile(dir / "outside.dtd", "<!ENTITY x 'FROMDTD'>");
    const std::vector<std::string> texts{
        "<!DOCTYPE DFETestScript [<!ENTITY x SYSTEM 'file://" + secret +
            "'>]><DFETestScript><Command file='&x;'/></DFETestScript>",
        "<!DOCTYPE DFETestScript SYSTEM 'file://" + (dir / "outside.dtd").string() +
            "'><DFETestScript><Command file='&x;'/></DFETestScript>",
        "<!DOCTYPE DFETestScript [<!ENTITY x SYSTEM '" + secret +
            "'>]><DFETestScript><Command>&x;</Command><Command file='b'/></DFETestScript>",
    };
    for (const std::string& text : texts) {
        const std::string value = QNB_GetDestinationFilePathFromXML(Write(text));
        EXPECT_EQ(value.find("SECRET"), std::string::npos) << text;
        EXPECT_EQ(value.find("FROMDTD"), std::string::npos) << text;
    }
}

TEST_F(TicketFiles, NoConnectionForAnExternalDocumentType)
{
    // A local listening socket stands for a server: the readers never connect to it.
    const int server = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ASSERT_GE(server, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(server, 4), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    const std::string path = Write("<!DOCTYPE DFETestScript SYSTEM '" + url + "/t.dtd'><!-- --><DFETestScript>"
                                   "<Command file='ok'/></DFETestScript>");
    const std::string withEntity = Write("<!DOCTYPE DFETestScript [<!ENTITY x SYSTEM '" + url +
                                         "/e'>]><DFETestScript><Command file='&x;'/></DFETestScript>");
    EXPECT_EQ(QNB_GetDestinationFilePathFromXML(path), "ok");
    EXPECT_EQ(QNB_GetDestinationFilePathFromXML(withEntity), "");
    std::string referenceId, detail;
    EXPECT_EQ(QNB_ParseDFEReply(path, referenceId, detail), Quentic::NoStatus);
    EXPECT_LT(accept(server, nullptr, nullptr), 0);
    EXPECT_TRUE(errno == EAGAIN || errno == EWOULDBLOCK);
    close(server);
}

TEST_F(TicketLocale, RepliesAsPythonReadsThem)
{
    struct Case {
        Quentic::ReplyType type;
        const char* json;
        const char* error;
        Attributes result;
        Quentic::ReplyType parsed;
        const char* detail; // after parsing, starting from "before"
    };
    const std::vector<Case> cases{
        {Quentic::Success, "m.json", "ignored", {{"status", "success"}, {"JSON", "m.json"}, {"reference_ID", "s1"}},
         Quentic::Success, "m.json"},
        {Quentic::Success, "", "", {{"status", "success"}, {"JSON", ""}, {"reference_ID", "s1"}}, Quentic::Success, ""},
        {Quentic::Cancelled, "m.json", "text", {{"status", "cancelled"}, {"reference_ID", "s1"}}, Quentic::Cancelled,
         "before"},
        {Quentic::Failed, "m.json", "", {{"status", "failed"}, {"reference_ID", "s1"}}, Quentic::Failed, ""},
        {Quentic::Failed, "m.json", "lamp < 5 & \"off\"",
         {{"status", "failed"}, {"error", "lamp < 5 & \"off\""}, {"errorcode", "0"}, {"reference_ID", "s1"}},
         Quentic::Failed, "lamp < 5 & \"off\""},
        {static_cast<Quentic::ReplyType>(7), "m.json", "text", {{"reference_ID", "s1"}}, Quentic::NoStatus, "before"},
    };
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string folder = root.hot + std::to_string(i);
        ASSERT_EQ(Quentic::WriteReplyFile(folder, cases[i].type, "s1", cases[i].json, cases[i].error, 0), 0);
        paths.push_back(folder + "/s1.xml");
        std::string referenceId = "old", detail = "before";
        EXPECT_EQ(QNB_ParseDFEReply(paths.back(), referenceId, detail), cases[i].parsed) << i;
        EXPECT_EQ(referenceId, cases[i].parsed == Quentic::NoStatus ? "old" : "s1") << i;
        EXPECT_EQ(detail, cases[i].detail) << i;
    }
    const auto files = ReadByPython(paths);
    ASSERT_EQ(files.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(files[i].first, "DFEMeasurement");
        ASSERT_EQ(files[i].second.size(), 1u);
        EXPECT_EQ(files[i].second[0].tag, "Result");
        EXPECT_EQ(files[i].second[0].attributes, cases[i].result) << i;
    }
    for (const char* bad : {"", "..", "../s", "a/b"})
        EXPECT_EQ(Quentic::WriteReplyFile(root.hot + "9", Quentic::Success, bad, "", "", 0), -1) << bad;
    EXPECT_FALSE(std::filesystem::exists(root.hot + "9"));
}

TEST_F(TicketFiles, ReplyParser)
{
    struct Case {
        std::string text;
        Quentic::ReplyType type;
        const char* referenceId;
        const char* detail;
    };
    const std::vector<Case> cases{
        {"<DFEMeasurement><Result status='success' JSON='sub/m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::Success, "r", "sub/m.json"},
        {"<DFEMeasurement><Result status='success' JSON='/abs/m.json'/></DFEMeasurement>", Quentic::Success, "",
         "/abs/m.json"},
        {"<DFEMeasurement><Result status='success' JSON='a/../m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::Success, "r", "a/../m.json"},
        {"<DFEMeasurement><Result status='success' reference_ID='r'/></DFEMeasurement>", Quentic::Success, "r", ""},
        // A relative path leading out of the reply's folder.
        {"<DFEMeasurement><Result status='success' JSON='../m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::NoStatus, "old", "before"},
        {"<DFEMeasurement><Result status='success' JSON='a/../../m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::NoStatus, "old", "before"},
        {"<DFEMeasurement><Result status='success' JSON='..\\m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::NoStatus, "old", "before"},
        {"<DFEMeasurement><Result status='success' JSON='..' reference_ID='r'/></DFEMeasurement>", Quentic::NoStatus,
         "old", "before"},
        {"<DFEMeasurement><Result status='cancelled' JSON='m.json' error='e'/></DFEMeasurement>", Quentic::Cancelled,
         "", "before"},
        {"<DFEMeasurement><Result status='failed' reference_ID='r'/></DFEMeasurement>", Quentic::Failed, "r", ""},
        {"<DFEMeasurement><Result status='Success' JSON='m.json' reference_ID='r'/></DFEMeasurement>",
         Quentic::NoStatus, "old", "before"},
        {"<DFEMeasurement><x><Result status='failed' error='deep'/></x><Result status='success'/></DFEMeasurement>",
         Quentic::Failed, "", "deep"},
        {"<DFEMeasurement><Other status='success'/></DFEMeasurement>", Quentic::NoStatus, "old", "before"},
        {"<Result status='success' JSON='m.json'/>", Quentic::NoStatus, "old", "before"},
        {"success", Quentic::NoStatus, "old", "before"},
    };
    for (const Case& c : cases) {
        std::string referenceId = "old", detail = "before";
        EXPECT_EQ(QNB_ParseDFEReply(Write(c.text), referenceId, detail), c.type) << c.text;
        EXPECT_EQ(referenceId, c.referenceId) << c.text;
        EXPECT_EQ(detail, c.detail) << c.text;
    }
    std::string referenceId = "old", detail = "before";
    EXPECT_EQ(QNB_ParseDFEReply((dir / "none.xml").string(), referenceId, detail), Quentic::NoStatus);
    EXPECT_EQ(referenceId + detail, "oldbefore");
}

} // namespace

namespace {

// A FIFO, a device or a folder bearing a ticket's or a reply's name (hot folders are shared
// with other programs): every reader gives its "nothing read" answer at once instead of
// waiting for a writer that never comes. Run in a child, so a reader that blocks shows as a
// child past its deadline.
TEST_F(TicketFiles, OnlyRegularFilesAreRead)
{
    const std::string fifo = (dir / "job.xml").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = (dir / "zero.xml").string();
    std::filesystem::create_symlink("/dev/zero", device);
    const std::string folder = (dir / "folder.xml").string();
    std::filesystem::create_directory(folder);
    for (const std::string& path : {fifo, device, folder}) {
        auto child = TestSupport::ChildProcess::fork([&](int fd) {
            std::string referenceId, detail, error;
            const bool nothing = QNB_GetJobIdFromXML(path).empty() && QNB_GetDestinationFilePathFromXML(path).empty() &&
                                 QNB_GetIsTerminationOrderFromXML(path).empty() && QNB_GetInkSetFromXML(path) == -1 &&
                                 QNB_ParseDFEReply(path, referenceId, detail) == Quentic::NoStatus;
            Quentic::JSONTicket json(-1, path, nullptr, &error, nullptr, false);
            TestSupport::ChildProcess::report(fd, nothing ? "nothing" : "something");
            TestSupport::ChildProcess::report(fd, error);
            return 0;
        });
        std::string line;
        EXPECT_TRUE(child.readLine(line)) << path << ": a reader waits";
        EXPECT_EQ(line, "nothing") << path;
        EXPECT_TRUE(child.readLine(line)) << path;
        EXPECT_EQ(line, "Error loading JSON file.") << path;
        const auto end = child.wait();
        EXPECT_FALSE(end.timedOut) << path;
    }
}

// A link in the hot folder that leads out of it is not read, like a FIFO: the readers answer
// nothing and the JSON reader logs its line; a link to a file inside the folder is read.
TEST_F(TicketFiles, LinksOutOfTheHotFolderAreNotRead)
{
    TestSupport::TempDir outside;
    const std::string ticket = "<DFETestScript><Command reference_ID=\"J-7\" file=\"m.json\"/></DFETestScript>";
    TestSupport::writeFile(outside / "ticket.xml", ticket);
    TestSupport::writeFile(outside / "job.json", "{\"ZandorSessionError\": \"far\"}");
    std::filesystem::create_directory(dir / "sub");
    TestSupport::writeFile(dir / "sub" / "ticket.xml", ticket);
    std::filesystem::create_symlink(outside / "ticket.xml", dir / "out.xml");
    std::filesystem::create_symlink(outside / "job.json", dir / "out.json");
    std::filesystem::create_symlink("sub/ticket.xml", dir / "in.xml");
    EXPECT_EQ(QNB_GetJobIdFromXML((dir / "out.xml").string()), "");
    EXPECT_EQ(QNB_GetDestinationFilePathFromXML((dir / "out.xml").string()), "");
    EXPECT_EQ(QNB_GetJobIdFromXML((dir / "in.xml").string()), "J-7");
    EXPECT_EQ(QNB_GetJobIdFromXML((outside / "ticket.xml").string()), "J-7"); // the file itself is fine
    std::string error;
    testing::internal::CaptureStdout();
    Quentic::JSONTicket json(-1, (dir / "out.json").string(), nullptr, &error, nullptr, false);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_EQ(error, "Error loading JSON file.");
    EXPECT_NE(said.find("Error reading JSON file at " + (dir / "out.json").string()), std::string::npos) << said;
}

// Attributes per element are bounded like the other XML limits: a ticket carrying tens of
// thousands is refused before its tree is built; one with a few hundred is read.
TEST_F(TicketFiles, AttributesPerElementAreBounded)
{
    auto ticket = [&](int extra) {
        std::string text = "<DFETestScript><Command reference_ID=\"J-1\"";
        for (int i = 0; i < extra; ++i)
            text += " a" + std::to_string(i) + "=\"\"";
        return Write(text + "/></DFETestScript>");
    };
    EXPECT_EQ(QNB_GetJobIdFromXML(ticket(200)), "J-1");
    EXPECT_EQ(QNB_GetJobIdFromXML(ticket(50000)), "");
}

} // namespace
