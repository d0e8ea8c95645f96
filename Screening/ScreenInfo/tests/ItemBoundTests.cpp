// Items of screen information files at the length their file format gives them and one past it:
// taken whole at the bound, refused past it with the item's status, never taken cut; the cuts
// into the caller's own buffers stay.
#include "ScreenFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A list of exactly length characters ending in tail: fields before it, separated by sep, the
// first field lengthened when the length calls for it.
std::string listOfLength(std::size_t length, const std::string& tail, char sep, const std::string& field)
{
    std::string list = tail;
    while (list.size() + field.size() + 1 <= length)
        list = field + sep + list;
    if (list.size() < length)
        list = std::string(length - list.size(), field[0]) + list;
    return list;
}

int fieldsOf(const std::string& list, char sep)
{
    return 1 + static_cast<int>(std::count(list.begin(), list.end(), sep));
}

// A resource file name of exactly length characters.
std::string fileNameOfLength(std::size_t length)
{
    return "R" + std::string(length - 5, 'x') + ".re2";
}

class NestovarItemBounds : public ::testing::Test {
protected:
    // The dot "B" whose items are each length characters long, resource file and all. The file
    // that a name cut to 99 characters would name exists too, so a cut would be taken silently.
    void writeDot(std::size_t listLength, std::size_t rowLength, std::size_t nameLength)
    {
        types = listOfLength(listLength, "Standard", ' ', "Fine");
        systems = listOfLength(listLength, "Flexo", ',', "Offset");
        angles = listOfLength(rowLength, "75,45", ',', "5");
        row = "120," + std::string(rowLength - 6, '7') + ",1";
        name = fileNameOfLength(nameLength);
        const std::string resource =
            "[Angles]\nmodulo = 90\nang = " + angles + "\n[lin_45]\ncount = 1\nr1 = " + row + "\n";
        folder.write("scrinfo_B.dat", "[dotname]\nname = Bounds\n[opticstypes]\ntypes = " + types +
                                          "\n[AngleSystems]\nsystems = " + systems +
                                          "\n[ppi.Standard]\n2540 = " + name + "\n");
        folder.write(name, resource);
        folder.write(name.substr(0, 99), resource);
        handle = folder.open();
        ASSERT_NE(handle, nullptr);
    }

    ScreenFolder folder;
    Handle handle;
    std::string types, systems, angles, row, name;
};

} // namespace

// Each row sets one item at its bound (taken whole) or one past it (refused with the status the
// function gives a missing item), the other items at their bounds.
TEST_F(NestovarItemBounds, AtTheBoundTakenWholePastItRefused)
{
    const struct Row {
        const char* item;
        std::size_t bound;
        int status; // past the bound
    } rows[] = {
        {"types", 255, 5},
        {"systems", 255, 6},
        {"ang", 199, 10},
        {"screen row", 199, 12},
        {"file name (listing)", 99, 9},
        {"file name (asked)", 99, 7},
    };
    for (const Row& r : rows)
        for (const std::size_t extra : {0u, 1u}) {
            const std::string item = r.item;
            SCOPED_TRACE(item + (extra ? " past its bound" : " at its bound"));
            const bool list = item == "types" || item == "systems";
            const bool fileName = item.rfind("file name", 0) == 0;
            writeDot(list ? 255 + extra : 255, item == "ang" || item == "screen row" ? 199 + extra : 199,
                     fileName ? 99 + extra : 99);
            if (list) {
                ASSERT_EQ((item == "types" ? types : systems).size(), r.bound + extra);
            }
            scrinfo_handle* h = handle.get();
            _scrinfo_list entries[100];
            int values[100] = {};
            int count = -1;
            int result = -1;
            std::string whole; // what the reader gave, to compare with the file
            if (item == "types" || item == "systems") {
                const std::string& text = item == "types" ? types : systems;
                result = item == "types" ? scrinfo_list_types(h, "B", entries, 100, &count)
                                         : scrinfo_list_anglesystems(h, "B", entries, 100, &count);
                if (result == 1) {
                    EXPECT_EQ(count, fieldsOf(text, item == "types" ? ' ' : ','));
                    whole = entries[count - 1].name;
                    EXPECT_EQ(whole, item == "types" ? "Standard" : "Flexo");
                }
            } else if (item == "ang") {
                ASSERT_EQ(angles.size(), r.bound + extra);
                result = scrinfo_list_angles(h, "B", "Standard", 2540, values, 100, &count);
                if (result == 1) {
                    EXPECT_EQ(count, fieldsOf(angles, ','));
                    EXPECT_EQ(values[count - 2], 75);
                    EXPECT_EQ(values[count - 1], 45);
                }
            } else if (item == "screen row") {
                ASSERT_EQ(row.size(), r.bound + extra);
                result = scrinfo_list_rulings(h, "B", "Standard", 2540, 45, values, 100, &count);
                if (result == 1) {
                    EXPECT_EQ(count, 1);
                    EXPECT_EQ(values[0], 120);
                }
                int lo = 0, hi = 0;
                EXPECT_EQ(scrinfo_get_minmaxruling(h, "B", "Standard", 2540, 45, &lo, &hi), result);
                EXPECT_EQ(scrinfo_get_error(h), extra ? r.status : 0);
            } else if (item == "file name (listing)") {
                ASSERT_EQ(name.size(), r.bound + extra);
                result = scrinfo_list_angles(h, "B", "Standard", 2540, values, 100, &count);
            } else {
                const char* got = scrinfo_get_resfilename(h, "B", "Standard", 2540);
                result = got != nullptr ? 1 : 0;
                if (got != nullptr) {
                    EXPECT_EQ(std::string(got), name);
                }
            }
            EXPECT_EQ(result, extra ? 0 : 1);
            EXPECT_EQ(scrinfo_get_error(h), extra ? r.status : 0);
        }
}

// The cuts into the caller's buffers: an entry name at 199 characters, the dot name and the
// expanded text at the buffer's size less one, each with result 1.
TEST_F(NestovarItemBounds, CallersBuffersStillCut)
{
    const std::string longType(230, 't');
    folder.write("scrinfo_L.dat", "[dotname]\nname = " + std::string(150, 'n') +
                                      "\n[opticstypes]\ntypes = " + longType + " Fine\n");
    handle = folder.open();
    ASSERT_NE(handle, nullptr);
    _scrinfo_list entries[2];
    int count = 0;
    ASSERT_EQ(scrinfo_list_types(handle.get(), "L", entries, 2, &count), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(std::string(entries[0].name), longType.substr(0, 199));
    EXPECT_EQ(std::string(entries[1].name), "Fine");
    char name[40];
    ASSERT_EQ(scrinfo_dotname(handle.get(), "L", name, sizeof name), 1);
    EXPECT_EQ(std::string(name), std::string(39, 'n'));
    char expanded[10];
    EXPECT_EQ(scrinfo_expandenvironmentstrings("abcdefghijklmnop", expanded, sizeof expanded), 9);
    EXPECT_EQ(std::string(expanded), "abcdefghi");
}
