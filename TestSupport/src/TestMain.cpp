// Test main: takes the locale from the environment, as the program does, sets English texts,
// then runs the tests.
#include <clocale>
#include <locale>

#include <Pendra/Localization.h>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Qt sets the process locale from the environment on Linux; tests run the same way so
    // that code which must ignore the locale is checked under LC_ALL=de_DE.UTF-8.
    std::setlocale(LC_ALL, "");
    try {
        std::locale::global(std::locale(""));
    } catch (const std::exception&) {
        // An unknown locale name leaves the classic locale; the C locale above still applies.
    }
    // Texts stay English whatever the locale: the German run changes numbers and dates only.
    // Tests of German texts set German themselves.
    Pendra::SetLanguage("en");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
