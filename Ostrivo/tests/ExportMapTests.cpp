// The export index map, checked against maps worked out by hand.
#include <gtest/gtest.h>

#include <Ostrivo/ExportMap.h>

namespace {

TEST(OstrivoExportMap, HandWorkedMapsAndMismatches)
{
    struct Case {
        int samples, columns, rows, tables;
        int result, total;
        std::vector<int> map;
    } cases[] = {
        {10, 2, 3, 2, 0, 12, {0, 2, 4, 1, 3, 5, 6, 8, 10, 7, 9, 11}},
        {12, 2, 3, 2, 0, 12, {0, 2, 4, 1, 3, 5, 6, 8, 10, 7, 9, 11}},
        {4, 2, 2, 1, 0, 4, {0, 2, 1, 3}},
        {3, 3, 1, 1, 0, 3, {0, 1, 2}},
        {10, 2, 3, 1, -1, 0, {}}, // 12 patches rounded up, one table holds 6
        {10, 2, 3, 3, -1, 0, {}}, // three tables would run past the 12
        {0, 2, 3, 1, -1, 0, {}},
        {5, 0, 3, 1, -1, 0, {}},
        {5, 2, 0, 1, -1, 0, {}},
    };
    for (const Case& c : cases) {
        std::vector<int> map{99};
        int total = 0;
        EXPECT_EQ(Ostrivo::MakeExportMap(c.samples, c.columns, c.rows, c.tables, map, &total), c.result)
            << c.samples << " " << c.columns << "x" << c.rows << "x" << c.tables;
        EXPECT_EQ(map, c.map);
        EXPECT_EQ(total, c.total);
    }
}

} // namespace
