// The token field under real key events: line and paragraph modes, tokens as single
// characters, reading the content and the selection back, focus signals and the token's look.
#include "QStringPrinter.h"

#include <Pellix/IconButton.h>
#include <Pellix/TokenField.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Tessary;

namespace {

TokenString Text(const QString& inText)
{
    TokenString text;
    text.AppendString(inText);
    return text;
}

TokenString Token(const QString& inToken, const QString& inDisplay)
{
    TokenString text;
    text.AppendToken(inToken, inDisplay);
    return text;
}

TokenString Joined(std::initializer_list<TokenString> inParts)
{
    TokenString text;
    for (const TokenString& part : inParts)
        text.AppendTokenString(part);
    return text;
}

// A field in a window with a second widget to take the focus.
struct FieldWindow {
    explicit FieldWindow(TokenField::WrapMode inMode, bool inWithButton = false)
    {
        field = new TokenField(&window, inMode, inWithButton);
        other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(other);
        window.resize(260, inMode == TokenField::SingleLine ? 70 : 140);
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    // "ab", a token, "cd", the cursor at the end.
    void FillAbTokenCd()
    {
        QTest::keyClicks(field, "ab");
        field->InsertToken("$(job)", "Job");
        QTest::keyClicks(field, "cd");
    }

    QWidget window;
    TokenField* field = nullptr;
    QLineEdit* other = nullptr;
};

}  // namespace

TEST(TokenField, ReturnEndsALineAndStartsAParagraph)
{
    FieldWindow line(TokenField::SingleLine);
    QSignalSpy done(line.field, &TokenField::EditingDone);
    QTest::keyClicks(line.field, "ab");
    QTest::keyClick(line.field, Qt::Key_Return);
    QTest::keyClick(line.field, Qt::Key_Enter);
    EXPECT_EQ(done.count(), 2);
    EXPECT_EQ(line.field->GetText(), Text("ab"));

    FieldWindow paragraphs(TokenField::MultiLine);
    QSignalSpy notDone(paragraphs.field, &TokenField::EditingDone);
    QTest::keyClicks(paragraphs.field, "ab");
    QTest::keyClick(paragraphs.field, Qt::Key_Return);
    QTest::keyClicks(paragraphs.field, "cd");
    EXPECT_EQ(notDone.count(), 0);
    EXPECT_EQ(paragraphs.field->GetText(), Text("ab\ncd"));
    EXPECT_EQ(paragraphs.field->GetText().GetDisplayText(), QString("ab\ncd"));
}

TEST(TokenField, TokenEditsLikeOneCharacter)
{
    FieldWindow shown(TokenField::SingleLine);
    QSignalSpy changed(shown.field, &TokenField::TextChanged);
    shown.FillAbTokenCd();
    EXPECT_GT(changed.count(), 0);
    const TokenString expected = Joined({Text("ab"), Token("$(job)", "Job"), Text("cd")});
    EXPECT_EQ(shown.field->GetText(), expected);
    EXPECT_EQ(shown.field->GetText().GetTokenText(), QString("ab$(job)cd"));

    QTest::keyClick(shown.field, Qt::Key_Left);
    QTest::keyClick(shown.field, Qt::Key_Left);
    QTest::keyClick(shown.field, Qt::Key_Backspace);
    EXPECT_EQ(shown.field->GetText(), Text("abcd"));
}

TEST(TokenField, EqualTokensStayTwo)
{
    FieldWindow shown(TokenField::SingleLine);
    shown.field->InsertToken("$a", "A");
    shown.field->InsertToken("$a", "A");
    EXPECT_EQ(shown.field->GetText(), Joined({Token("$a", "A"), Token("$a", "A")}));
    QTest::keyClick(shown.field, Qt::Key_Backspace);
    EXPECT_EQ(shown.field->GetText(), Token("$a", "A"));
}

TEST(TokenField, SelectionAcrossATokenYieldsLettersAndTheToken)
{
    FieldWindow shown(TokenField::SingleLine);
    shown.FillAbTokenCd();
    EXPECT_TRUE(shown.field->GetSelectedText().IsEmpty());
    QTest::keyClick(shown.field, Qt::Key_Home);
    QTest::keyClick(shown.field, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(shown.field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(shown.field->GetSelectedText(), Joined({Text("b"), Token("$(job)", "Job"), Text("c")}));

    QTest::keyClick(shown.field, Qt::Key_Home);
    QTest::keyClick(shown.field, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(shown.field, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(shown.field->GetSelectedText(), Text("ab"));

    // Typing right after the token gives plain text, not a second token.
    QTest::keyClick(shown.field, Qt::Key_End);
    QTest::keyClick(shown.field, Qt::Key_Left);
    QTest::keyClick(shown.field, Qt::Key_Left);
    QTest::keyClicks(shown.field, "x");
    EXPECT_EQ(shown.field->GetText(), Joined({Text("ab"), Token("$(job)", "Job"), Text("xcd")}));
}

TEST(TokenField, SetTextRestoresTheContent)
{
    FieldWindow shown(TokenField::MultiLine);
    shown.FillAbTokenCd();
    QTest::keyClick(shown.field, Qt::Key_Return);
    shown.field->InsertToken("$(ink)", "Ink");
    const TokenString content = shown.field->GetText();
    shown.field->Clear();
    EXPECT_TRUE(shown.field->GetText().IsEmpty());
    shown.field->SetText(content);
    EXPECT_EQ(shown.field->GetText(), content);
    EXPECT_EQ(content.GetTokenText(), QString("ab$(job)cd\n$(ink)"));
}

TEST(TokenField, FocusOutReportsFocusThenDone)
{
    FieldWindow shown(TokenField::SingleLine);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.field->hasFocus(); }, 1000));
    std::vector<std::string> heard;
    QObject context;
    QObject::connect(shown.field, &TokenField::Focussed, &context,
                     [&](bool inHasFocus) { heard.push_back(inHasFocus ? "focus in" : "focus out"); });
    QObject::connect(shown.field, &TokenField::EditingDone, &context, [&] { heard.push_back("done"); });
    QTest::keyClick(shown.field, Qt::Key_Tab);  // moves the focus, inserts no tab
    EXPECT_TRUE(shown.other->hasFocus());
    EXPECT_EQ(heard, (std::vector<std::string>{"focus out", "done"}));
    EXPECT_TRUE(shown.field->GetText().IsEmpty());
    QTest::keyClick(shown.other, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(heard.back(), "focus in");
}

TEST(TokenField, ButtonReportsClicks)
{
    FieldWindow shown(TokenField::MultiLine, true);
    auto* button = shown.field->findChild<IconButton*>();
    ASSERT_NE(button, nullptr);
    QSignalSpy clicked(shown.field, &TokenField::ButtonClicked);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    // Bottom right, inside the frame.
    EXPECT_GT(button->geometry().right(), shown.field->width() - 10);
    EXPECT_GT(button->geometry().bottom(), shown.field->height() - 10);
}

TEST(TokenField, SelectedTokenIsWhiteOnBlue)
{
    FieldWindow shown(TokenField::SingleLine);
    shown.field->InsertString("ab ");
    shown.field->InsertToken("$(job)", "Job name");
    QTest::keyClick(shown.field, Qt::Key_A, Qt::ControlModifier);
    const QImage image = shown.field->grab().toImage();
    const QColor fill(91, 136, 233);
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == fill)
                box |= QRect(x, y, 1, 1);
    ASSERT_GT(box.width(), 30);
    ASSERT_GT(box.height(), 8);
    // The text of the token, in its middle band away from the rounded ends.
    int white = 0;
    for (int y = box.top() + box.height() / 3; y <= box.bottom() - box.height() / 3; ++y)
        for (int x = box.left() + box.height(); x <= box.right() - box.height(); ++x)
            if (image.pixelColor(x, y) == QColor(255, 255, 255))
                ++white;
    EXPECT_GT(white, 5);
}
