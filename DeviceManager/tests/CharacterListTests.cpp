// The 18-character list: escaping is the identity after decoding on every byte, and paths of
// the colour-management library built with it keep their folder and wildcard.
#include <gtest/gtest.h>

#include "ReaderWriter.h"

#include <Colvarin/Colvarin.h>

#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <cstring>
#include <string>

namespace {

using namespace Kastrel;

TEST(KastrelCharacterList, TheEighteenCharacters)
{
    EXPECT_EQ(std::string(kIllegalCharacters), std::string("$% ./\\*[]@?:|#<>\";"));
    EXPECT_EQ(std::strlen(kIllegalCharacters), 18u);
}

TEST(KastrelCharacterList, EncodeDecodeIsTheIdentityOnAllBytes)
{
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    const std::string encoded = EncodeIllegalCharacters(all);
    for (const char c : std::string(kIllegalCharacters)) {
        if (c != '%') {
            EXPECT_EQ(encoded.find(c), std::string::npos) << "'" << c << "' left in " << encoded;
        }
    }
    EXPECT_EQ(DecodeIllegalCharacters(encoded), all);
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, static_cast<char>(c));
        EXPECT_EQ(DecodeIllegalCharacters(EncodeIllegalCharacters(one)), one) << c;
        EXPECT_EQ(DecodeIllegalCharacters(EncodeIllegalCharacters("%" + one + "%41")), "%" + one + "%41") << c;
    }
}

TEST(KastrelCharacterList, PathsKeepFolderAndWildcard)
{
    TestSupport::TempDir writable;
    const TCMSLibraryPtr library =
        TCMS_Init((TestSupport::dataDir() / "cms").string(), writable.path().string(), nullptr, true, false);
    ASSERT_TRUE(library);
    char folder[512], pattern[512], file[512];
    ASSERT_EQ(TCMS_GetPath(library, folder, sizeof folder, "devicemanager.003", "", "", "w", false,
                           kIllegalCharacters),
              0);
    ASSERT_EQ(TCMS_GetPath(library, pattern, sizeof pattern, "devicemanager.003", "*", "device", "w", false,
                           kIllegalCharacters),
              0);
    ASSERT_EQ(TCMS_GetPath(library, file, sizeof file, "devicemanager.003", "a b.c", "device", "w", false,
                           kIllegalCharacters),
              0);
    const std::string f = folder;
    EXPECT_EQ(f.back(), '/');
    EXPECT_NE(f.find("devicemanager.003/"), std::string::npos) << f;
    EXPECT_EQ(std::string(pattern), f + "*.device");
    EXPECT_EQ(std::string(file).rfind(f, 0), 0u) << file;
    EXPECT_EQ(std::string(file), f + "a%20b%2Ec.device");
    TCMS_End(library);
}

} // namespace
