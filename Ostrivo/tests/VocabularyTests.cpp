// The shared vocabulary: values, type texts and instrument names.
#include <gtest/gtest.h>

#include <Nucleorin/MeasurementCondition.h>
#include <Ostrivo/Vocabulary.h>

namespace {

TEST(OstrivoVocabulary, TypeTextsBothWays)
{
    const char* texts[] = {"overprints1", "overprints",   "check",     "ink profiling lw", "ink profiling",
                           "gradation",   "verification", "reference", "strategy check"};
    for (int i = 0; i < Ostrivo::kLayoutTypeCount; ++i) {
        EXPECT_STREQ(Ostrivo::LayoutTypeText(i), texts[i]);
        EXPECT_EQ(Ostrivo::LayoutTypeFromText(texts[i]), i);
    }
    EXPECT_EQ(Ostrivo::LayoutTypeFromText("Ink Profiling LW"), Ostrivo::InkProfilingLw);
    EXPECT_EQ(Ostrivo::LayoutTypeFromText("ink profiling "), Ostrivo::LayoutTypeNone);
    EXPECT_EQ(Ostrivo::LayoutTypeFromText(nullptr), Ostrivo::LayoutTypeNone);
    EXPECT_EQ(Ostrivo::LayoutTypeText(9), nullptr);
    EXPECT_EQ(Ostrivo::LayoutTypeText(-1), nullptr);
}

TEST(OstrivoVocabulary, ValuesAndNames)
{
    EXPECT_EQ(Ostrivo::MIFMessageMeasureRow, 7);
    EXPECT_EQ(Ostrivo::MeterClassTable, 4);
    EXPECT_EQ(Ostrivo::MIFMeasurementModeScan, 1);
    EXPECT_EQ(Ostrivo::MarkerStrip, 3);
    EXPECT_EQ(Ostrivo::StrategyCheck, 8);
    EXPECT_STREQ(Ostrivo::gGretagNameI1, "Gretag EyeOne");
    EXPECT_STREQ(Ostrivo::gGretagNameIO, "Gretag EyeOne IO");
    EXPECT_STREQ(Ostrivo::gEXactName, "X-Rite eXact");
    EXPECT_STREQ(Ostrivo::gBarbieriNameSwing, "Barbieri Swing");
    EXPECT_EQ(TCMS::MeasurementConditionNone, -1);
    EXPECT_EQ(TCMS::MeasurementConditionM3, 3);
    EXPECT_TRUE(TCMS::IsMeasurementCondition(0));
    EXPECT_FALSE(TCMS::IsMeasurementCondition(-1));
    EXPECT_FALSE(TCMS::IsMeasurementCondition(4));
}

} // namespace
