// The status panel's size, badges, timed fade and close, pointer entry and dragging.
#include <Pellix/StatusDialog.h>

#include <TestSupport/ImageReference.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimeLine>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// The badge area of the first message, white text on red when it shows a count.
QImage badgeOf(StatusDialog& dialog)
{
    return dialog.grab().toImage().copy(41, 50, 15, 15).convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

TEST(StatusDialog, SizeAndBadges)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* dialog = new StatusDialog(&parent, false);
    dialog->AddMessage("Plate saved", StatusDialog::Ok, 0);
    EXPECT_EQ(dialog->sizeHint(), QSize(350, 86));
    EXPECT_EQ(dialog->size(), QSize(350, 86));

    auto* hundred = new StatusDialog(&parent, false);
    hundred->AddMessage("Plate saved", StatusDialog::Ok, 100);
    auto* five = new StatusDialog(&parent, false);
    five->AddMessage("Plate saved", StatusDialog::Ok, 5);
    const QImage none = badgeOf(*dialog);
    const QImage plus = badgeOf(*hundred);
    const QImage number = badgeOf(*five);
    EXPECT_NE(plus, none);
    EXPECT_NE(plus, number);  // "+" is not "5"
    auto isRed = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    EXPECT_TRUE(isRed(plus.pixelColor(7, 1)));
    EXPECT_FALSE(isRed(none.pixelColor(7, 1)));

    // A long text wraps: its message grows beyond 58 pixels.
    auto* tall = new StatusDialog(&parent, false);
    tall->AddMessage(QString("Separation ").repeated(60), StatusDialog::Warning, 0);
    EXPECT_GT(tall->height(), 86);
}

TEST(StatusDialog, ReferencePictureWithTwoMessages)
{
    QWidget parent;
    parent.resize(400, 300);
    auto* dialog = new StatusDialog(&parent, false);
    dialog->SetTitle("Export");
    dialog->AddMessage("Plate saved", StatusDialog::Ok, 3);
    dialog->AddMessage("Ink coverage high", StatusDialog::Warning, 0);
    dialog->Reveal();
    TestSupport::expectMatchesReference(dialog->grab().toImage(), "StatusDialog_two_messages");
}

TEST(StatusDialog, TimedRevealClosesAfterItsFadeAndThePointerRestoresIt)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    auto* dialog = new StatusDialog(&parent, false);
    dialog->AddMessage("Plate saved", StatusDialog::Ok, 0);
    QSignalSpy visibility(dialog, &StatusDialog::VisibilityChanged);

    dialog->RevealAnimatedForSpecifiedTime(30);
    ASSERT_NE(dialog->GetFade(), nullptr);
    EXPECT_EQ(dialog->GetFade()->duration(), StatusDialog::kFadeInTime);
    ASSERT_NE(dialog->GetCloseTimer(), nullptr);
    EXPECT_EQ(dialog->GetCloseTimer()->interval(), 30);
    EXPECT_TRUE(dialog->isVisible());
    // The fade-out starts after the show time and runs from the current opacity.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GetFade() && dialog->GetFade()->duration() == 1500; }, 1000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->GetOpacity() < 90 && dialog->isVisible(); }, 1000));

    // The pointer entering restores full opacity at once.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(dialog, &enter);
    EXPECT_EQ(dialog->GetOpacity(), 100);
    EXPECT_EQ(dialog->GetFade(), nullptr);
    // Leaving starts the countdown anew; then the fade-out ends by closing.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(dialog, &leave);
    ASSERT_NE(dialog->GetCloseTimer(), nullptr);
    EXPECT_EQ(dialog->GetCloseTimer()->interval(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 3000));
    EXPECT_FALSE(visibility.isEmpty());
    EXPECT_FALSE(visibility.last().at(0).toBool());

    // Without a show time, leaving starts no countdown.
    dialog->Reveal();
    QApplication::sendEvent(dialog, &leave);
    EXPECT_EQ(dialog->GetCloseTimer(), nullptr);
}

TEST(StatusDialog, DraggingOnlyWhenMovable)
{
    for (bool movable : {false, true}) {
        QWidget parent;
        parent.resize(500, 400);
        auto* dialog = new StatusDialog(&parent, movable);
        dialog->AddMessage("Plate saved", StatusDialog::Info, 0);
        dialog->move(20, 20);
        parent.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        dialog->Reveal();
        QTest::mousePress(dialog, Qt::LeftButton, {}, {100, 40});
        QMouseEvent move(QEvent::MouseMove, QPointF(130, 80), dialog->mapToGlobal(QPoint(130, 80)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dialog, &move);
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, {130, 80});
        EXPECT_EQ(dialog->pos(), movable ? QPoint(50, 60) : QPoint(20, 20)) << movable;
    }
}

TEST(StatusDialog, CloseButtonClosesAtOnce)
{
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
    auto* dialog = new StatusDialog(&parent, false);
    dialog->AddMessage("Plate saved", StatusDialog::Ok, 0);
    dialog->RevealAnimated();
    auto* button = dialog->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->pos(), QPoint(350 - 13 - 3, 3));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->GetFade(), nullptr);
}
