// The model-bound combo box and its companions, driven by clicks, keys and wheel turns.
#include "QStringPrinter.h"
#include "WheelEvents.h"

#include <Pellix/ComboBox.h>
#include <Pellix/PersistentModels.h>
#include <Pellix/ProxyStyles.h>

#include <TestSupport/ImageReference.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QPushButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// Entries stand for their text; counts writes.
class TextMapper : public ComboBox::SelectionMapper {
public:
    explicit TextMapper(int* writes = nullptr) : m_writes(writes) {}
    void ApplySelection(Model& ioModel, const QString& inSelection) override
    {
        auto& model = static_cast<StringModel&>(ioModel);
        if (m_writes && model.GetValue() != inSelection)
            ++*m_writes;
        model.SetValue(inSelection, true);
    }
    QString GetSelection(const Model& inModel) const override
    {
        return static_cast<const StringModel&>(inModel).GetValue();
    }

private:
    int* m_writes;
};

class ComboBoxWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        combo = new ComboBox(&window);
        combo->addItems({"red", "green", "blue"});
        layout->addWidget(combo);
    }

    void showActive()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    ComboBox* combo = nullptr;
};

}  // namespace

TEST_F(ComboBoxWindow, MapperBindsBothWays)
{
    auto model = std::make_shared<PersistentStringModel>("blue");
    combo->SetModel(model);
    combo->setCurrentIndex(1);  // without a mapper the model is not written
    EXPECT_EQ(model->GetValue(), QString("blue"));
    combo->SetSelectionMapper(std::make_unique<TextMapper>());
    EXPECT_EQ(combo->currentText(), QString("blue"));  // the display follows at once
    model->SetValue("red", false);
    EXPECT_EQ(combo->currentIndex(), 0);
    model->SetValue("purple", false);  // no such entry: a non-editable box stays
    EXPECT_EQ(combo->currentText(), QString("red"));
    combo->setEditable(true);
    model->SetValue("Green", false);  // matching is case-sensitive
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QString("Green"));
    combo->SetModel(nullptr);  // keeps the entry shown
    EXPECT_EQ(combo->currentText(), QString("Green"));
}

TEST_F(ComboBoxWindow, ChoosingWithKeysWritesTheModel)
{
    auto model = std::make_shared<PersistentStringModel>("red");
    combo->SetModel(model);
    combo->SetSelectionMapper(std::make_unique<TextMapper>());
    showActive();
    QTest::mouseClick(combo, Qt::LeftButton);  // opens the list
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(model->GetValue(), QString("green"));
}

TEST(ComboBoxWheel, ScrollsTheParentUntilAClickFocusesIt)
{
    QScrollArea area;
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    auto* holder = new QPushButton("Holds the focus", content);
    layout->addWidget(holder);
    auto* combo = new ComboBox(content);
    combo->addItems({"one", "two", "three"});
    layout->addWidget(combo);
    layout->addSpacing(1000);
    area.setWidget(content);
    area.resize(200, 150);
    area.show();
    QApplication::setActiveWindow(&area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    holder->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(combo->hasFocus());
    ASSERT_GT(area.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
    wheelNotches(combo, -1);
    EXPECT_GT(area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_FALSE(combo->hasFocus());  // the wheel does not take the focus
    area.verticalScrollBar()->setValue(0);
    QTest::mouseClick(combo, Qt::LeftButton);  // focus; the list opens
    combo->view()->window()->hide();
    ASSERT_TRUE(combo->hasFocus());
    EXPECT_EQ(combo->focusPolicy(), Qt::WheelFocus);
    wheelNotches(combo, -1);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
}

TEST_F(ComboBoxWindow, SpaceInTheOpenListPicksTheHighlightedRow)
{
    int closed = 0;
    combo->SetPopupClosedNotifier([&closed] { ++closed; });
    showActive();
    QTest::mouseClick(combo, Qt::LeftButton);
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QString("blue"));
    EXPECT_EQ(closed, 1);
    combo->SetPopupClosedNotifier({});  // the counter ends before the window
}

TEST_F(ComboBoxWindow, DownAppliesThePendingCompletionFirst)
{
    combo->clear();
    combo->addItems({"x", "abc", "abd", "z"});
    combo->setEditable(true);
    combo->setCurrentIndex(0);
    combo->completer()->setCompletionMode(QCompleter::InlineCompletion);
    showActive();
    combo->lineEdit()->setFocus();
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "ab");
    ASSERT_EQ(combo->completer()->completionPrefix(), QString("ab"));
    ASSERT_EQ(combo->completer()->currentCompletion(), QString("abc"));
    QTest::keyClick(combo, Qt::Key_Down);
    // First abc was selected and the prefix ab cleared, then Down moved on to the next entry.
    EXPECT_NE(combo->completer()->completionPrefix(), QString("ab"));
    EXPECT_EQ(combo->currentText(), QString("abd"));
}

TEST_F(ComboBoxWindow, PrototypeWidthAndSignalBlocker)
{
    combo->SetPrototypeText("Longest entry", true);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.subControls = QStyle::SC_All;
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    const int width = combo->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      combo->style()->pixelMetric(QStyle::PM_TextCursorWidth) +
                      combo->fontMetrics().horizontalAdvance("Longest entryW") + arrow.width();
    EXPECT_EQ(combo->minimumWidth(), width);
    EXPECT_EQ(combo->maximumWidth(), width);
    combo->SetPrototypeText("", false);  // only the minimum is lowered
    EXPECT_EQ(combo->minimumWidth(), combo->minimumSizeHint().width());
    EXPECT_EQ(combo->maximumWidth(), width);

    int changes = 0;
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), [&changes] { ++changes; });
    {
        ComboBoxSignalBlocker outer(*combo);
        {
            ComboBoxSignalBlocker inner(*combo);
            combo->setCurrentIndex(1);
        }
        EXPECT_TRUE(combo->signalsBlocked());  // the inner blocker restores the blocked state
        combo->setCurrentIndex(2);
    }
    EXPECT_FALSE(combo->signalsBlocked());
    EXPECT_EQ(changes, 0);
    combo->setCurrentIndex(0);
    EXPECT_EQ(changes, 1);
}

TEST(ProxyStyles, EachChangesOneAnswer)
{
    ComboBoxStyle combo;
    NoShiftStyle noShift;
    NoAltFocusMenuStyle noAlt;
    QStyle* base = QApplication::style();
    EXPECT_EQ(combo.styleHint(QStyle::SH_ComboBox_UseNativePopup), 1);
    EXPECT_EQ(noShift.pixelMetric(QStyle::PM_ButtonShiftHorizontal), 0);
    EXPECT_EQ(noShift.pixelMetric(QStyle::PM_ButtonShiftVertical), 0);
    EXPECT_EQ(noAlt.styleHint(QStyle::SH_MenuBar_AltKeyNavigation), 0);
    EXPECT_EQ(combo.styleHint(QStyle::SH_MenuBar_AltKeyNavigation), base->styleHint(QStyle::SH_MenuBar_AltKeyNavigation));
    EXPECT_EQ(noShift.pixelMetric(QStyle::PM_DefaultFrameWidth), base->pixelMetric(QStyle::PM_DefaultFrameWidth));
    EXPECT_EQ(noAlt.styleHint(QStyle::SH_ComboBox_UseNativePopup), base->styleHint(QStyle::SH_ComboBox_UseNativePopup));
}
