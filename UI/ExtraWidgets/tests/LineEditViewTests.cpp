// The line edit view driven by real key presses and mouse clicks.
#include "SignalLog.h"

#include "QStringPrinter.h"

#include <Pellix/DisplayUnits.h>
#include <Pellix/LineEditView.h>
#include <Pellix/NumberFormatters.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/QuantityFormatters.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QFontInfo>
#include <QSignalSpy>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <cstdlib>

#include <cmath>

// Run on its own, the program still finds the demo installation's texts and style sheet.
namespace {
const bool kResourceFolderKnown = [] { return setenv("BABBLOR_RESOURCES", HALVORN_SOURCE_DIR "/data/babblor", 0) == 0; }();
}  // namespace

using namespace Tessary;
using Babblor::Quantity;
using Babblor::Unit;

namespace {

// A window with a button that holds the focus at first and two fields, so that a click enters
// a field by mouse and Tab leaves the first.
class LineEditViewWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        button = new QPushButton("Start", &window);
        layout->addWidget(button);
        first = new LineEditView(&window);
        second = new LineEditView(&window);
        layout->addWidget(first);
        layout->addWidget(second);
    }

    void showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        button->setFocus();
    }

    // Binds a double model with the two-decimal formatter and the plain parser.
    std::shared_ptr<PersistentDoubleModel> bindDouble(LineEditView* view, double value)
    {
        auto model = std::make_shared<PersistentDoubleModel>(value);
        view->SetFormatter(std::make_unique<DoubleModelFormatter>(2));
        view->SetParser(std::make_unique<DoubleModelParser>());
        view->SetModel(model);
        return model;
    }

    // Records EditingDone and TextChanged with its argument, in order.
    void recordView(LineEditView* view)
    {
        QObject::connect(view, &LineEditView::EditingDone, [this] { viewEvents.push_back("done"); });
        QObject::connect(view, &LineEditView::TextChanged,
                         [this](const QString& old) { viewEvents.push_back("text:" + old.toStdString()); });
    }

    Events viewEvents;  // outlives the window, whose fields report while it closes
    QWidget window;
    QPushButton* button = nullptr;
    LineEditView* first = nullptr;
    LineEditView* second = nullptr;
};

// Counts how often it is asked for text.
class CountingFormatter : public ModelFormatter {
public:
    explicit CountingFormatter(int* calls) : m_calls(calls) {}
    QString GetString(const Model&) const override { return QString::number(++*m_calls); }

private:
    int* m_calls;
};

}  // namespace

TEST_F(LineEditViewWindow, TypedValueIsStoredShownFormattedAndReported)
{
    auto model = bindDouble(first, 0);
    EXPECT_EQ(first->text(), QString("0.00"));
    recordView(first);
    SignalLog modelLog;
    modelLog.attach(*model);
    showActive();
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(first->selectedText(), QString("0.00"));  // the click selected everything
    QTest::keyClicks(first, "3.14159");
    EXPECT_EQ(model->GetValue(), 0.0);  // nothing reaches the model while typing
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(model->GetValue(), 3.14159);
    EXPECT_EQ(first->text(), QString("3.14"));
    EXPECT_EQ(viewEvents, Events({"done", "text:0.00"}));
    EXPECT_EQ(modelLog.take(), Events({"changed", "edited"}));
}

TEST_F(LineEditViewWindow, UnreadableTextAndTabRestoreSilently)
{
    auto model = bindDouble(first, 1.5);
    bindDouble(second, 2);
    recordView(first);
    SignalLog modelLog;
    modelLog.attach(*model);
    showActive();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClicks(first, "abc");
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(first->text(), QString("1.50"));
    EXPECT_EQ(model->GetValue(), 1.5);
    EXPECT_EQ(viewEvents, Events());
    EXPECT_EQ(modelLog.take(), Events());
}

TEST_F(LineEditViewWindow, EscapeUndoesTheLastEdit)
{
    bindDouble(first, 0);
    showActive();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClicks(first, "12");
    ASSERT_EQ(first->text(), QString("12"));
    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_EQ(first->text(), QString("0.00"));
}

TEST_F(LineEditViewWindow, UpdateWhileTypingSetsTheModelOnEveryKey)
{
    first->SetOptions(LineEditView::UpdateWhileTyping);
    auto model = bindDouble(first, 0);
    SignalLog modelLog;
    modelLog.attach(*model);
    showActive();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClick(first, Qt::Key_1);
    EXPECT_EQ(model->GetValue(), 1.0);
    EXPECT_EQ(modelLog.take(), Events({"changed", "edited"}));
    QTest::keyClick(first, Qt::Key_2);
    EXPECT_EQ(model->GetValue(), 12.0);
    EXPECT_EQ(modelLog.take(), Events({"changed", "edited"}));
    EXPECT_EQ(first->text(), QString("12"));  // not reformatted under the cursor
    QTest::keyClick(first, Qt::Key_Minus);     // "12-" does not read: the model keeps 12
    EXPECT_EQ(model->GetValue(), 12.0);
    QTest::keyClick(first, Qt::Key_Backspace);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(first->text(), QString("12.00"));
    first->SetOptions(LineEditView::Options());
    QTest::keyClick(first, Qt::Key_3);
    EXPECT_EQ(model->GetValue(), 12.0);
}

TEST_F(LineEditViewWindow, MixedModelLookAndClickSelectsAll)
{
    auto model = std::make_shared<PersistentIntegerModel>(4);
    first->SetFormatter(std::make_unique<IntegerModelFormatter>());
    first->SetParser(std::make_unique<IntegerModelParser>());
    first->SetModel(model);
    bindDouble(second, 1);
    showActive();
    second->setFocus();
    model->SetMixedState();
    EXPECT_EQ(first->text(), QString(QChar(0x2260)));
    const long pixels = std::lround(QFontInfo(QApplication::font()).pixelSize() * 1.5);
    EXPECT_EQ(first->styleSheet(), QString("QLineEdit { color: gray; font-size: %1px; }").arg(pixels));
    EXPECT_EQ(first->maximumHeight(), first->height());
    EXPECT_EQ(first->textMargins(), QMargins(0, 0, 0, 3));
    QTest::mouseClick(first, Qt::LeftButton);
    EXPECT_EQ(first->styleSheet(), QString("QLineEdit { color: black; } QLineEdit:disabled { color: gray; }"));
    EXPECT_EQ(first->maximumHeight(), QWIDGETSIZE_MAX);
    EXPECT_EQ(first->selectedText(), QString(QChar(0x2260)));
    QTest::keyClicks(first, "5");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_FALSE(model->IsMixedState());
    EXPECT_EQ(model->GetValue(), 5);
    EXPECT_EQ(first->text(), QString("5"));
}

TEST(LineEditViewPicture, RegularAndMixedFieldsLookAsTheReferences)
{
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString("DejaVu Sans"));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton("Start", &window);  // holds the focus: no caret, no focus frame
    layout->addWidget(button);
    auto* regular = new LineEditView(&window);
    auto* mixed = new LineEditView(&window);
    layout->addWidget(regular);
    layout->addWidget(mixed);
    regular->setFixedSize(120, 24);
    mixed->setFixedSize(120, 24);
    auto value = std::make_shared<PersistentDoubleModel>(3.14159);
    regular->SetFormatter(std::make_unique<DoubleModelFormatter>(2));
    regular->SetModel(value);
    auto several = std::make_shared<PersistentStringModel>("a");
    mixed->SetFormatter(std::make_unique<StringModelFormatter>());
    mixed->SetModel(several);
    several->SetMixedState();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    button->setFocus();
    ASSERT_FALSE(regular->hasFocus());
    TestSupport::expectMatchesReference(regular->grab().toImage(), "LineEditView_regular");
    TestSupport::expectMatchesReference(mixed->grab().toImage(), "LineEditView_mixed");
}

TEST_F(LineEditViewWindow, WholeSelectionSurvivesModelChanges)
{
    auto model = bindDouble(first, 1);
    first->selectAll();
    model->SetValue(123.5, false);
    EXPECT_EQ(first->selectedText(), QString("123.50"));
    first->setSelection(1, 2);
    model->SetValue(7, false);
    EXPECT_EQ(first->selectionStart(), 1);
    EXPECT_EQ(first->selectedText(), QString(".0"));
    first->Deselect();
    EXPECT_FALSE(first->hasSelectedText());
}

TEST_F(LineEditViewWindow, DisplayUnitChangeRefreshesEveryView)
{
    auto length = std::make_shared<PersistentQuantityModel>(Quantity(25.4, Unit("mm")));
    first->SetFormatter(std::make_unique<QuantityModelFormatter>("TEST FIELD LENGTH", 0));
    first->SetModel(length);
    int calls = 0;
    second->SetFormatter(std::make_unique<CountingFormatter>(&calls));
    second->SetModel(std::make_shared<PersistentDoubleModel>(0));
    const int before = calls;
    DisplayUnits::Instance().SetUnitAndPrecision("TEST FIELD LENGTH", Unit("in"), 3);
    EXPECT_EQ(first->text(), QString("1.000 in"));
    EXPECT_EQ(calls, before + 1);  // a field of plain numbers refreshes too
    DisplayUnits::Instance().SetUnitAndPrecision("SOME OTHER KEY", Unit("cm"), 1);
    EXPECT_EQ(calls, before + 2);
}

TEST_F(LineEditViewWindow, DisplayUnitChangeKeepsTextTypedInTheFocusedField)
{
    auto typed = bindDouble(first, 1);
    auto length = std::make_shared<PersistentQuantityModel>(Quantity(25.4, Unit("mm")));
    second->SetFormatter(std::make_unique<QuantityModelFormatter>("TEST TYPING LENGTH", 0));
    second->SetModel(length);
    showActive();
    QTest::mouseClick(first, Qt::LeftButton);
    QTest::keyClicks(first, "7.5");
    ASSERT_TRUE(first->hasFocus());
    // Another key and the field's own refresh: the typed text stays, the other field follows.
    DisplayUnits::Instance().SetUnitAndPrecision("SOME OTHER TYPING KEY", Unit("cm"), 1);
    EXPECT_EQ(first->text(), QString("7.5"));
    DisplayUnits::Instance().SetUnitAndPrecision("TEST TYPING LENGTH", Unit("in"), 3);
    EXPECT_EQ(first->text(), QString("7.5"));
    EXPECT_EQ(second->text(), QString("1.000 in"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(typed->GetValue(), 7.5);
    EXPECT_EQ(first->text(), QString("7.50"));
    // Focused but not typed in: it refreshes as any field.
    QTest::mouseClick(second, Qt::LeftButton);
    ASSERT_TRUE(second->hasFocus());
    DisplayUnits::Instance().SetUnitAndPrecision("TEST TYPING LENGTH", Unit("cm"), 1);
    EXPECT_EQ(second->text(), QString("2.5 cm"));
}

TEST_F(LineEditViewWindow, WithoutModelOrFormatterTheFieldIsEmpty)
{
    auto model = std::make_shared<PersistentDoubleModel>(5);
    first->SetModel(model);
    EXPECT_EQ(first->text(), QString());
    first->SetFormatter(std::make_unique<DoubleModelFormatter>(1));
    EXPECT_EQ(first->text(), QString("5.0"));
    first->SetModel(nullptr);
    EXPECT_EQ(first->text(), QString());
    model->SetValue(6, false);  // the old model is no longer followed
    EXPECT_EQ(first->text(), QString());
    EXPECT_EQ(first->GetModel(), nullptr);
    first->SetMixedState();  // no model: nothing happens
}

TEST_F(LineEditViewWindow, AcceptValueAndPrototypeWidth)
{
    auto model = bindDouble(first, 0);
    recordView(first);
    first->setText("2.5");
    first->AcceptValue();
    EXPECT_EQ(model->GetValue(), 2.5);
    EXPECT_EQ(viewEvents, Events({"done", "text:0.00"}));
    first->SetPrototypeText("0000");
    const int width = first->fontMetrics().horizontalAdvance("0000W") +
                      first->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, first) +
                      first->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, first);
    EXPECT_EQ(first->minimumWidth(), width);
    EXPECT_EQ(first->maximumWidth(), width);
    first->SetPrototypeText("");
    EXPECT_EQ(first->minimumWidth(), 0);
    EXPECT_EQ(first->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(first->contextMenuPolicy(), Qt::NoContextMenu);
}

TEST(LineEditViewMeta, NamesAndSignatures)
{
    const QMetaObject& meta = LineEditView::staticMetaObject;
    EXPECT_STREQ(meta.className(), "Tessary::LineEditView");
    EXPECT_GE(meta.indexOfSignal("EditingDone()"), 0);
    EXPECT_GE(meta.indexOfSignal("TextChanged(QString)"), 0);
    EXPECT_EQ(meta.method(meta.indexOfSignal("TextChanged(QString)")).parameterNames().value(0), QByteArray("inOriginal"));
    for (const char* slot : {"Deselect()", "Update()", "ValueEdited()", "ValueAccepted()"})
        EXPECT_GE(meta.indexOfSlot(slot), 0) << slot;
    EXPECT_EQ(meta.method(meta.indexOfSlot("ValueEdited()")).access(), QMetaMethod::Private);
    EXPECT_EQ(meta.method(meta.indexOfSlot("Update()")).access(), QMetaMethod::Public);
}
