// The resources folder of an installation, texts by key and the error box.
#include "TestInstallation.h"

#include <HalvornCore/HVN_Localization.h>

#include <Bellimont/FieldNames.h>
#include <Pendra/FileSupport.h>
#include <Pendra/Localization.h>
#include <Pendra/Packages.h>
#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/TempDir.h>
#include <TestSupport/WhenShown.h>

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

class ResourcesFolderTest : public ::testing::Test {
protected:
    void TearDown() override { Pendra::FileSupport::SetAppPackageFolderOverride(fs::path()); }
    TestSupport::TempDir m_dir;
};

std::string hex(const std::string& bytes)
{
    std::string text;
    char digits[3];
    for (unsigned char c : bytes) {
        std::snprintf(digits, sizeof digits, "%02x", c);
        text += digits;
    }
    return text;
}

// Error boxes of a program installed with the demo resources.
class ErrorBox : public HalvornTest::Installation {};

}  // namespace

TEST_F(ResourcesFolderTest, FollowsTheInstallationLayout)
{
    // Installed package: Localized/Contents/Resources beside the program.
    fs::create_directories(m_dir / "pkg/Localized/Contents/Resources");
    TestSupport::writeFile(m_dir / "pkg/Localized/Contents/Resources/splash.png", "x");
    Pendra::FileSupport::SetAppPackageFolderOverride(m_dir / "pkg");
    EXPECT_EQ(getResourcesFolder(), (m_dir / "pkg/Localized/Contents/Resources").string() + "/");
    EXPECT_EQ(getResourceFilePath("splash.png"), (m_dir / "pkg/Localized/Contents/Resources/splash.png").string());
    EXPECT_EQ(getResourceFilePath("missing.png"), "");

    // Without "Localized": dat/Resources one level up.
    fs::create_directories(m_dir / "inst/bin");
    fs::create_directories(m_dir / "inst/dat/Resources");
    Pendra::FileSupport::SetAppPackageFolderOverride(m_dir / "inst/bin");
    EXPECT_EQ(getResourcesFolder(), (m_dir / "inst/dat/Resources").string() + "/");
    EXPECT_EQ(getResourceFilePath("missing.png"), "");

    // A file where the folder should be.
    fs::create_directories(m_dir / "file/bin");
    fs::create_directories(m_dir / "file/dat");
    TestSupport::writeFile(m_dir / "file/dat/Resources", "not a folder");
    Pendra::FileSupport::SetAppPackageFolderOverride(m_dir / "file/bin");
    EXPECT_EQ(getResourcesFolder(), "");
    EXPECT_EQ(getResourceFilePath("Resources"), "");
}

TEST_F(ResourcesFolderTest, TranslationsArriveAsUtf8)
{
    fs::create_directories(m_dir / "bin");
    fs::create_directories(m_dir / "dat/Resources/localized/en");
    TestSupport::writeFile(m_dir / "dat/Resources/localized/en/HVNLocalizable.res",
                           "[Strings]\n\"hvn.test_umlauts\" = \"Gr\xC3\xBC\xC3\x9F" "e \xC3\x84pfel \xF0\x9F\x98\x80\"\n");
    Pendra::FileSupport::SetAppPackageFolderOverride(m_dir / "bin");
    registerApplicationPackage();
    const std::string text = translateKey("hvn.test_umlauts");
    Pendra::Packages::GetInstance().PopPackage();

    const std::string expected = TestSupport::commandOutput(
        "python3 -I -S -c \"import sys; sys.stdout.write('Gr\\u00fc\\u00dfe \\u00c4pfel \\U0001F600'.encode('utf-8').hex())\"");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(hex(text), expected);
    EXPECT_EQ(translateKey("hvn.no_such_key"), "hvn.no_such_key");
}

TEST_F(ErrorBox, ShowsTitleTextAndDetail)
{
    struct Case {
        const char* detail;
        bool translate;
        QString expected;
    };
    const Case cases[] = {
        {"hvn.unknown_error", true, QStringLiteral("Unknown error")},
        {"hvn.unknown_error", false, QStringLiteral("hvn.unknown_error")},
        {"Gr\xC3\xBC\xC3\x9F" "e", false, QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e")},
        {nullptr, false, QString()},
    };
    for (const Case& c : cases) {
        HalvornTest::ShownBox capture;
        TestSupport::whenShown([&capture](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            capture = {box->windowTitle(), box->text(), box->detailedText()};
            box->accept();
        });
        showErrorMessage("hvn.error_connecting_hvn_server", c.detail, c.translate);
        EXPECT_EQ(capture.title, QStringLiteral("Error"));
        EXPECT_EQ(capture.text, QStringLiteral("Cannot connect to the printing-condition server."));
        EXPECT_EQ(capture.detail, c.expected) << (c.detail ? c.detail : "(null)");
    }
}

TEST_F(ErrorBox, AMessageKeyWithoutATextShowsWithoutThePrefix)
{
    struct Case {
        const char* key;
        QString expected;
    };
    const Case cases[] = {
        {"hvn.error_connecting_hvn_server", QStringLiteral("Cannot connect to the printing-condition server.")},
        // A screen server's sentence made a key by the page that caught it.
        {"hvn.the screen server has a dot shape of mnemonic \"CRS01\" already",
         QStringLiteral("the screen server has a dot shape of mnemonic \"CRS01\" already")},
        {"no_prefix", QStringLiteral("no_prefix")},
        {"hvn.", QString()},
    };
    for (const Case& c : cases) {
        QString text = QStringLiteral("<not shown>");
        TestSupport::whenShown([&text](QWidget* window) {
            auto* box = qobject_cast<QMessageBox*>(window);
            ASSERT_NE(box, nullptr);
            text = box->text();
            box->accept();
        });
        showErrorMessage(c.key, "detail", false);
        EXPECT_EQ(text, c.expected) << c.key;
    }
}

TEST(LocalizedTexts, EveryKeyOfTheProgramHasAnEnglishText)
{
    const fs::path source = fs::path(HALVORN_SOURCE_DIR);
    std::set<std::string> english;
    const std::string table = TestSupport::readFile(source / "data/resources/localized/en/HVNLocalizable.res");
    const std::regex entry("^\"([^\"]+)\"\\s*=", std::regex::multiline);
    for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it)
        english.insert((*it)[1]);

    std::set<std::string> used;
    const std::regex key("\"(hvn\\.[A-Za-z0-9_.]*[A-Za-z0-9_])\"");
    const std::regex exceptionKey("HVN_Exception\\(\\s*\"([^\"]+)\"");
    for (const auto& file : fs::recursive_directory_iterator(source / "Halvic/Halvorn")) {
        const std::string extension = file.path().extension().string();
        if (file.path().string().find("/tests/") != std::string::npos || (extension != ".cpp" && extension != ".h"))
            continue;
        const std::string text = TestSupport::readFile(file.path());
        for (std::sregex_iterator it(text.begin(), text.end(), key), end; it != end; ++it)
            used.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), exceptionKey), end; it != end; ++it)
            used.insert("hvn." + (*it)[1].str());
    }
    for (const char* field : {kFieldName_PrintingConditionCompletenessState, kFieldName_PrintingConditionName,
                              kFieldName_InkSetName, kFieldName_PrintingConditionCreationDate})
        used.insert(std::string("hvn.field.") + field);
    EXPECT_GT(used.size(), 15u);
    for (const std::string& k : used)
        EXPECT_TRUE(english.count(k)) << k;
}

// Qt's standard buttons speak the language of the program's own texts, and only a language the
// program ships a table in.
TEST_F(ErrorBox, QtTextsFollowTheProgramsLanguage)
{
    struct Case {
        const char* language;
        bool loaded;
        QString yes;
    };
    const Case cases[] = {
        {"de", true, QStringLiteral("&Ja")},
        {"en", false, QStringLiteral("&Yes")},
        {"fr", false, QStringLiteral("&Yes")},  // Qt has French texts, the program none
    };
    for (const Case& c : cases) {
        Pendra::SetLanguage(c.language);
        const std::unique_ptr<QTranslator> translator = loadQtTranslations();
        EXPECT_EQ(translator != nullptr, c.loaded) << c.language;
        if (translator)
            QCoreApplication::installTranslator(translator.get());
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes);
        EXPECT_EQ(box.button(QMessageBox::Yes)->text(), c.yes) << c.language;
    }
    Pendra::SetLanguage("");
}
