// XHtmlDraw: markup to plain text, the face fontconfig finds, and line measuring and drawing.
#include <XHtmlDraw/XHtmlDraw.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(XHtmlDrawText, MarkupAndEntities)
{
    const struct { const char* in; const char* out; } cases[] = {
        {"<b>bold</b> text", "bold text"},
        {"a &amp; b &lt;c&gt; &quot;&apos;", "a & b <c> \"'"},
        {"&#65;&#x42;", "AB"},
        {"&unknown; & alone", "&unknown; & alone"},
        {"cut <i", "cut "},
        {"a\tb", "a       b"},
        {"45\xB0", "45\xC2\xB0"},          // Windows-1252 degree sign
        {"45\xC2\xB0", "45\xC2\xB0"},      // already UTF-8
        {"\x80 euro", "\xE2\x82\xAC euro"}, // Windows-1252 euro sign
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XHtmlDraw::PlainText(c.in), c.out) << c.in;
}

TEST(XHtmlDrawFont, ArialResolvesToLiberationSans)
{
    std::string error;
    auto font = XHtmlDraw::Font::Create("Arial", 40, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_NE(font->FilePath().find("LiberationSans"), std::string::npos) << font->FilePath();
    EXPECT_GE(font->LineHeight(), 40);
    EXPECT_FALSE(XHtmlDraw::Font::Create("Arial", 0, &error));
    EXPECT_FALSE(XHtmlDraw::Font::Create("Arial", XHtmlDraw::Font::kMaxPixelHeight + 1, &error));
    EXPECT_NE(error.find("above"), std::string::npos);
}

TEST(XHtmlDrawLine, MeasureMatchesDrawingAndAlignment)
{
    auto font = XHtmlDraw::Font::Create("Arial", 32, nullptr);
    ASSERT_TRUE(font);
    int w = 0, h = 0;
    ASSERT_EQ(XHtmlDraw::DrawLine(*font, "<b>Hello</b>", 0, 0, 0, 0, {}, &w, &h), 0);
    int w2 = 0, h2 = 0;
    ASSERT_EQ(XHtmlDraw::DrawLine(*font, "Hello", 0, 0, 0, 0, {}, &w2, &h2), 0);
    EXPECT_EQ(w, w2);
    EXPECT_EQ(h, font->LineHeight());
    EXPECT_GT(w, 32);

    std::set<std::pair<int, int>> left, right;
    ASSERT_EQ(XHtmlDraw::DrawLine(*font, "Hello", 10, 500, 5, 0, [&](int x, int y) { left.insert({x, y}); }, &w, &h), 0);
    ASSERT_EQ(XHtmlDraw::DrawLine(*font, "Hello", 10, 500, 5, XHtmlDraw::kAlignRight,
                                  [&](int x, int y) { right.insert({x, y}); }, &w, &h), 0);
    ASSERT_FALSE(left.empty());
    int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
    for (auto p : left) {
        minX = std::min(minX, p.first);
        maxX = std::max(maxX, p.first);
        minY = std::min(minY, p.second);
        maxY = std::max(maxY, p.second);
    }
    EXPECT_GE(minX, 10);
    EXPECT_LT(maxX, 10 + w + 2);
    EXPECT_GE(minY, 5);
    EXPECT_LT(maxY, 5 + h);
    // Right alignment moves the same pixels by the free width.
    const int shift = (500 - w) - 10;
    std::set<std::pair<int, int>> moved;
    for (auto p : left)
        moved.insert({p.first + shift, p.second});
    EXPECT_EQ(moved, right);
}

} // namespace
