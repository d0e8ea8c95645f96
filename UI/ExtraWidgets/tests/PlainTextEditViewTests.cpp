// The model-bound plain-text editor, typed into and left with Tab.
#include "QStringPrinter.h"
#include "SignalLog.h"

#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/PlainTextEditView.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

class PlainTextWindow : public ::testing::TestWithParam<bool> {
protected:
    void build(LineEditView::Options options)
    {
        auto* layout = new QVBoxLayout(&window);
        editor = new PlainTextEditView(&window, options);
        editor->setTabChangesFocus(true);
        button = new QPushButton("Next", &window);
        layout->addWidget(editor);
        layout->addWidget(button);
        model = std::make_shared<PersistentDoubleModel>(1.5);
        editor->SetFormatter(std::make_unique<DoubleModelFormatter>(2));
        editor->SetParser(std::make_unique<DoubleModelParser>());
        editor->SetModel(model);
        QObject::connect(editor, &PlainTextEditView::EditingDone, [this] { ++done; });
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }

    void typeInto(const char* text)
    {
        QTest::mouseClick(editor->viewport(), Qt::LeftButton);  // selects everything
        QTest::keyClicks(editor->viewport(), text);
    }

    QWidget window;
    PlainTextEditView* editor = nullptr;
    QPushButton* button = nullptr;
    std::shared_ptr<PersistentDoubleModel> model;
    int done = 0;
};

}  // namespace

TEST_P(PlainTextWindow, OneEditingDonePerChange)
{
    const bool whileTyping = GetParam();
    build(whileTyping ? LineEditView::UpdateWhileTyping : LineEditView::Options());
    EXPECT_EQ(editor->toPlainText(), QString("1.50"));
    SignalLog log;
    log.attach(*model);
    typeInto("2.25");
    EXPECT_EQ(editor->toPlainText(), QString("2.25"));
    EXPECT_EQ(model->GetValue(), whileTyping ? 2.25 : 1.5);
    QTest::keyClicks(editor->viewport(), "5");  // 2.255: not reformatted while typing
    EXPECT_EQ(editor->toPlainText(), QString("2.255"));
    QTest::keyClick(editor->viewport(), Qt::Key_Tab);
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(model->GetValue(), 2.255);
    EXPECT_EQ(editor->toPlainText(), QString("2.25"));  // shown by the formatter again (2.255 is stored just below)
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(log.take().empty());

    // Text the parser refuses: the model stays, its text comes back, nothing is reported.
    typeInto("abc");
    QTest::keyClick(editor->viewport(), Qt::Key_Tab);
    EXPECT_EQ(model->GetValue(), 2.255);
    EXPECT_EQ(editor->toPlainText(), QString("2.25"));
    EXPECT_EQ(done, 1);
    // Programmatic changes are no edits and are not parsed back at the shown precision.
    log.take();
    model->SetValue(3.14159, false);
    EXPECT_EQ(editor->toPlainText(), QString("3.14"));
    EXPECT_EQ(model->GetValue(), 3.14159);
    EXPECT_EQ(log.take(), Events({"changed"}));
}

INSTANTIATE_TEST_SUITE_P(UpdateWhileTyping, PlainTextWindow, ::testing::Bool());

TEST(PlainTextEditView, WithoutFormatterTheEditorIsClearedAndUndoIsTracked)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* editor = new PlainTextEditView(&window);
    auto* button = new QPushButton("Next", &window);
    layout->addWidget(editor);
    layout->addWidget(button);
    editor->setTabChangesFocus(true);
    editor->setPlainText("old");
    editor->SetModel(std::make_shared<PersistentStringModel>("text"));
    EXPECT_EQ(editor->toPlainText(), QString());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    EXPECT_FALSE(editor->IsUndoAvailable());
    QTest::mouseClick(editor->viewport(), Qt::LeftButton);
    QTest::keyClicks(editor->viewport(), "xy");
    EXPECT_TRUE(editor->IsUndoAvailable());
    QTest::keyClick(editor->viewport(), Qt::Key_Tab);
    EXPECT_EQ(editor->toPlainText(), QString());
}

TEST(PlainTextEditView, FirstClickSelectsAllSecondPlacesTheCursor)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Start", &window);
    auto* editor = new PlainTextEditView(&window);
    layout->addWidget(button);
    layout->addWidget(editor);
    editor->SetFormatter(std::make_unique<StringModelFormatter>());
    editor->SetModel(std::make_shared<PersistentStringModel>("hello world"));
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus();
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(editor->textCursor().selectedText(), QString("hello world"));
    QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(editor->textCursor().selectedText().isEmpty());
}
