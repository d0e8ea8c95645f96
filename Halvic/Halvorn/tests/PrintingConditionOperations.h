// A printing condition's surroundings for its operations: the curve root with the demo template,
// screen tables of the tests' own in a temporary resources folder, and a copy of the demo screen
// data as the screen server's folder, both services put in the application context.
#pragma once

#include "CurveSetFixture.h"

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_PrintingCondition.h>

#include <optional>
#include <string>

namespace HalvornTest {

template <typename F> Halvic::HVN_Exception raised(F&& f)
{
    try {
        f();
    } catch (const Halvic::HVN_Exception& e) {
        return e;
    }
    ADD_FAILURE() << "no HVN_Exception";
    return Halvic::HVN_Exception("", "");
}

class PrintingConditionOperations : public CurveRootTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // A selector over the test tables and a proxy over XJ_DATA_SCREENS, in the context.
    void connect();
    // Name, stage step, units of the inks Cyan, Magenta, Yellow, Black in turn (ruling 150,
    // angle 22.5), the screen-condition filters of the test tables, output resolution 4000.
    static Halvic::HVN_PrintingCondition record(const std::string& name, int step, int units);
    // The curve set "TQZ_<name>" from the template, saved; with an ink, its default curve set
    // (which marks it in the history).
    void saveCurveSetFile(const std::string& name, const char* markedInk);

    TestSupport::TempDir m_tables;
    TestSupport::TempDir m_screens;
    std::optional<std::string> m_oldScreens;
};

} // namespace HalvornTest
