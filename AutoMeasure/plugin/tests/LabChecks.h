// What the simulated table's readings are checked against: the chart it was given.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include <TestSupport/LcmsIt8.h>

namespace YarnovalTest {

// The table answers each patch with a spectrum matched to the given chart's colour: the
// readings lie near that chart's Lab on average (a few saturated patches match less well) and
// the paper, the first patch, is the chart's own. Both are read by LittleCMS.
inline void expectReadingsOf(const TestSupport::LcmsIt8& measured, const TestSupport::LcmsIt8& given)
{
    const int sets = static_cast<int>(given.propertyDbl("NUMBER_OF_SETS"));
    ASSERT_GT(sets, 0);
    ASSERT_EQ(static_cast<int>(measured.propertyDbl("NUMBER_OF_SETS")), sets);
    double total = 0.0;
    for (int s = 0; s < sets; ++s) {
        double sum = 0.0;
        for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
            sum += std::pow(measured.value(s, field) - given.value(s, field), 2);
        total += std::sqrt(sum);
    }
    EXPECT_LT(total / sets, 8.0);
    for (const char* field : {"LAB_L", "LAB_A", "LAB_B"})
        EXPECT_NEAR(measured.value(0, field), given.value(0, field), 0.05) << field;
}

} // namespace YarnovalTest
