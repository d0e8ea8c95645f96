// DGC tables stay what they were: random measurements of fixed seeds (2 to 1000 pairs, both
// algorithms, with and without a reference curve) against values recorded from an earlier build.
#include "RecordedTableCases.h"

#include <NumberText/NumberText.h>
#include <TestSupport/Files.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

TEST(SarnithDgcRecorded, TablesMatchTheRecordedValues)
{
    std::ifstream file(TestSupport::sourceDir() / "Curves/tests/dgc/data/recorded-tables.txt");
    ASSERT_TRUE(file) << "recorded-tables.txt not found";
    std::string line;
    for (const DgcRecorded::Case& c : DgcRecorded::Cases()) {
        ASSERT_TRUE(std::getline(file, line));
        std::istringstream header(line);
        std::string word, statusWord;
        int pairs = 0, optimize = 0, reference = 0, status = 0;
        std::uint32_t seed = 0;
        header >> word >> pairs >> optimize >> reference >> seed >> statusWord >> status;
        ASSERT_EQ(word, "case");
        ASSERT_EQ(pairs, c.pairs);
        ASSERT_EQ(optimize, c.optimize);
        ASSERT_EQ(reference != 0, c.reference);
        ASSERT_EQ(seed, c.seed);

        DgcRecorded::Curves made = DgcRecorded::Make(c);
        EXPECT_EQ(made.curve->GetStatus(), status);
        const std::string what = "pairs " + std::to_string(c.pairs) + ", optimize " +
                                 std::to_string(c.optimize) + (c.reference ? ", reference" : "");
        for (const auto& row : DgcRecorded::Read(*made.curve)) {
            ASSERT_TRUE(std::getline(file, line));
            std::istringstream values(line);
            std::string name;
            values >> name;
            ASSERT_EQ(name, row.first) << what;
            for (std::size_t i = 0; i < row.second.size(); ++i) {
                std::string text;
                double recorded = 0.0;
                ASSERT_TRUE(values >> text) << what << ' ' << name << " entry " << i;
                ASSERT_TRUE(NumberText::parseDouble(text, recorded)) << text;
                EXPECT_NEAR(row.second[i], recorded, 1e-12) << what << ' ' << name << " entry " << i;
            }
        }
    }
}

} // namespace
