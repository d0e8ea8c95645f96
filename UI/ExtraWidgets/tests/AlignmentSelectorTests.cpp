// The alignment selector's geometry, its alignment table and a drag with real mouse events.
#include <Pellix/AlignmentSelector.h>

#include <TestSupport/ImageReference.h>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;
using Sel = AlignmentSelector;

TEST(AlignmentSelector, GeometryAndAlignmentTable)
{
    Sel selector;
    selector.resize(60, 60);
    selector.show();  // the sizes follow the resize event, sent when shown
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    EXPECT_EQ(selector.sizeHint(), QSize(60, 60));
    EXPECT_EQ(selector.ReferenceRect(), QRect(14, 14, 31, 31));
    EXPECT_EQ(selector.ObjectRect({0, 0}).size(), QSize(11, 11));
    EXPECT_EQ(selector.ObjectRect({0, 0}).topLeft(), QPoint(24, 24));  // centred on (29, 29)
    EXPECT_EQ(selector.ObjectRect({-2, -2}).topLeft(), QPoint(14, 14));
    EXPECT_EQ(selector.ObjectRect({2, 4}).topLeft(), QPoint(34, 45));
    EXPECT_TRUE(selector.GetAlignment() == Sel::Alignment(Sel::Middle, Sel::Center, Sel::Middle, Sel::Center));

    struct Case { Sel::Alignment alignment; Sel::Position position; bool positiveH; };
    const Case cases[] = {
        {{Sel::Top, Sel::Left, Sel::Top, Sel::Left}, {-2, -2}, true},
        {{Sel::Bottom, Sel::Right, Sel::Bottom, Sel::Right}, {2, 2}, false},
        {{Sel::Top, Sel::Right, Sel::Middle, Sel::Left}, {-4, 1}, false},
        {{Sel::VerticalPosition(7), Sel::HorizontalPosition(-1), Sel::VerticalPosition(9), Sel::Right}, {3, 0}, true},
    };
    QSignalSpy changed(&selector, &Sel::AlignmentChanged);
    QSignalSpy done(&selector, &Sel::EditingDone);
    for (const Case& c : cases) {
        selector.SetAlignment(c.alignment);
        EXPECT_TRUE(selector.GetPosition() == c.position) << selector.GetPosition().horizontal << ","
                                                          << selector.GetPosition().vertical;
        EXPECT_EQ(selector.IsHorizontalInPositiveDirection(), c.positiveH);
    }
    EXPECT_EQ(changed.count(), 4);
    selector.SetAlignment(cases[3].alignment);  // unchanged: no signal
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(done.count(), 0);
    // Every position's alignment maps back to it (object line, then reference line).
    for (int h = -4; h <= 4; ++h)
        for (int v = -4; v <= 4; ++v) {
            selector.SetAlignment(Sel::Alignment(
                Sel::VerticalPosition(((1 - v) % 3 + 3) % 3), Sel::HorizontalPosition(((1 - h) % 3 + 3) % 3),
                Sel::VerticalPosition(v < -1 ? 0 : v > 1 ? 2 : 1), Sel::HorizontalPosition(h < -1 ? 0 : h > 1 ? 2 : 1)));
            EXPECT_TRUE(selector.GetPosition() == (Sel::Position{h, v})) << h << "," << v;
        }
}

TEST(AlignmentSelector, DragEmitsPerNewPositionAndEditingDoneOnce)
{
    Sel selector;
    selector.resize(60, 60);
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    QSignalSpy changed(&selector, &Sel::AlignmentChanged);
    QSignalSpy done(&selector, &Sel::EditingDone);

    const QPoint centre = selector.ObjectRect({0, 0}).center();
    QTest::mousePress(&selector, Qt::LeftButton, {}, centre);
    EXPECT_EQ(changed.count(), 0);  // already there
    EXPECT_TRUE(selector.hasFocus());
    // Along the row to the right, one pixel at a time: each new index once.
    for (int x = centre.x(); x <= 59; ++x) {
        QMouseEvent move(QEvent::MouseMove, QPointF(x, centre.y()), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&selector, &move);
    }
    QTest::mouseRelease(&selector, Qt::LeftButton, {}, {59, centre.y()});
    EXPECT_EQ(changed.count(), 4);
    EXPECT_TRUE(selector.GetPosition() == (Sel::Position{4, 0}));
    EXPECT_EQ(done.count(), 1);

    selector.Clear();
    EXPECT_TRUE(selector.IsClear());
    QTest::mouseClick(&selector, Qt::LeftButton, {}, {59, centre.y()});
    EXPECT_FALSE(selector.IsClear());  // any move clears the flag, even to the same place
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(done.count(), 2);
}

TEST(AlignmentSelector, FrameColoursAtTheirPixels)
{
    Sel selector;
    selector.resize(60, 60);
    selector.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&selector));
    selector.SetAlignment({Sel::Top, Sel::Left, Sel::Top, Sel::Left});
    const QImage shown = selector.grab().toImage();
    struct Case { QPoint at; QColor colour; };
    const Case cases[] = {
        {{0, 30}, QColor(151, 151, 151)}, {{1, 30}, QColor(210, 210, 210)},  {{57, 30}, QColor(237, 237, 237)},
        {{30, 57}, QColor(237, 237, 237)}, {{14, 40}, QColor(146, 146, 146)}, {{30, 5}, QColor(255, 255, 255)},
        {{20, 14}, QColor(99, 118, 242)},  {{20, 15}, QColor(99, 118, 242)},  {{40, 45}, QColor(146, 146, 146)},
        {{5, 14}, QColor(227, 227, 227)},  {{14, 5}, QColor(227, 227, 227)},  {{19, 19}, QColor(255, 255, 255)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown.pixelColor(c.at), c.colour) << c.at.x() << "," << c.at.y();
    TestSupport::expectMatchesReference(shown, "AlignmentSelector");

    selector.Clear();
    const QImage cleared = selector.grab().toImage();
    EXPECT_EQ(cleared.pixelColor(20, 14), QColor(146, 146, 146));  // the reference frame only
    EXPECT_EQ(cleared.pixelColor(5, 14), QColor(255, 255, 255));
}
