// Lookups on a loaded screen catalogue: basic dots, single keys and records, counts, sorted copies
// and informational texts.
#include <Dottavel/ScreenGenDB_Priv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

template <size_t N>
void lookupSetText(char (&field)[N], const std::string& text)
{
    std::memset(field, 0, N);
    std::strncpy(field, text.c_str(), N - 1);
}

// Five keys (applications and plates in mixed case), records of keys 1 and 2 and one of key 99,
// which does not exist.
class ScreenGenDBLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& p = db.Priv();
        const char* apps[] = {"beta", "Alpha", "alpha", "Gamma", "BETA"};
        const char* plates[] = {"p2", "P9", "p1", "P0", "p1"};
        for (int i = 0; i < 5; ++i) {
            screengendatakey k;
            k.keyIdent = i + 1;
            lookupSetText(k.application, apps[i]);
            lookupSetText(k.plate, plates[i]);
            lookupSetText(k.plateInfo, std::string("Info ") + plates[i]);
            p.keys[k.keyIdent] = k;
        }
        add(1, "round 150", "qv1234", "C", 5001, 11);
        add(1, "Ellipse 120", "QVNONE", "E", 1005001, 12);
        add(1, "Ellipse 133", "QV0001", "c", 5000, 13);
        add(2, "Alpha screen", "QV0002", "C", 5001, 13);
        add(99, "Orphan", "QV0099", "C", 5001, 14);
        p.version = 5001;
        p.writeTime = 86400;
        p.updateTime = 0;
        p.state = CScreenGenDB_Priv::kLoaded;
    }

    void add(int64_t key, const std::string& name, const std::string& code, const std::string& dot, int stamp,
             int64_t ident)
    {
        screengendatarecord r;
        r.keyIdent = key;
        r.recordIdent = ident;
        r.versionStamp = stamp;
        lookupSetText(r.longName, name);
        lookupSetText(r.shortName, name.substr(0, 5));
        lookupSetText(r.screenCode, code);
        lookupSetText(r.basicDotCode, dot);
        lookupSetText(r.basicDotName, "Dot " + dot);
        db.Priv().records[r.longName] = r;
        db.Priv().basicDots[r.basicDotCode] = r.basicDotName;
    }

    CScreenGenDB db{"/nowhere"};
    screengendatakey key;
    screengendatarecord record;
};

} // namespace

TEST_F(ScreenGenDBLookup, BasicDots)
{
    ASSERT_EQ(db.GetNumBasicDotShapes(), 3);
    EXPECT_STREQ(db.GetBasicDotCode(0), "C"); // byte-wise: upper case first
    EXPECT_STREQ(db.GetBasicDotCode(2), "c");
    EXPECT_EQ(db.GetBasicDotCode(3), nullptr);
    EXPECT_EQ(db.GetBasicDotCode(-1), nullptr);
    EXPECT_STREQ(db.GetBasicDotName("E"), "Dot E");
    EXPECT_EQ(db.GetBasicDotName("e"), nullptr);
    EXPECT_STREQ(CScreenGenDB::GetUniqueDataRecordKey(db.Priv().records.at("round 150")), "round 150|C");
}

TEST_F(ScreenGenDBLookup, SingleLookups)
{
    EXPECT_EQ(db.GetScreenGenDBKey(3, key), 0);
    EXPECT_STREQ(key.application, "alpha");
    EXPECT_EQ(db.GetScreenGenDBKey(42, key), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("Key ID 42 not found"), std::string::npos);

    EXPECT_EQ(db.GetScreenGenDBRecord("Alpha screen", key, record), 0);
    EXPECT_EQ(key.keyIdent, 2);
    EXPECT_EQ(db.GetScreenGenDBRecord("alpha screen", key, record), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("No record for screen alpha screen found in ScreenGenDB"),
              std::string::npos);
    EXPECT_EQ(db.GetScreenGenDBRecord("Orphan", key, record), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("No valid key 99 for screen Orphan"), std::string::npos);

    // Identifier 13 twice: the smaller long name wins.
    EXPECT_EQ(db.GetScreenGenDBRecord_FromIdent(13, key, record), 0);
    EXPECT_STREQ(record.longName, "Alpha screen");
    EXPECT_EQ(db.GetScreenGenDBRecord_FromIdent(77, key, record), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("Screen ID not found in Velbrant database"), std::string::npos);

    EXPECT_EQ(db.GetScreenGenDBRecord_FromCode("QV1234", key, record), 0);
    EXPECT_STREQ(record.longName, "round 150");
    CQN_ErrorHandler other("OTHER");
    EXPECT_EQ(db.GetScreenGenDBRecord_FromCode("QVNONE", key, record, &other), -1);
    EXPECT_NE(other.GetErrorBuffer().find("Screen QVNONE not found in Velbrant database"), std::string::npos);
    EXPECT_FALSE(db.InError());
    EXPECT_EQ(db.GetScreenGenDBRecord_FromCode("qv0099", key, record), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("No valid key 99 for screen qv0099"), std::string::npos);
}

TEST_F(ScreenGenDBLookup, Counts)
{
    EXPECT_EQ(db.GetNumKeys(), 5);
    EXPECT_EQ(db.GetNumScreens(), 4);
    struct Case {
        int64_t key;
        const char* dot;
        int currentOnly;
        int expected;
    };
    for (const Case c : {Case{1, nullptr, 0, 3}, Case{1, "C", 0, 2}, Case{1, "E", 0, 1}, Case{1, nullptr, 1, 2},
                         Case{1, "c", 1, 1}, Case{2, nullptr, 0, 1}, Case{99, nullptr, 0, 0}, Case{5, nullptr, 0, 0}})
        EXPECT_EQ(db.GetNumScreensFromKey(c.key, c.dot, nullptr, c.currentOnly), c.expected) << c.key << c.dot;
}

TEST_F(ScreenGenDBLookup, SortedCopies)
{
    std::vector<screengendatakey> keys(8);
    int count = 3;
    EXPECT_EQ(db.GetScreenKeys(0, nullptr, count, keys.data(), nullptr, 1), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("Not enough room to copy screen keys"), std::string::npos);
    count = 8;
    ASSERT_EQ(db.GetScreenKeys(0, nullptr, count, keys.data(), nullptr, 1), 0);
    ASSERT_EQ(count, 5);
    std::vector<int64_t> order;
    for (int i = 0; i < count; ++i)
        order.push_back(keys[i].keyIdent);
    EXPECT_EQ(order, (std::vector<int64_t>{3, 2, 5, 1, 4})); // alpha/p1, Alpha/P9, BETA/p1, beta/p2, Gamma
    count = 8;
    ASSERT_EQ(db.GetScreenKeys(0, nullptr, count, keys.data(), nullptr, 2), 0);
    order.clear();
    for (int i = 0; i < count; ++i)
        order.push_back(keys[i].keyIdent);
    EXPECT_EQ(order, (std::vector<int64_t>{4, 3, 5, 1, 2})); // P0, p1/alpha, p1/BETA, p2, P9

    std::vector<screengendatarecord> records(4);
    count = 4;
    ASSERT_EQ(db.GetScreenRecords(0, nullptr, count, records.data(), nullptr, 1), 0);
    ASSERT_EQ(count, 4);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(records[i].longName);
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha screen", "Ellipse 120", "Ellipse 133", "round 150"}));
    count = 2;
    EXPECT_EQ(db.GetScreenRecordsFromKey(1, nullptr, nullptr, 0, count, records.data(), nullptr, 0), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("Not enough room to copy screen records"), std::string::npos);
    count = 4;
    ASSERT_EQ(db.GetScreenRecordsFromKey(1, "c", nullptr, 0, count, records.data(), nullptr, 0), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(records[0].longName, "Ellipse 133");
    EXPECT_STREQ(records[1].longName, "round 150");
}

TEST_F(ScreenGenDBLookup, TextsAndListing)
{
    int version = 0;
    char updated[26], modified[26];
    db.GetScreenGenDBInfo(version, updated, modified);
    EXPECT_EQ(version, 5001);
    EXPECT_EQ(std::strlen(modified), 24u);
    EXPECT_NE(std::string(db.GetScreenGenDBVersionStr()).find("ScreenGenDB Version 5001\nLast database update:"),
              std::string::npos);

    std::string out = "before\n";
    EXPECT_EQ(db.ShowScreenGenDB_AvailableScreens(nullptr, out, nullptr), -1); // the orphan stops it
    EXPECT_NE(db.GetErrorBuffer(true).find("No valid key 99 for screen QV0099"), std::string::npos);
    db.Priv().records.erase("Orphan");
    out = "before\n";
    ASSERT_EQ(db.ShowScreenGenDB_AvailableScreens(nullptr, out, nullptr), 0);
    EXPECT_EQ(out.substr(0, 30), "before\nScreens Available: 4\nAl"); // long-name order
    EXPECT_NE(out.find("\nbeta;p2;Info p2;qv1234;round;round 150;Info p2;C;Dot C;5001;\n"), std::string::npos) << out;
    std::string line;
    CScreenGenDB_Priv::FormatRecordLine(2, &db.Priv().keys.at(1), &db.Priv().records.at("round 150"), line);
    EXPECT_EQ(line, "beta;p2;Info p2;qv1234;round;round 150;Info p2;C;Dot C;5001;;11");
    CScreenGenDB_Priv::FormatRecordLine(0, nullptr, nullptr, line);
    EXPECT_EQ(line, "No key for Record");

    db.Priv().records.clear();
    ASSERT_EQ(db.ShowScreenGenDB_AvailableScreens(nullptr, out, nullptr), 0);
    EXPECT_EQ(out, "Screens Available: 0");
}

TEST_F(ScreenGenDBLookup, NotLoaded)
{
    db.Priv().state = CScreenGenDB_Priv::kInit;
    int version = 7;
    char updated[26], modified[26];
    std::memset(updated, 'x', 26);
    db.GetScreenGenDBInfo(version, updated, modified);
    EXPECT_EQ(version, 0);
    EXPECT_EQ(std::string(updated, 26), std::string("DB Not Loaded") + std::string(13, '\0'));
    EXPECT_STREQ(modified, "DB Not Loaded");
    EXPECT_STREQ(db.GetScreenGenDBVersionStr(), "ScreenGenDB Not Loaded");
    EXPECT_EQ(db.GetNumKeys(), 0);
    EXPECT_EQ(db.GetNumScreens(), 0);
    EXPECT_EQ(db.GetNumBasicDotShapes(), 3); // any state
    int count = 8;
    std::vector<screengendatakey> keys(8);
    EXPECT_EQ(db.GetScreenKeys(0, nullptr, count, keys.data(), nullptr, 1), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(db.GetScreenGenDBKey(1, key), -1);
    EXPECT_NE(db.GetErrorBuffer(true).find("ScreenGenDB not loaded"), std::string::npos);
    std::string out;
    EXPECT_EQ(db.ShowScreenGenDB_AvailableScreens(nullptr, out, nullptr), -1);
}
