// Token strings: the join rule for text runs, the two flat views and equality.
#include "QStringPrinter.h"

#include <Pellix/TokenString.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Tessary;

namespace {

TokenString Built(const std::function<void(TokenString&)>& inBuild)
{
    TokenString text;
    inBuild(text);
    return text;
}

}  // namespace

TEST(TokenString, BuildsCompareByBlocks)
{
    const TokenString ab = Built([](TokenString& t) { t.AppendString("ab"); });
    struct Case {
        std::string name;
        TokenString built;
        bool equalsAb;
        QString display;
    };
    TokenString b;
    b.AppendString("b");
    const std::vector<Case> cases = {
        {"two appends join", Built([](TokenString& t) { t += QString("a"); t += QString("b"); }), true, "ab"},
        {"empty text changes nothing", Built([](TokenString& t) { t.AppendString("ab"); t.AppendString(""); }), true,
         "ab"},
        {"appended token string stays two blocks", Built([&b](TokenString& t) { t.AppendString("a"); t += b; }),
         false, "ab"},
        {"empty token ignored",
         Built([](TokenString& t) { t.AppendString("ab"); t.AppendToken("", "X"); t.AppendToken("$x", ""); }), true,
         "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.built == ab, c.equalsAb);
        EXPECT_EQ(c.built != ab, !c.equalsAb);
        EXPECT_EQ(c.built.GetDisplayText(), c.display);
    }
    EXPECT_TRUE(TokenString().IsEmpty());
    EXPECT_TRUE(Built([](TokenString& t) { t.AppendToken("", ""); }).IsEmpty());
}

TEST(TokenString, FlatViewsAddNothingAroundTokens)
{
    TokenString text;
    text += QString("Job ");
    text += qMakePair(QString("$(job)"), QString("Job name"));
    text += QString(", ink");
    EXPECT_EQ(text.GetDisplayText(), QString("Job Job name, ink"));
    EXPECT_EQ(text.GetTokenText(), QString("Job $(job), ink"));

    TokenString twoTokens;
    twoTokens.AppendToken("$a", "A");
    twoTokens.AppendToken("$a", "A");
    EXPECT_EQ(twoTokens.GetTokenText(), QString("$a$a"));

    TokenString self = text;
    self += self;  // appending to itself doubles the blocks
    EXPECT_EQ(self.GetTokenText(), QString("Job $(job), inkJob $(job), ink"));
}

TEST(TokenString, TokensDifferByTokenOrLabel)
{
    const auto token = [](const QString& inToken, const QString& inDisplay) {
        TokenString t;
        t.AppendToken(inToken, inDisplay);
        return t;
    };
    EXPECT_TRUE(token("$a", "Name") == token("$a", "Name"));
    EXPECT_FALSE(token("$a", "Name") == token("$b", "Name"));
    EXPECT_FALSE(token("$a", "Name") == token("$a", "Other"));
    TokenString plain;
    plain.AppendString("Name");
    EXPECT_FALSE(token("$a", "Name") == plain);  // same display text, other kind of block
}
