// The front and back windows of one card: placed once, switched in place, moved together.
#include <Pellix/TwoSidedWidget.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Tessary;

TEST(TwoSidedWidget, RevealCentresOnceAndTheBackFollowsTheFront)
{
    QWidget front;
    front.resize(200, 100);
    QWidget back;
    back.resize(100, 60);
    TwoSidedWidget card(&front, &back);
    EXPECT_FALSE(front.isVisible());

    card.Reveal();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&front));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_EQ(front.pos() + front.rect().center(), screenCentre);
    front.move(front.pos() + QPoint(-25, 10));  // the user moved it
    const QPoint moved = front.pos();
    card.Reveal();
    EXPECT_EQ(front.pos(), moved);

    card.ShowBack();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&back));
    EXPECT_FALSE(front.isVisible());
    EXPECT_EQ(back.pos() + back.rect().center(), front.pos() + front.rect().center());
    const QPoint backAt = back.pos();

    card.ShowFront();
    front.move(front.pos() + QPoint(30, 40));
    QApplication::processEvents();
    card.ShowBack();
    EXPECT_EQ(back.pos(), backAt + QPoint(30, 40));
    EXPECT_EQ(front.pos(), moved + QPoint(30, 40));  // the back's placing did not echo back
}

TEST(TwoSidedWidget, FirstBackCentresOnTheFrontAndADeletedSideIsLeftAlone)
{
    QWidget front;
    front.setGeometry(100, 100, 200, 100);
    auto back = std::make_unique<QWidget>();
    back->resize(50, 50);
    TwoSidedWidget card(&front, back.get());
    card.ShowBack();
    EXPECT_EQ(back->pos(), QPoint(175, 125));
    back.reset();
    card.ShowFront();
    front.move(front.pos() + QPoint(5, 5));
    card.ShowBack();  // nothing to show
    EXPECT_FALSE(front.isHidden());
}
