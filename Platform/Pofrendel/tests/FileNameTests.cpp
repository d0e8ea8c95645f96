// Absolute normal file names: relative paths from the current folder, "." and ".." folded, and the
// buffer's limit of 1535 bytes held exactly.
#include <gtest/gtest.h>

#include <Pofrendel/Pofrendel.h>

#include <TestSupport/TempDir.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct CurrentFolder {
    explicit CurrentFolder(const std::filesystem::path& folder) : saved(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(saved); }
    std::filesystem::path saved;
};

std::string Convert(const std::string& path, int* result = nullptr)
{
    char out[POFRENDEL_UNC_SIZE];
    out[0] = 'x';
    const int code = FileNameToUNC(out, path.c_str());
    if (result != nullptr)
        *result = code;
    return out;
}

TEST(PofrendelFileName, AbsoluteAndNormal)
{
    TestSupport::TempDir dir;
    const std::string base = std::filesystem::canonical(dir.path()).string();
    CurrentFolder here(base);
    const struct {
        std::string in, out;
    } cases[] = {
        {"hot", base + "/hot"},
        {"./hot/./cold", base + "/hot/cold"},
        {"a/../hot", base + "/hot"},
        {"/srv//press/hot", "/srv/press/hot"},
        {"/srv/press/../hot/", "/srv/hot/"},
        {"/", "/"},
        {"Pr\xc3\xa4sse", base + "/Pr\xc3\xa4sse"},
    };
    for (const auto& c : cases) {
        int code = 1;
        EXPECT_EQ(Convert(c.in, &code), c.out) << c.in;
        EXPECT_EQ(code, 0) << c.in;
    }
}

TEST(PofrendelFileName, FailsOnEmptyAndTooLong)
{
    int code = 0;
    EXPECT_EQ(Convert("", &code), "");
    EXPECT_EQ(code, -1);
    char out[POFRENDEL_UNC_SIZE] = "x";
    EXPECT_EQ(FileNameToUNC(out, nullptr), -1);
    EXPECT_EQ(out[0], '\0');

    // "/" and 1534 more bytes fit with the terminating zero; one byte more does not.
    const std::string longest = "/" + std::string(1534, 'a');
    EXPECT_EQ(Convert(longest, &code), longest);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Convert(longest + "b", &code), "");
    EXPECT_EQ(code, -1);
    // The limit is on the result: a long path that folds to a short one passes.
    EXPECT_EQ(Convert("/x/" + std::string(2000, 'a') + "/..", &code), "/x/");
    EXPECT_EQ(code, 0);
}

} // namespace
