// The duplicate dialog and its proposed names, the splash screen's version text and the
// stand-in wizard's titles and answers.
#include "WindowFixtures.h"

#include <HalvornCore/HVN_DuplicatePrintingConditionDialog.h>
#include <HalvornCore/HVN_MainDialog.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_SplashScreen.h>

#include <TestSupport/ImageReference.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <filesystem>
#include <set>

namespace fs = std::filesystem;
using namespace Halvic;

namespace {

TEST(DuplicateName, TakesTheFirstFreeCounter)
{
    const std::set<std::string> taken{"Press A_Copy001"};
    EXPECT_EQ(proposeDuplicateName("Press A", [&](const std::string& n) { return !taken.count(n); }),
              "Press A_Copy002");
    EXPECT_EQ(proposeDuplicateName("Press A", [](const std::string&) { return false; }), "");
    std::vector<std::string> asked;
    proposeDuplicateName("P", [&](const std::string& n) { asked.push_back(n); return false; });
    ASSERT_EQ(asked.size(), 999u);
    EXPECT_EQ(asked.front(), "P_Copy001");
    EXPECT_EQ(asked.back(), "P_Copy999");
}

TEST(DuplicateName, KeepsItsProposalsWithin128Bytes)
{
    struct Case {
        std::string base;
        std::string expected;
    };
    const std::string twoByte = "\xc3\xa9";  // é
    std::string sixtyTwoLetters;
    for (int i = 0; i < 62; ++i)
        sixtyTwoLetters += twoByte;
    const Case cases[] = {
        {std::string(120, 'a'), std::string(120, 'a') + "_Copy001"},
        {std::string(121, 'a'), std::string(117, 'a') + "..._Copy001"},
        // 124 bytes of two-byte letters: the cut at 117 would split a letter; 116 bytes stay.
        {sixtyTwoLetters, sixtyTwoLetters.substr(0, 116) + "..._Copy001"},
    };
    for (const Case& c : cases) {
        const std::string proposal = proposeDuplicateName(c.base, [](const std::string&) { return true; });
        EXPECT_EQ(proposal, c.expected);
        EXPECT_LE(proposal.size(), 128u);
        EXPECT_TRUE(QString::fromUtf8(proposal.c_str()).toUtf8().toStdString() == proposal) << "whole letters";
    }
    EXPECT_EQ(proposeDuplicateName(std::string(120, 'a'), [](const std::string&) { return true; }).size(), 128u);
}

class DuplicateDialog : public HalvornTest::Store {
protected:
    QLineEdit* nameField(QWidget* dialog) { return dialog->findChild<QLineEdit*>("DuplicateDialog_mNameEdit"); }
    QPushButton* button(QWidget* dialog, const QString& text)
    {
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }
};

TEST_F(DuplicateDialog, StopsAt128AndExplainsEmptyAndTakenNames)
{
    addRecords({"Taken"});
    HVN_DuplicatePrintingConditionDialog dialog("");
    dialog.show();
    QLineEdit* field = nameField(&dialog);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->text().isEmpty());
    QTest::keyClicks(field, QString(130, 'x'));
    EXPECT_EQ(field->text().size(), 128);

    HalvornTest::BoxRecorder boxes;
    field->clear();
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    field->setText("Taken");
    QTest::mouseClick(button(&dialog, "OK"), Qt::LeftButton);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, QString("The name is empty."));
    EXPECT_EQ(boxes.boxes()[0].detail, QString("Enter a name for the printing condition."));
    EXPECT_EQ(boxes.boxes()[1].text, QString("The name cannot be used."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(DuplicateDialog, AcceptsAFreeNameAndRejectsOnCancelAndClose)
{
    {
        HVN_DuplicatePrintingConditionDialog dialog("Free name");
        TestSupport::whenShown([this](QWidget* window) { QTest::mouseClick(button(window, "OK"), Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), 1);
        EXPECT_EQ(dialog.enteredName(), "Free name");
    }
    {
        HVN_DuplicatePrintingConditionDialog dialog("Free name");
        TestSupport::whenShown([this](QWidget* window) { QTest::mouseClick(button(window, "Cancel"), Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), 0);
    }
    {
        HVN_DuplicatePrintingConditionDialog dialog("Free name");
        TestSupport::whenShown([](QWidget* window) { window->close(); });
        EXPECT_EQ(dialog.exec(), 0);
    }
    EXPECT_TRUE(storedNames().empty());
}

TEST_F(DuplicateDialog, LooksAsItsReference)
{
    HVN_DuplicatePrintingConditionDialog dialog("Coated board_Copy001");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    TestSupport::expectMatchesReference(dialog.grab().toImage(), "duplicate-dialog");
}

TEST(VersionText, ReplacesTheFirstPlaceholderOnly)
{
    EXPECT_EQ(makeVersionText("Version %s"), "Version 18.0.0 Build 64");
    EXPECT_EQ(makeVersionText("%s and %s"), "18.0.0 Build 64 and %s");
    EXPECT_EQ(makeVersionText("No placeholder"), "No placeholder");
    EXPECT_EQ(makeVersionText(""), "");
}

// The splash screen over a black test image: the version text in white from (width - 180, 40).
class Splash : public HalvornTest::Installation {
protected:
    void SetUp() override
    {
        Installation::SetUp();
        const fs::path resources = m_dir / "dat/Resources";
        fs::remove(resources);
        fs::create_directories(resources);
        fs::create_directory_symlink(fs::path(HALVORN_SOURCE_DIR) / "data/resources/localized", resources / "localized");
        QImage image(400, 120, QImage::Format_RGB32);
        image.fill(Qt::black);
        ASSERT_TRUE(image.save(QString::fromStdString((resources / "splashscreenTQZ.png").string())));
    }
};

TEST_F(Splash, DrawsTheVersionInWhiteFromItsPoint)
{
    HVN_SplashScreen splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    const QImage actual = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImage expected(400, 120, QImage::Format_RGB32);
    expected.fill(Qt::black);
    QPainter painter(&expected);
    painter.setFont(QApplication::font());
    painter.setPen(Qt::white);
    painter.drawText(QPoint(400 - 180, 40), QString("Version 18.0.0 Build 64"));
    painter.end();
    EXPECT_LT(TestSupport::differingPixelShare(actual, expected, 8), 0.001);
    // Nothing left of the text's start.
    bool white = false;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 218; ++x)
            white = white || qGray(actual.pixel(x, y)) > 40;
    EXPECT_FALSE(white);
}

}  // namespace
