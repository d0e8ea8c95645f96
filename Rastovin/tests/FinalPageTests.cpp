// The final-page walk over hand-made chains of directories: component names, types, geometry
// and orientation codes, second texts from ImageDescription, and a chain that loops.
#include "ReaderHarness.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace RastovinTest;

namespace {

struct Component {
    uint32_t subfileType = 0, bits = 1, compression = 1, photometric = 0, orientation = 1;
    uint32_t width = 200, length = 150;
    std::string description;
};

std::string le16(uint32_t v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
std::string finalLe32(uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// Little-endian file of chained directories; loopTo >= 0 points the last directory back to
// directory loopTo.
std::string chain(const std::vector<Component>& components, int loopTo = -1)
{
    std::string file = "II" + le16(42) + finalLe32(0);
    std::vector<size_t> offsets, nextPointers;
    for (const Component& c : components) {
        // Values placed before each directory: rationals and the description.
        const uint32_t values = static_cast<uint32_t>(file.size());
        file += finalLe32(100) + finalLe32(1) + finalLe32(50) + finalLe32(1) + finalLe32(1) + finalLe32(1) + finalLe32(2) + finalLe32(1);
        const uint32_t text = static_cast<uint32_t>(file.size());
        file += c.description + std::string(1, '\0');
        if (file.size() % 2)
            file += '\0';
        struct E { uint16_t tag, type; uint32_t count, value; };
        std::vector<E> entries = {{254, 4, 1, c.subfileType}, {256, 4, 1, c.width}, {257, 4, 1, c.length},
                                  {258, 3, 1, c.bits}, {259, 3, 1, c.compression}, {262, 3, 1, c.photometric},
                                  {273, 4, 1, 8}, {274, 3, 1, c.orientation}, {279, 4, 1, 1},
                                  {282, 5, 1, values}, {283, 5, 1, values + 8}, {286, 5, 1, values + 16},
                                  {287, 5, 1, values + 24}, {296, 3, 1, 2}};
        if (!c.description.empty())
            entries.insert(entries.begin() + 6, E{270, 2, static_cast<uint32_t>(c.description.size() + 1), text});
        offsets.push_back(file.size());
        file += le16(static_cast<uint32_t>(entries.size()));
        for (const E& e : entries)
            file += le16(e.tag) + le16(e.type) + finalLe32(e.count) + (e.type == 3 ? le16(e.value) + le16(0) : finalLe32(e.value));
        nextPointers.push_back(file.size());
        file += finalLe32(0);
    }
    file.replace(4, 4, finalLe32(static_cast<uint32_t>(offsets[0])));
    for (size_t i = 0; i + 1 < offsets.size(); ++i)
        file.replace(nextPointers[i], 4, finalLe32(static_cast<uint32_t>(offsets[i + 1])));
    if (loopTo >= 0)
        file.replace(nextPointers.back(), 4, finalLe32(static_cast<uint32_t>(offsets[static_cast<size_t>(loopTo)])));
    return file;
}

struct Item {
    std::string name, second;
    int type = 0, orientation = 0;
    double width = 0, height = 0, x = 0, y = 0;
};

std::vector<Item> walk(Session& s, int& last)
{
    std::vector<Item> items;
    char name[TIFFRD_FP_NAME_SIZE];
    Item item;
    while ((last = TIFFRD_get_next_fp_item(s.reader, name, &item.type, &item.width, &item.height, &item.x, &item.y,
                                           &item.orientation)) == 1 && items.size() < 10) {
        item.name = name;
        item.second = name + std::strlen(name) + 1;
        items.push_back(item);
    }
    return items;
}

const Component kFinalPage{8, 1, 1, 0, 1, 10, 10, ""};
const Component kHc{0, 8, 32897, 5, 1, 200, 150, "page.IHC"};
const Component kLineArt{0, 1, 4, 0, 1, 200, 150, "other text"};
const Component kContone{0, 8, 1, 1, 6, 200, 150, ""};

}  // namespace

TEST(FinalPage, ComponentsNamedTypedAndPlaced)
{
    putFile("page.tif", chain({kFinalPage, kHc, kLineArt, kLineArt, kContone}));
    Session s("page.tif");
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    ASSERT_EQ(s.params.imageType, TIFFRD_TYPE_FINALPAGE);
    int last = 0;
    const std::vector<Item> items = walk(s, last);
    EXPECT_EQ(last, 0);
    ASSERT_EQ(items.size(), 3u) << s.allErrors();
    EXPECT_EQ(items[0].name, "page.IHC");
    EXPECT_EQ(items[0].type, TIFFRD_TYPE_HC);
    EXPECT_EQ(items[0].second, "");  // ImageDescription equals the name and type
    EXPECT_EQ(items[1].name, "page.ILW");
    EXPECT_EQ(items[1].type, TIFFRD_TYPE_LINEART);
    EXPECT_EQ(items[1].second, "other text");
    EXPECT_DOUBLE_EQ(items[1].width, 200.0 / 100 * 25.4);
    EXPECT_DOUBLE_EQ(items[1].height, 150.0 / 50 * 25.4);
    EXPECT_DOUBLE_EQ(items[1].x, 25.4);
    EXPECT_DOUBLE_EQ(items[1].y, 2 * 25.4);
    EXPECT_EQ(items[1].orientation, 0);
    // The second line-art directory is skipped; the contone one is turned (Orientation 6).
    EXPECT_EQ(items[2].name, "page.ICT");
    EXPECT_EQ(items[2].type, TIFFRD_TYPE_CONTONE);
    EXPECT_DOUBLE_EQ(items[2].width, 150.0 / 50 * 25.4);
    EXPECT_DOUBLE_EQ(items[2].height, 200.0 / 100 * 25.4);
    EXPECT_DOUBLE_EQ(items[2].x, 2 * 25.4);
    EXPECT_DOUBLE_EQ(items[2].y, 25.4);
    EXPECT_EQ(items[2].orientation, 5);
    EXPECT_EQ(s.end(), 0) << s.allErrors();
    clearFiles();
}

TEST(FinalPage, LoopingChainEnds)
{
    putFile("loop.tif", chain({kFinalPage, kHc, kLineArt}, 1));
    Session s("loop.tif");
    ASSERT_NE(s.open(), nullptr) << s.allErrors();
    int last = -2;
    const std::vector<Item> items = walk(s, last);
    EXPECT_EQ(last, 0);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].name, "loop.IHC");
    EXPECT_EQ(items[1].name, "loop.ILW");
    clearFiles();
}

TEST(FinalPage, OrientationCodes)
{
    const int codes[] = {0, 0, 4, 6, 2, 1, 5, 7, 3, 0};
    for (uint32_t orientation = 0; orientation <= 9; ++orientation) {
        Component c = kLineArt;
        c.orientation = orientation;
        putFile("o.tif", chain({kFinalPage, c}));
        Session s("o.tif");
        ASSERT_NE(s.open(), nullptr);
        int last = 0;
        const std::vector<Item> items = walk(s, last);
        ASSERT_EQ(items.size(), 1u) << orientation;
        EXPECT_EQ(items[0].orientation, codes[orientation]) << orientation;
    }
    clearFiles();
}
