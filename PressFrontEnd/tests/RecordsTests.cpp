// The exported records: initial values and member-wise copies.
#include <Kastrel/IOMode.h>
#include <Quentaro/ImportInfo.h>
#include <Quentaro/PrintingPreferences.h>
#include <Quentaro/QNBConfigSpec.h>
#include <Quentaro/QNBPressInfo.h>
#include <Quentaro/ReplyType.h>
#include <Quentaro/TerminationType.h>
#include <Quentaro/TicketItems.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

TEST(QuentaroRecords, DefaultsMeanNothingFound)
{
    const QNBConfigSpec spec;
    EXPECT_EQ(spec.inkSetNumber, -1);
    EXPECT_TRUE(spec.substrate.empty() && spec.screen.empty() && spec.inkType.empty());
    const Quentic::ImportInfo info;
    EXPECT_EQ(info.cmsId, -1);
    EXPECT_EQ(info.configSpec.inkSetNumber, -1);
    EXPECT_TRUE(info.pressId.empty() && info.pressInfo.pressName.empty() && info.pressInfo.inkSets.empty());
    const Quentic::PrintingPreferences preferences;
    EXPECT_FALSE(preferences.magenta1 || preferences.white || preferences.mirroring);
    EXPECT_EQ(preferences.rotation, 0);
    EXPECT_EQ(Quentic::Cancel, 0);
    EXPECT_EQ(Quentic::Error, 1);
    EXPECT_EQ(Quentic::NoStatus, 3);
    EXPECT_EQ(TDM::kIOXML, 1);
}

TEST(QuentaroRecords, CopiesAreWhole)
{
    static_assert(std::is_copy_assignable_v<QNBPressInfo> && std::is_nothrow_move_assignable_v<QNBPressInfo>);
    QNBPressInfo press;
    press.pressName = "P";
    press.maxHeight = 1200.5;
    press.mirroring = true;
    press.resolutions = {{600, 600}, {1200, 600}};
    press.inkSets = {{{"Book", "Cyan"}, {"Book", "Magenta"}}};
    press.substrateDimensions["paper"] = {330, 480};
    press.substrateNames["paper"] = "Paper 80g";
    Quentic::ImportInfo info;
    info.pressInfo = press;
    const Quentic::ImportInfo copy = info;
    EXPECT_EQ(copy.pressInfo.inkSets, press.inkSets);
    EXPECT_EQ(copy.pressInfo.substrateDimensions.at("paper").second, 480);
    EXPECT_EQ(copy.pressInfo.resolutions[1].first, 1200);
    EXPECT_TRUE(copy.pressInfo.mirroring);
}

} // namespace
