#include <Lumidra/LumidraException.h>
#include <Lumidra/Types.h>

#include <gtest/gtest.h>

#include <string>

using namespace Lumidra;

namespace {

struct NameCase {
    const char* name;
    DotTechnology dotTechnology;
    std::uint32_t sNumber;
    std::uint32_t rNumber;
};

TEST(TechnologyName, AcceptedNames)
{
    const NameCase cases[] = {
        {"PRISMEL", Prismel, 0, 1},
        {"PRISMEL C", PrismelC, 0, 1},
        {"prismel c s4 r2", PrismelC, 4, 2},
        {"PRISMEL C S4R2", PrismelC, 4, 2},
        {"Prismel S12R3  ", Prismel, 12, 3},
        {"PRISMEL S1R1 S7R9", Prismel, 7, 9},
        {"PRISMEL S4294967295R1", Prismel, 4294967295u, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ScreenTechnology technology = TechnologyNameToScreenTechnology(c.name);
        EXPECT_EQ(technology.dotTechnology, c.dotTechnology);
        EXPECT_EQ(technology.sNumber, c.sNumber);
        EXPECT_EQ(technology.rNumber, c.rNumber);
    }
}

TEST(TechnologyName, RefusedNamesNameThemselves)
{
    const std::string names[] = {"PRISMEL S0R1", "PRISMELX", "", " PRISMEL", "PRISMEL S4294967296R1",
                                 "PRISMEL S1R99999999999", "PRISMEL S1", std::string(300, 'A'),
                                 "PRISMEL" + std::string(400, ' ')};
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        try {
            TechnologyNameToScreenTechnology(name);
            ADD_FAILURE() << "accepted";
        } catch (const LumidraException& e) {
            EXPECT_EQ(e.GetDescriptionString(), "Invalid screentechnology : " + name);
            EXPECT_STREQ(e.GetSourceModule(), "Lumidra");
            EXPECT_STREQ(e.what(), e.GetDescription());
        }
    }
}

TEST(TechnologyName, WrittenNamesReadBack)
{
    struct WriteCase {
        ScreenTechnology technology;
        const char* name;
    };
    const WriteCase cases[] = {
        {{PrismelC, 4, 2}, "PRISMEL C S4R2"},
        {{Prismel, 0, 7}, "PRISMEL"},
        {{Prismel, 3, 0}, "PRISMEL"},
        {{NoDotTechnology, 0, 1}, "PRISMEL C"},
        {{Prismel, 4294967295u, 4294967295u}, "PRISMEL S4294967295R4294967295"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ScreenTechnologyToTechnologyName(c.technology), c.name);
    }
    const ScreenTechnology back = TechnologyNameToScreenTechnology("PRISMEL C S4R2");
    EXPECT_EQ(back, (ScreenTechnology{PrismelC, 4, 2}));
    EXPECT_EQ(back.rNumber, 2u);
}

TEST(TechnologyName, EqualityAndOrder)
{
    EXPECT_EQ((ScreenTechnology{PrismelC, 0, 5}), (ScreenTechnology{PrismelC, 0, 1}));
    EXPECT_NE((ScreenTechnology{PrismelC, 3, 5}), (ScreenTechnology{PrismelC, 3, 1}));
    EXPECT_TRUE((ScreenTechnology{Prismel, 9, 9}) < (ScreenTechnology{PrismelC, 0, 1}));
    EXPECT_TRUE((ScreenTechnology{Prismel, 2, 1}) < (ScreenTechnology{Prismel, 2, 3}));
    EXPECT_TRUE((ScreenTechnology{Prismel, 2, 9}) < (ScreenTechnology{Prismel, 3, 1}));
    const ScreenTechnology made;
    EXPECT_EQ(made.dotTechnology, NoDotTechnology);
    EXPECT_EQ(made.sNumber, 0u);
    EXPECT_EQ(made.rNumber, 1u);
}

} // namespace
