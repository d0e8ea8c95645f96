// The front end's users of the XML library: the last one to go leaves the library started, for
// the other libraries of the process (the curve library, the device manager) and their threads.
#include "PressFixture.h"
#include "PressIO.h"
#include "XmlPlatformUsers.h"

#include <Marbolin/SafeDOMParser.h>

#include <gtest/gtest.h>

#include <xercesc/util/PlatformUtils.hpp>

#include <memory>

namespace {

using namespace Quentic;

// A suite of its own, so that it runs in a process of its own: the press database is the first
// user of the XML library there, and the last to go.
TEST(QuentaroXmlLibrary, TheLastPressDatabaseLeavesTheLibraryStarted)
{
    QuentaroTest::PressRoot press;
    for (int round = 0; round < 2; ++round) {
        {
            const std::shared_ptr<PressIO> io = PressIO::Create(press.root, press.log);
            ASSERT_EQ(io->Status(), 0);
            ASSERT_EQ(io->Read(), 0);
            EXPECT_EQ(XmlPlatformUsers::Count(), 1);
        }
        EXPECT_EQ(XmlPlatformUsers::Count(), 0);
        ASSERT_NE(xercesc::XMLPlatformUtils::fgMemoryManager, nullptr) << "the last user ended the XML library";
        Marbolin::SafeDOMParser parser;
        EXPECT_TRUE(parser.parse(std::string("<a b=\"1\"/>"))) << parser.errorMessage();
    }
}

} // namespace
