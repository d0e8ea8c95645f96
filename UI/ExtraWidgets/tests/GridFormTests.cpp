// The grid form and its field lock: placement, styling, decorations that follow their field,
// and the lock's clicks and bracket.
#include "QStringPrinter.h"

#include <Pellix/FieldLock.h>
#include <Pellix/GridForm.h>
#include <Pellix/SegmentedButton.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

QWidget* At(GridForm& inForm, int inRow, int inColumn)
{
    QLayoutItem* item = inForm.GetGrid()->itemAtPosition(inRow, inColumn);
    return item ? item->widget() : nullptr;
}

QPixmap Picture()
{
    QPixmap picture(12, 12);
    picture.fill(Qt::darkGreen);
    return picture;
}

// A lock whose palette tells the bracket's two colours apart.
struct ColouredLock {
    ColouredLock() : lock(10)
    {
        QPalette colours = lock.palette();
        colours.setColor(QPalette::WindowText, QColor(255, 0, 0));
        colours.setColor(QPalette::Dark, QColor(0, 0, 255));
        colours.setColor(QPalette::Window, QColor(255, 255, 255));
        lock.setPalette(colours);
        lock.resize(lock.width(), 60);
        lock.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&lock));
    }
    QColor BracketAt(int inX, int inY) { return lock.grab().toImage().pixelColor(inX, inY); }

    FieldLock lock;
};

}  // namespace

TEST(GridForm, SpacingFollowsTheSizeAttribute)
{
    GridForm normal;
    GridForm small(nullptr, Qt::WA_MacSmallSize);
    EXPECT_EQ(normal.GetGrid()->horizontalSpacing(), 10);
    EXPECT_EQ(normal.GetGrid()->verticalSpacing(), 7);
    EXPECT_EQ(small.GetGrid()->verticalSpacing(), 5);
    normal.SetVerticalSpacing(3);
    small.SetVerticalSpacing(3);
    EXPECT_EQ(normal.GetGrid()->verticalSpacing(), 9);
    EXPECT_EQ(small.GetGrid()->verticalSpacing(), 7);
    normal.SetHorizontalSpacing(4);
    EXPECT_EQ(normal.GetGrid()->horizontalSpacing(), 4);
    EXPECT_EQ(normal.GetGrid()->contentsMargins(), QMargins(0, 0, 0, 0));
}

TEST(GridForm, LabelledEditIsPlacedStyledAndHiddenTogether)
{
    GridForm form;
    auto* edit = new QLineEdit();
    form.AddLineEdit("Width", edit, 60, 2, 0);
    auto* label = qobject_cast<QLabel*>(At(form, 2, 0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString("Width"));
    EXPECT_EQ(label->alignment(), Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_EQ(At(form, 2, 1), edit);
    EXPECT_EQ(edit->styleSheet(), QString("padding-bottom: 2px;"));
    EXPECT_EQ(edit->minimumWidth(), 60);
    EXPECT_EQ(edit->maximumWidth(), 60);
    EXPECT_EQ(edit->parentWidget(), &form);

    form.show();
    form.HideField(edit);
    EXPECT_TRUE(edit->isHidden());
    EXPECT_TRUE(label->isHidden());
    form.ShowField(edit);
    EXPECT_FALSE(label->isHidden());
    form.EnableField(edit, false);
    EXPECT_FALSE(label->isEnabled());
    form.EnableField(nullptr, false);
    form.SetFieldVisible(nullptr, false);
    form.RemoveField(nullptr);
}

TEST(GridForm, UnitEditSharesOneCell)
{
    GridForm form;
    auto* edit = new QLineEdit();
    form.AddLineEdit("Height", edit, "mm", 0, 0, 0, 4, 4);  // spans ignored
    EXPECT_EQ(form.GetGrid()->rowCount(), 1);
    QLayoutItem* cell = form.GetGrid()->itemAtPosition(0, 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->layout(), nullptr);
    EXPECT_EQ(cell->layout()->itemAt(0)->widget(), edit);
    auto* unit = qobject_cast<QLabel*>(cell->layout()->itemAt(1)->widget());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QString("mm"));
    EXPECT_TRUE(edit->styleSheet().isEmpty());
    form.show();
    form.HideField(edit);
    EXPECT_TRUE(unit->isHidden());
    EXPECT_TRUE(At(form, 0, 0)->isHidden());
}

TEST(GridForm, FieldLockNeedsTwoRows)
{
    GridForm form;
    const int before = form.GetGrid()->count();
    EXPECT_EQ(form.AddFieldLock(0, 2, 1), nullptr);
    EXPECT_EQ(form.GetGrid()->count(), before);
    FieldLock* lock = form.AddFieldLock(0, 2, 2);
    ASSERT_NE(lock, nullptr);
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    form.GetGrid()->getItemPosition(form.GetGrid()->indexOf(lock), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(rowSpan, 2);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(form.GetGrid()->itemAt(form.GetGrid()->indexOf(lock))->alignment(), Qt::AlignLeft);
}

TEST(GridForm, DependentSpacerCollapsesWithItsField)
{
    GridForm form;
    auto* edit = new QLineEdit();
    form.AddLineEdit(edit, 0, 0, 0);
    QSpacerItem* spacer = form.AddSpacer(0, 12, 1, 0);
    form.SetDependent(edit, spacer);
    form.HideField(edit);
    EXPECT_EQ(spacer->sizeHint(), QSize(0, 0));
    form.ShowField(edit);
    EXPECT_EQ(spacer->sizeHint(), QSize(0, 12));
}

TEST(GridForm, RemoveFieldDeletesDecorationsLaterAndKeepsTheField)
{
    GridForm form;
    auto* edit = new QLineEdit();
    form.AddLineEdit(Picture(), edit, 0, 0, 1, "Angle");
    QPointer<QWidget> holder = At(form, 0, 1);
    QPointer<QLabel> label = form.AddFieldLabel("Angle", 0, 0);
    form.SetDependent(edit, label.data());
    ASSERT_TRUE(holder && label);
    EXPECT_EQ(edit->toolTip(), QString("Angle"));

    form.RemoveField(edit);
    EXPECT_EQ(form.GetGrid()->indexOf(edit), -1);
    EXPECT_EQ(form.GetGrid()->indexOf(holder.data()), -1);
    EXPECT_EQ(form.GetGrid()->indexOf(label.data()), -1);
    EXPECT_TRUE(holder && label);  // deferred
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(holder);
    EXPECT_FALSE(label);
    EXPECT_EQ(edit->parentWidget(), &form);
}

TEST(GridForm, SegmentedButtonIsRestyled)
{
    GridForm form;
    auto* segments = new SegmentedButton(SegmentedButton::Exclusive);
    QPixmap picture(16, 16);
    picture.fill(Qt::gray);
    segments->AddButton(QIcon(picture), 1);
    segments->AddButton(QIcon(picture), 2);
    form.AddSegmentedButton("Mode", segments, 0, 0);
    EXPECT_EQ(At(form, 0, 1), segments);
    EXPECT_EQ(segments->styleSheet(), QString("margin-left: -1px;"));
    EXPECT_EQ(segments->maximumHeight(), 20);
    for (QToolButton* segment : segments->findChildren<QToolButton*>()) {
        EXPECT_EQ(segment->maximumHeight(), 21);
        EXPECT_EQ(segment->minimumWidth(), 21);
        EXPECT_EQ(segment->styleSheet(), QString("margin-top: -1px; padding-right: 1px;"));
    }
    form.show();
    form.HideField(segments);
    EXPECT_TRUE(At(form, 0, 0)->isHidden());
}

TEST(FieldLock, ClickLocksOnceAndTurnsTheBracketDark)
{
    ColouredLock coloured;
    FieldLock& lock = coloured.lock;
    QSignalSpy locked(&lock, &FieldLock::Locked);
    EXPECT_FALSE(lock.IsLocked());
    EXPECT_EQ(coloured.BracketAt(5, 30), QColor(0, 0, 255));  // unlocked: the dark colour

    QTest::mouseClick(lock.findChild<QPushButton*>(), Qt::LeftButton);
    ASSERT_EQ(locked.count(), 1);
    EXPECT_EQ(locked.at(0).at(0).toBool(), true);
    EXPECT_TRUE(lock.IsLocked());
    EXPECT_EQ(coloured.BracketAt(5, 30), QColor(255, 0, 0));

    lock.SetLocked(false);
    lock.SetLocked(true);
    EXPECT_EQ(locked.count(), 1);
    lock.SetLocked(false);
    lock.setEnabled(false);  // disabled: the window-text colour whatever the state
    EXPECT_EQ(coloured.BracketAt(5, 30), QColor(255, 0, 0));
}

TEST(FieldLock, BracketRunsBetweenTheOffsets)
{
    ColouredLock coloured;
    const QImage shown = coloured.lock.grab().toImage();
    ASSERT_EQ(shown.height(), 60);
    const QColor dark(0, 0, 255);
    for (int y = 11; y <= 49; ++y)
        EXPECT_EQ(shown.pixelColor(5, y), dark) << "y " << y;
    for (int y : {0, 7, 53, 59})
        EXPECT_EQ(shown.pixelColor(5, y), QColor(255, 255, 255)) << "y " << y;
    EXPECT_EQ(shown.pixelColor(2, 10), dark);  // the horizontal strokes at the offsets
    EXPECT_EQ(shown.pixelColor(2, 50), dark);
    EXPECT_EQ(shown.pixelColor(2, 30), QColor(255, 255, 255));
    EXPECT_EQ(coloured.lock.width(), 9 + 11);  // the lock picture's width and the bracket's room
}
