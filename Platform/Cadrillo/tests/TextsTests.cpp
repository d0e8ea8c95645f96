// sepstr splitting and the number texts.
#include <Cadrillo/Cadrillo.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::string text;
    int separator;
    int maximum;
    std::vector<std::string> fields;
};

std::vector<std::string> split(std::string& buffer, int separator, int maximum)
{
    std::vector<char*> fields(static_cast<size_t>(maximum) + 1, nullptr);
    const int count = sepstr(buffer.data(), separator, fields.data(), maximum);
    EXPECT_EQ(fields[static_cast<size_t>(maximum)], nullptr); // never more than maximum pointers
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        EXPECT_GE(fields[i], buffer.data());
        EXPECT_LT(fields[i], buffer.data() + buffer.size() + 1);
        result.emplace_back(fields[i]);
    }
    return result;
}

TEST(CadrilloTexts, SepstrTable)
{
    const SplitCase cases[] = {
        // default separators: runs of blanks, tabs and commas, none at the ends
        {"round elliptic square", 0, 10, {"round", "elliptic", "square"}},
        {"  \t lead  and\t\ttrail \t", 0, 10, {"lead", "and", "trail"}},
        {"", 0, 10, {}},
        {" \t ", 0, 10, {}},
        {"one", 0, 10, {"one"}},
        {".dgc .scrdgc .velmora", 0, 5, {".dgc", ".scrdgc", ".velmora"}},
        {"a b c d e f g", 0, 5, {"a", "b", "c", "d", "e"}},
        {"a,b c", 0, 10, {"a", "b", "c"}},
        {",Round, ,Square,,", 0, 10, {"Round", "Square"}},
        // ",": every comma, empty fields kept
        {"C,50,0,1.0,1", ',', 5, {"C", "50", "0", "1.0", "1"}},
        {"a,,b", ',', 10, {"a", "", "b"}},
        {",a,", ',', 10, {"", "a", ""}},
        {"", ',', 10, {""}},
        {" a , b ", ',', 10, {" a ", " b "}},
        {"1,2,3,4,5,6", ',', 3, {"1", "2", "3"}},
        {"x;y", ';', 10, {"x", "y"}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\" sep " + std::to_string(c.separator));
        std::string buffer = c.text;
        cdl_error = -1;
        EXPECT_EQ(split(buffer, c.separator, c.maximum), c.fields);
        EXPECT_EQ(cdl_error, CDL_OK);
    }
}

TEST(CadrilloTexts, TextAfterTheLastStoredFieldIsLeftAlone)
{
    std::string buffer = "1,2,3,4";
    EXPECT_EQ(split(buffer, ',', 2), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(std::string(buffer.c_str() + 4), "3,4");
}

TEST(CadrilloTexts, NumberTextsLocale)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0.5, "0.5"}, {133.333, "133.333"}, {-1e-7, "-1e-07"},
                          {0.1, "0.1"}, {1e21, "1e+21"},      {123456789012345.0, "123456789012345"}};
    for (const Case& c : cases) {
        char buffer[32];
        convda(&c.value, buffer);
        EXPECT_STREQ(buffer, c.text);
    }
    char buffer[32];
    const int values[] = {0, -42, 2147483647};
    const char* texts[] = {"0", "-42", "2147483647"};
    for (int i = 0; i < 3; ++i) {
        convia(&values[i], buffer);
        EXPECT_STREQ(buffer, texts[i]);
    }
}

} // namespace
