// Localisation by key: the package registry, the two installation layouts of the program's
// resources folder, languages from the environment or by call, English fallback, unknown keys,
// and the UTF-16 to UTF-8 conversion.
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>
#include <Pendra/Packages.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

namespace fs = std::filesystem;
using Pendra::Packages;

const char* const kTable = "HVNLocalizable";

// The program's package: resources in <root>/Localized/Contents/Resources when the root has a
// "Localized" folder, else in <root>/dat/Resources.
class ProgramPackage : public Packages::Package {
public:
    Pendra::FileSpec GetResourceFolderSpecSelf(bool mustExist) const override
    {
        Pendra::FileSpec folder = Package::GetResourceFolderSpecSelf(mustExist);
        if (folder.IsValid())
            return folder;
        folder = GetRoot();
        if (Pendra::FileSpecFunctions().DoesExist(folder)) {
            if (folder.HasChild("Localized")) {
                folder.ToChild("Localized", mustExist);
                folder.ToChild("Contents", mustExist);
                folder.ToChild("Resources", mustExist);
            } else {
                folder.ToChild("dat", false);
                folder.ToChild("Resources", false);
            }
        }
        return folder;
    }
};

// Registers the program's package as the program does at start: from the application folder,
// one level up when it has no "Localized" folder.
void registerProgramPackage()
{
    Pendra::FileSpec folder =
        Pendra::FileSupport::GetAppPackageFolder(Pendra::FileSupport::kAppBinaryFolderType, false);
    if (!folder.HasChild("Localized"))
        folder.ToParent(false);
    ASSERT_TRUE(Pendra::FileSpecFunctions().IsFolder(folder));
    auto package = std::make_unique<ProgramPackage>();
    package->SetRoot(folder);
    package->SetGoToNextIfNotFound(true);
    Packages::GetInstance().PushPackage(std::move(package));
}

std::string utf8(const std::u16string& text)
{
    std::string buffer(3 * text.size() + 1, '\0');
    Pendra::Uni16CharToUTF8(text.data(), text.size(), buffer.data(), buffer.size());
    return buffer.c_str();
}

std::string text(const char* key)
{
    return utf8(Pendra::GetString(key, kTable, ""));
}

void writeTable(const fs::path& resources, const std::string& language, const std::string& items)
{
    fs::create_directories(resources / "localized" / language);
    TestSupport::writeFile(resources / "localized" / language / "HVNLocalizable.res", "[Strings]\n" + items);
}

// Undoes the registry, the override and the language a test set.
class LocalizationTest : public ::testing::Test {
protected:
    ~LocalizationTest() override
    {
        while (pushed-- > 0)
            Packages::GetInstance().PopPackage();
        Pendra::FileSupport::SetAppPackageFolderOverride({});
        Pendra::SetLanguage("en");
    }
    void usePackage(const fs::path& resources, bool goOn = true)
    {
        auto package = std::make_unique<Packages::Package>();
        package->SetResourceFolder(Pendra::FileSpec(resources));
        package->SetGoToNextIfNotFound(goOn);
        Packages::GetInstance().PushPackage(std::move(package));
        ++pushed;
    }
    void useProgramPackage(const fs::path& applicationFolder)
    {
        Pendra::FileSupport::SetAppPackageFolderOverride(applicationFolder);
        registerProgramPackage();
        ++pushed;
    }

    TestSupport::TempDir dir;
    int pushed = 0;
};

// Sets one environment variable for a scope, or removes it (nullopt).
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

} // namespace

TEST_F(LocalizationTest, ResourcesInsideTheLocalizedFolderBesideTheProgram)
{
    const fs::path bin = dir / "Programs" / "bin";
    fs::create_directories(bin / "Localized" / "Contents");
    writeTable(bin / "Localized" / "Contents" / "Resources", "en", "hvn.error = Inside\n");
    // The other layout is there as well and must not be taken.
    writeTable(dir / "Programs" / "dat" / "Resources", "en", "hvn.error = Beside\n");
    useProgramPackage(bin);
    EXPECT_EQ(text("hvn.error"), "Inside");
}

TEST_F(LocalizationTest, ResourcesInTheDatFolderOneLevelUp)
{
    const fs::path bin = dir / "Programs" / "bin";
    fs::create_directories(bin);
    writeTable(dir / "Programs" / "dat" / "Resources", "en", "hvn.error = Beside\n");
    useProgramPackage(bin);
    EXPECT_EQ(text("hvn.error"), "Beside");
}

TEST_F(LocalizationTest, TheProgramFolderIsTheExecutablesWithoutOverride)
{
    const Pendra::FileSpec folder =
        Pendra::FileSupport::GetAppPackageFolder(Pendra::FileSupport::kAppBinaryFolderType, false);
    EXPECT_EQ(folder.GetPath(), fs::read_symlink("/proc/self/exe").parent_path());
    EXPECT_FALSE(Pendra::FileSupport::GetAppPackageFolder(0x61707073, false).IsValid());
}

TEST_F(LocalizationTest, UnknownKeysAndTablesComeBackUnchanged)
{
    writeTable(dir.path(), "en", "hvn.error = Error\n");
    usePackage(dir.path());
    EXPECT_EQ(text("hvn.no_such_key"), "hvn.no_such_key");
    EXPECT_EQ(utf8(Pendra::GetString("hvn.error", "OtherTable", "")), "hvn.error");
    EXPECT_EQ(utf8(Pendra::GetString("hvn.error", "../en/HVNLocalizable", "")), "hvn.error");
    EXPECT_EQ(utf8(Pendra::GetString(nullptr, kTable, nullptr)), "");
    EXPECT_EQ(text("hvn.error"), "Error");
}

TEST_F(LocalizationTest, LaterPackagesComeFirstAndPassOnOnlyWhenAllowed)
{
    const fs::path first = dir / "first";
    const fs::path second = dir / "second";
    writeTable(first, "en", "hvn.error = First\nhvn.info = Only first\n");
    writeTable(second, "en", "hvn.error = Second\n");
    usePackage(first);
    usePackage(second, true);
    EXPECT_EQ(text("hvn.error"), "Second");
    EXPECT_EQ(text("hvn.info"), "Only first");
    const fs::path third = dir / "third";
    writeTable(third, "en", "hvn.warning = Third\n");
    usePackage(third, false);
    EXPECT_EQ(text("hvn.warning"), "Third");
    EXPECT_EQ(text("hvn.error"), "hvn.error");
}

TEST_F(LocalizationTest, MissingTranslationsFallBackToEnglish)
{
    writeTable(dir.path(), "en", "hvn.error = Error\nhvn.info = Information\n");
    writeTable(dir.path(), "de", "hvn.error = Fehler\n");
    usePackage(dir.path());
    Pendra::SetLanguage("de_DE.UTF-8");
    EXPECT_EQ(Pendra::GetLanguage(), "de");
    EXPECT_EQ(text("hvn.error"), "Fehler");
    EXPECT_EQ(text("hvn.info"), "Information");
    Pendra::SetLanguage("fr");
    EXPECT_EQ(text("hvn.error"), "Error");
}

// Runs under LC_ALL=de_DE.UTF-8 as well; the language comes from the variable set here.
TEST_F(LocalizationTest, LocaleGermanFromTheEnvironment)
{
    usePackage(TestSupport::dataDir() / "resources");
    const ScopedEnv lcAll("LC_ALL", std::string("de_DE.UTF-8"));
    Pendra::SetLanguage("");
    EXPECT_EQ(text("hvn.cancel_button"), "Abbrechen");
    EXPECT_EQ(text("hvn.back_button"), "Zur\u00fcck");
    EXPECT_EQ(text("hvn.curveset"), "Kurvensatz");
    Pendra::SetLanguage("en");
    EXPECT_EQ(text("hvn.cancel_button"), "Cancel");
}

TEST(PendraLanguage, FromTheEnvironmentInItsOrder)
{
    struct Case {
        std::optional<std::string> all, messages, lang;
        const char* expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt, "en"},
        {std::string("de_DE.UTF-8"), std::string("fr_FR"), std::string("it_IT"), "de"},
        {std::string(""), std::string("fr_FR@euro"), std::string("it_IT"), "fr"},
        {std::nullopt, std::nullopt, std::string("it"), "it"},
        {std::string("C"), std::string("fr_FR"), std::nullopt, "en"},
        {std::string("POSIX"), std::nullopt, std::nullopt, "en"},
        {std::string("C.UTF-8"), std::nullopt, std::nullopt, "en"},
    };
    for (const Case& c : cases) {
        const ScopedEnv all("LC_ALL", c.all), messages("LC_MESSAGES", c.messages), lang("LANG", c.lang);
        Pendra::SetLanguage("");
        EXPECT_EQ(Pendra::GetLanguage(), c.expected) << (c.all ? *c.all : "-");
    }
    Pendra::SetLanguage("en");
}

TEST(PendraUtf8, NonBmpTextAsPython3EncodesIt)
{
    const std::u16string text = u"Gr\u00fcn \u20ac \U0001F600 \U00010348";
    const std::string python = TestSupport::commandOutput(
        "/usr/bin/python3 -c \"import sys; sys.stdout.buffer.write("
        "'Gr\\u00fcn \\u20ac \\U0001F600 \\U00010348'.encode('utf-8'))\"");
    ASSERT_FALSE(python.empty());
    std::string buffer(3 * text.size() + 1, 'x');
    const int written = Pendra::Uni16CharToUTF8(text.data(), text.size(), buffer.data(), buffer.size());
    EXPECT_EQ(written, static_cast<int>(python.size()));
    EXPECT_EQ(std::string(buffer.c_str()), python);
}

TEST(PendraUtf8, EdgeCases)
{
    char buffer[16];
    // An unpaired surrogate becomes U+FFFD; a zero unit ends the text.
    const char16_t lone[] = {u'a', 0xD800, u'b', 0xDC00, 0, u'c'};
    EXPECT_EQ(Pendra::Uni16CharToUTF8(lone, 6, buffer, sizeof buffer), 8);
    EXPECT_EQ(std::string(buffer), "a\xEF\xBF\xBD" "b\xEF\xBF\xBD");
    // A high surrogate at the end of the given units has no partner.
    const char16_t cut[] = {0xD83D, 0xDE00};
    EXPECT_EQ(Pendra::Uni16CharToUTF8(cut, 1, buffer, sizeof buffer), 3);
    // Too small: the characters that fit whole, terminated.
    const std::u16string euros = u"\u20ac\u20ac";
    EXPECT_EQ(Pendra::Uni16CharToUTF8(euros.data(), euros.size(), buffer, 6), -1);
    EXPECT_EQ(std::string(buffer), "\xE2\x82\xAC");
    EXPECT_EQ(Pendra::Uni16CharToUTF8(euros.data(), euros.size(), buffer, 0), -1);
    EXPECT_EQ(Pendra::Uni16CharToUTF8(nullptr, 0, buffer, 1), 0);
    EXPECT_EQ(std::string(buffer), "");
}

// The test main sets English by call: under LC_ALL=de_DE.UTF-8 too, texts stay English.
TEST_F(LocalizationTest, LocaleTextsStayEnglishInTests)
{
    usePackage(TestSupport::dataDir() / "resources");
    EXPECT_EQ(Pendra::GetLanguage(), "en");
    EXPECT_EQ(text("hvn.cancel_button"), "Cancel");
}
