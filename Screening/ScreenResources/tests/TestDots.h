// The dots of the manager tests: the small source dot "X" (its screen information file, optics
// 100 at 4000 ppi unless told, and one resource file, written into a folder of the test and
// loaded) and the groove of the demo screen folder.
#pragma once

#include <Kovaterm/ScrResMgr.h>

#include <Nestovar/Nestovar.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

namespace XDot {

inline const char* const kInfo = "[DotName]\nmnem = \"X\"\nname = \"Xdot\"\n[OpticsTypes]\n"
                                 "types = 100\n[PPI.100]\n4000 = scr4000X.re2\n";

// Dynamic rows only (no tile files needed): angles 0 (rulings 100, 150, 150), 15 ("idem" 0) and
// 45 (120, 300).
inline const char* const kTable =
    "[angles]\nmodulo = 90\nang = 0,15,45\n"
    "[lin_0]\nnum = 3\n1 = 100,a,0,0,0,1702,12,0,254\n2 = 150,b,0,0,0,1702,12,0,254\n"
    "3 = 150,c,0,0,0,1702,12,0,254\n"
    "[lin_15]\nidem = 0\n"
    "[lin_45]\nnum = 2\n1 = 120,d,0,0,0,1702,7,7,254\n2 = 300,e,0,0,0,1702,7,7,254\n";

// One dynamic row at angle 0 (K 12, L 0, M 254: A 0, B 254, M 0, N 12).
inline const char* const kOneRow = "[angles]\nmodulo = 90\nang = 0\n[lin_0]\nnum = 1\n"
                                   "1 = 150,a,0,0,0,1702,12,0,254\n";

// A manager of the test and its folder; Load writes "X" with a table (as scr4000X.re2) and loads
// it at 4000 ppi, optics 100.
class Fixture : public ::testing::Test {
protected:
    TestSupport::TempDir dir;
    CQN_ErrorHandler parent{"TEST"};
    ScrResMgr mgr{&parent};

    void Load(const char* table, const char* info = kInfo)
    {
        TestSupport::writeFile(dir / "scrinfo_x.dat", info);
        TestSupport::writeFile(dir / "scr4000X.re2", table);
        ASSERT_EQ(mgr.Load_ClassicScreenSpecs_FromDatabase("X", 4000, "100", dir.str().c_str(), nullptr, 0), 0)
            << mgr.ErrorHandler().GetErrorBuffer();
    }
};

} // namespace XDot

// The groove record "CGR" of the demo screen folder; false when it cannot be read.
inline bool DemoGroove(wendrill_properties_t& groove)
{
    groove = wendrill_properties_t{};
    scrinfo_handle* info = scrinfo_open((TestSupport::dataDir() / "screens").string().c_str());
    if (info == nullptr)
        return false;
    const bool read = scrinfo_get_wendrill_properties(info, "CGR", &groove) == 1;
    scrinfo_close(info);
    return read;
}
