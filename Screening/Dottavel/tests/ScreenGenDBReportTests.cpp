// The difference report of two catalogues (exact texts, escaping checked by xmllint) and the dump
// of a catalogue's screens.
#include <Dottavel/ScreenGenDB_Priv.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

template <size_t N> void reportSetText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

void addKey(CScreenGenDB& db, int64_t id, const std::string& application, const std::string& plate,
            const std::string& target = "Bench")
{
    screengendatakey k;
    k.keyIdent = id;
    reportSetText(k.application, application);
    reportSetText(k.plate, plate);
    reportSetText(k.plateInfo, plate + " full");
    reportSetText(k.targetTemplate, target);
    k.dbVersion = 5012;
    db.Priv().keys[id] = k;
}

screengendatarecord& addRecord(CScreenGenDB& db, int64_t key, const std::string& longName,
                               const std::string& dot = "C")
{
    screengendatarecord r;
    r.keyIdent = key;
    r.versionStamp = 5012;
    r.parameters[0] = 2;
    r.parameters[1] = 25;
    reportSetText(r.longName, longName);
    reportSetText(r.shortName, longName.substr(0, 6));
    reportSetText(r.screenCode, "QVNONE");
    reportSetText(r.basicDotCode, dot);
    reportSetText(r.basicDotName, "Dot " + dot);
    return db.Priv().records[r.longName] = r;
}

// Two catalogues alike: keys 1 (Flexo on P1) and 2 (Offset on P2), screens of both.
class ScreenGenDBReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        unsetenv("MERROWIN_SHOWPARAMS");
        for (CScreenGenDB* db : {&active, &newer}) {
            addKey(*db, 1, "Flexo", "P1");
            addKey(*db, 2, "Offset", "P2");
            addRecord(*db, 1, "Round 150");
            addRecord(*db, 1, "Round 150 E", "E");
            addRecord(*db, 2, "Ellipse 120");
            db->Priv().version = 5012;
            db->Priv().writeTime = 86400 * 365;
            db->Priv().updateTime = 86400 * 300;
            db->Priv().state = CScreenGenDB_Priv::kLoaded;
        }
    }

    // The report and the seven counters.
    std::string compare(int mode = 1, const char* dot = "", int update = 0)
    {
        const std::string path = (dir / "report.xml").string();
        counters.assign(7, -1);
        const int rc = active.CompareDatabase(path.c_str(), newer, update, nullptr, dot, counters[0],
                                              counters[1], counters[2], counters[3], counters[4], counters[5],
                                              counters[6], nullptr, mode);
        EXPECT_EQ(rc, 0) << active.GetErrorBuffer();
        EXPECT_EQ(std::system(("xmllint --noout --nonet '" + path + "'").c_str()), 0);
        return TestSupport::readFile(path);
    }

    std::string dbInfo(const std::string& newVersion = "5012") const
    {
        int version = 0;
        char updated[26], modified[26];
        active.GetScreenGenDBInfo(version, updated, modified);
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ScreenDBDifference>\n"
                           "<DBINFO name=\"Database Info\">\n  <DBINFODIFF name=\"Old\">\n"
                           "    <DBVER name=\"Database Version\" value=\"5012\"></DBVER>\n"
                           "    <DATE name=\"Last Update\" value=\"") +
               updated + "\"></DATE>\n    <DATE name=\"Last Screen Install-Remove\" value=\"" + modified +
               "\"></DATE>\n  </DBINFODIFF>\n  <DBINFODIFF name=\"New\">\n"
               "    <DBVER name=\"Database Version\" value=\"" +
               newVersion + "\"></DBVER>\n    <DATE name=\"Date\" value=\"" + updated +
               "\"></DATE>\n  </DBINFODIFF>\n</DBINFO>\n";
    }

    TestSupport::TempDir dir;
    CScreenGenDB active{"/nowhere"};
    CScreenGenDB newer{"/nowhere"};
    std::vector<int> counters;
};

} // namespace

TEST_F(ScreenGenDBReport, SelfCompareFindsNoDifference)
{
    EXPECT_EQ(compare(),
              dbInfo() + "<NOCHANGE name=\"No Differences Found\"></NOCHANGE>\n</ScreenDBDifference>\n");
    EXPECT_EQ(counters, std::vector<int>(7, 0));
    EXPECT_EQ(compare(2, nullptr, 3),
              dbInfo("5012 (Update 3)") +
                  "<NOCHANGE name=\"No Differences Found\"></NOCHANGE>\n</ScreenDBDifference>\n");
}

TEST_F(ScreenGenDBReport, NewKeyWithANewApplication)
{
    addKey(newer, 3, "Gravure", "P1");
    EXPECT_EQ(compare(),
              dbInfo() +
                  "<KEYNEWPLATE name=\"New Plates\" value=\"1\">\n<PLATE name=\"Plate\" value=\"P1\">\n"
                  "  <APPL name=\"Application\" value=\"Gravure\">\n  </APPL>\n</PLATE>\n</KEYNEWPLATE>\n"
                  "<KEYNEWAPPL name=\"New Applications\" value=\"1\">\n"
                  "<APPL name=\"Application\" value=\"Gravure\">\n"
                  "  <PLATE name=\"Plate\" value=\"P1\">\n  </PLATE>\n</APPL>\n</KEYNEWAPPL>\n"
                  "</ScreenDBDifference>\n");
    EXPECT_EQ(counters, (std::vector<int>{1, 0, 0, 0, 0, 0, 0}));

    // The other way round the key is obsolete.
    std::swap(active.Priv().keys, newer.Priv().keys);
    const std::string report = compare();
    EXPECT_NE(report.find(
                  "<KEYOBSOLETE name=\"Obsolete Plates\" value=\"1\">\n<PLATE name=\"Plate\" value=\"P1\">\n"
                  "  <APPL name=\"Obsolete Application\" value=\"Gravure\">\n  </APPL>\n</PLATE>\n"
                  "</KEYOBSOLETE>\n<KEYOBSOLETE name=\"Obsolete Applications\" value=\"1\">\n"),
              std::string::npos)
        << report;
    EXPECT_EQ(counters[2], 1);
}

TEST_F(ScreenGenDBReport, ChangedScreensAndKeys)
{
    // A long name changed in case only is one new and one obsolete screen; the records are
    // paired by exact long name.
    newer.Priv().records.erase("Round 150");
    addRecord(newer, 1, "ROUND 150");
    newer.Priv().records.at("Ellipse 120").parameters[4] = 1.0;
    reportSetText(newer.Priv().keys.at(2).targetTemplate, "Other");
    const std::string report = compare();
    EXPECT_EQ(
        report,
        dbInfo() +
            "<KEYCHANGE name=\"Changed Applications\" value=\"2\">\n"
            "<APPL name=\"Application\" value=\"Flexo\">\n"
            "  <PLATE name=\"Changed Plate (Screens)\" value=\"P1\">\n"
            "    <SCREEN name=\"New Screen\" value=\"ROUND 150\">\n    </SCREEN>\n"
            "    <SCREEN name=\"Obsolete Screen\" value=\"Round 150\">    </SCREEN>\n  </PLATE>\n</APPL>\n"
            "<APPL name=\"Application\" value=\"Offset\">\n"
            "  <PLATE name=\"Changed Plate (Screens)\" value=\"P2\">\n"
            "  <DIFFKEY name=\"Different Target Template\">\n"
            "   <DIFFVAL name=\"Old\" value=\"Bench\"></DIFFVAL>\n"
            "   <DIFFVAL name=\"New\" value=\"Other\"></DIFFVAL>\n  </DIFFKEY>\n"
            "    <SCREEN name=\"Changed Screen\" value=\"Ellipse 120\">\n"
            "        <DIFFSCREEN name=\"Different Parameters\">\n  </DIFFSCREEN>\n\n"
            "    </SCREEN>\n  </PLATE>\n</APPL>\n</KEYCHANGE>\n</ScreenDBDifference>\n");
    EXPECT_EQ(counters, (std::vector<int>{0, 2, 0, 1, 1, 1, 0}));

    // Only the screens of one basic dot; the parameter texts with MERROWIN_SHOWPARAMS.
    setenv("MERROWIN_SHOWPARAMS", "1", 1);
    const std::string detailed = compare(2, "E");
    unsetenv("MERROWIN_SHOWPARAMS");
    EXPECT_EQ(counters[3] + counters[4] + counters[5], 0);
    EXPECT_NE(
        detailed.find("<KEYCHANGE name=\"Changed Plates\" value=\"1\">\n<PLATE name=\"Plate\" value=\"P2\">\n"
                      "  <APPL name=\"Changed Application (Properties)\" value=\"Offset\">\n"),
        std::string::npos)
        << detailed;

    std::string pair;
    screengendatarecord a = active.Priv().records.at("Ellipse 120");
    screengendatarecord b = newer.Priv().records.at("Ellipse 120");
    reportSetText(b.info, "x");
    setenv("MERROWIN_SHOWPARAMS", "1", 1);
    EXPECT_EQ(CScreenGenDB_Priv::CompareRecordPair(a, b, pair), 2);
    unsetenv("MERROWIN_SHOWPARAMS");
    EXPECT_EQ(pair, "  <DIFFSCREEN name=\"Different Info\">\n   <DIFFVAL name=\"Old\" value=\"\"></DIFFVAL>\n"
                    "   <DIFFVAL name=\"New\" value=\"x\"></DIFFVAL>\n  </DIFFSCREEN>\n"
                    "  <DIFFSCREEN name=\"Different Parameters\">\n"
                    "   <DIFFVAL name=\"Old\" value=\"(QT) TP=25, EP=0, SD=0, Bump=0.0&#10;\"></DIFFVAL>\n"
                    "   <DIFFVAL name=\"New\" value=\"(QT) TP=25, EP=0, SD=0, Bump=100.0&#10;\"></DIFFVAL>\n"
                    "  </DIFFSCREEN>\n");
    reportSetText(b.longName, "ELLIPSE 120");
    reportSetText(b.info, "");
    b.parameters[4] = 0;
    EXPECT_EQ(CScreenGenDB_Priv::CompareRecordPair(a, b, pair), 0); // texts compared without regard to case
}

TEST_F(ScreenGenDBReport, NamesAreEscaped)
{
    // UTF-8 stays as it is; other 8-bit text is Windows-1252.
    addKey(newer, 4, "A<&\"'>B",
           "Gr\xC3\xB6\xC3\x9F"
           "e \x01");
    addRecord(newer, 1, "Round <150> & \"E\" 45\xB0");
    const std::string report = compare();
    EXPECT_NE(report.find("value=\"A&lt;&amp;&quot;&apos;&gt;B\""), std::string::npos) << report;
    EXPECT_NE(report.find("value=\"Gr\xC3\xB6\xC3\x9F"
                          "e ?\""),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("value=\"Round &lt;150&gt; &amp; &quot;E&quot; 45\xC2\xB0\""), std::string::npos)
        << report;
}

TEST_F(ScreenGenDBReport, Refusals)
{
    const std::string path = (dir / "r.xml").string();
    int c[7];
    CScreenGenDB empty("/nowhere");
    EXPECT_EQ(empty.CompareDatabase(path.c_str(), newer, 0, nullptr, "", c[0], c[1], c[2], c[3], c[4], c[5],
                                    c[6], nullptr, 1),
              -1);
    EXPECT_NE(empty.GetErrorBuffer().find("No database active"), std::string::npos);
    EXPECT_EQ(active.CompareDatabase(path.c_str(), empty, 0, nullptr, "", c[0], c[1], c[2], c[3], c[4], c[5],
                                     c[6], nullptr, 1),
              -1);
    EXPECT_NE(active.GetErrorBuffer(true).find("New database not loaded"), std::string::npos);
    EXPECT_EQ(active.CompareDatabase((dir / "no" / "r.xml").string().c_str(), newer, 0, nullptr, "", c[0],
                                     c[1], c[2], c[3], c[4], c[5], c[6], nullptr, 1),
              -1);
    EXPECT_NE(active.GetErrorBuffer(true).find("Could not write file"), std::string::npos);
}

TEST_F(ScreenGenDBReport, DumpListsTheBasicDotCOfEveryScreen)
{
    for (const char* name : {"VELBRANT_ALLOWOFFSETANGLES", "VELBRANT_ALLOWFLEXOANGLES", "VELBRANT_MINRULING",
                             "VELBRANT_MAXRULING"})
        unsetenv(name);
    reportSetText(active.Priv().keys.at(1).targetTemplate,
            "Bench | AM_BUMP_150LPI_4.5 | Img.ct | LPISTART_100_END_200");
    screengendatarecord& r = active.Priv().records.at("Round 150");
    const double values[] = {4, 2, 1, 0.5, 0.9, 3, 150, 45, 1, 12, 1, 0, 110, 190};
    std::copy(std::begin(values), std::end(values), r.parameters);
    r.versionStamp = 1005012;
    const std::string path = (dir / "dump.txt").string();
    ASSERT_EQ(active.DumpToFile(nullptr, path.c_str()), 0) << active.GetErrorBuffer();
    int version = 0;
    char updated[26], modified[26];
    active.GetScreenGenDBInfo(version, updated, modified);
    const std::string head = std::string("Database Info:\nVersion: 5012\nUpdated:") + updated +
                             "\nModified:" + modified +
                             "\n\n\nID;DB;Plate;PlateFullName;Application;Long Screen Name;Short Screen "
                             "Name;Application Filter;Screen Filter;";
    const std::string line1 = "1;5012;P1;P1 full;Flexo;Round 150;Round ;Filter: A.Offset:1, Flexo:1, Ruling "
                              "Range:100 - 200LPI;Filter: A.Offset:1, Flexo:0, Ruling Range:110 - 190LPI";
    const std::string line2 =
        "2;5012;P2;P2 full;Offset;Ellipse 120;Ellips;Filter: A.Offset:1, Flexo:1, Ruling "
        "Range:98 - 250LPI;";
    EXPECT_EQ(TestSupport::readFile(path), head + "\n" + line1 + "\n" + line2 + "\n");

    setenv("MERROWIN_SHOWPARAMS", "13", 1);
    ASSERT_EQ(active.DumpToFile(nullptr, path.c_str()), 0);
    unsetenv("MERROWIN_SHOWPARAMS");
    EXPECT_EQ(
        TestSupport::readFile(path),
        head + "BumpInfo;Target;Image;Importance;Parameters\n" + line1 +
            ";Bump 4.5% at 150LPI;Bench;Img.ct;1;(WDV) DOT=2, SCH=1, SP=50.0%, ES=0.900,  PROT=3.0, RUL=150, "
            "ANG=45, TRAN=1;(Filter) Angles Offset=1 Flexo=0, Ruling Range = 110.0 ... 190.0 (LPI at "
            "4000PPI)\n" +
            line2 + ";Bump 6.0% at 175LPI;Bench;Velbrant_Image.ct;0;(QT) TP=25, EP=0, SD=0, Bump=0.0\n");

    CScreenGenDB none("/nowhere");
    EXPECT_EQ(none.DumpToFile(nullptr, path.c_str()), -1);
    EXPECT_NE(none.GetErrorBuffer().find("ScreenGenDB not loaded"), std::string::npos);
    EXPECT_EQ(TestSupport::readFile(path), "");
    active.Priv().records.clear();
    EXPECT_EQ(active.DumpToFile(nullptr, path.c_str()), -1);
    EXPECT_NE(active.GetErrorBuffer(true).find("No screens available"), std::string::npos);
    EXPECT_EQ(active.DumpToFile(nullptr, (dir / "no" / "d.txt").string().c_str()), -1);
    EXPECT_NE(active.GetErrorBuffer(true).find("Could not dump DB to file"), std::string::npos);
}
