#include "ServerFixture.h"

namespace {

using namespace Halvic;
using BellimontTest::ServerFixture;

TEST_F(ServerFixture, NamesRefusedAndAccepted)
{
    HVN_ServerProxy proxy("localhost");
    proxy.addPrintingCondition(named("Press 1"));

    const struct {
        std::string name;
        bool valid;
    } cases[] = {
        {"", false},
        {" ", false},
        {"   ", false},
        {".", false},
        {"..", false},
        {"a\tb", false},
        {"a\x7F", false},
        {"a\xC2\x85", false},                 // C1 control
        {std::string(129, 'x'), false},
        {"\xC3", false},                       // cut sequence
        {"\xC0\xAF", false},                   // overlong
        {"\xED\xA0\x80", false},               // surrogate
        {"\xFF", false},
        {"Press 1", false},                    // taken
        {"Press_1", false},                    // same folder as "Press 1"
        {"Press:1", false},
        {"Press 2", true},
        {std::string(128, 'x'), true},
        {"\xC3\x84", true},                     // "Ä"
        {"..x", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(proxy.isValidPrintingConditionName(c.name), c.valid) << c.name;
        if (c.valid) {
            EXPECT_NO_THROW(proxy.addPrintingCondition(named(c.name))) << c.name;
        } else {
            EXPECT_THROW(proxy.addPrintingCondition(named(c.name)), HVN_ServerProxyException) << c.name;
        }
    }
    EXPECT_EQ(proxy.getRecordCount(), 5);
}

TEST_F(ServerFixture, UpdateEnforcesNamesAndKeepsItsOwn)
{
    HVN_ServerProxy proxy("localhost");
    PrintingConditionRecord first = named("Press 1");
    first.key = proxy.addPrintingCondition(first);
    proxy.addPrintingCondition(named("Press 2"));

    first.description = "same name";
    EXPECT_NO_THROW(proxy.updatePrintingCondition(first));
    first.name = "Press_1"; // the record's own folder name
    EXPECT_NO_THROW(proxy.updatePrintingCondition(first));
    first.name = "Press?2";
    EXPECT_THROW(proxy.updatePrintingCondition(first), HVN_ServerProxyException);
    first.name = "..";
    EXPECT_THROW(proxy.updatePrintingCondition(first), HVN_ServerProxyException);
    PrintingConditionRecord back;
    proxy.getPrintingCondition(first.key, back);
    EXPECT_EQ(back.name, "Press_1");
}

TEST(NameForm, SanitisedFormReplacesTheTenCharacters)
{
    EXPECT_EQ(sanitizedPrintingConditionName("a\"b\\c/d e*f:g>h<i?j|k\xC3\x84"), "a_b_c_d_e_f_g_h_i_j_k\xC3\x84");
}

} // namespace
