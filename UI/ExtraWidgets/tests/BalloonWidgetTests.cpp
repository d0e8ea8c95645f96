// The balloon's tail side and base, its transparent surroundings and the masked children.
#include <Pellix/BalloonWidget.h>

#include <TestSupport/ImageReference.h>

#include <QBitmap>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

bool hasVertex(const QPainterPath& path, QPointF point)
{
    for (int i = 0; i < path.elementCount(); ++i)
        if (QPointF(path.elementAt(i)) == point) return true;
    return false;
}

}  // namespace

TEST(BalloonWidget, TailSideFromWhereThePointLies)
{
    QWidget holder;
    auto* balloon = new BalloonWidget(&holder);
    balloon->setGeometry(0, 0, 200, 100);
    EXPECT_FALSE(balloon->isWindow());
    EXPECT_EQ(balloon->contentsMargins(), QMargins(10, 10, 10, 10));

    balloon->SetTail({100, 0});
    EXPECT_EQ(balloon->GetTailSide(), BalloonWidget::Top);
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {100, 0}));
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {110, 10.5}));
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {90, 10.5}));

    balloon->SetTail({-50, -50});  // clamped to (0, 0)
    EXPECT_EQ(balloon->GetTailSide(), BalloonWidget::TopLeft);
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {0, 0}));
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {20.5, 10.5}));
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {10.5, 20.5}));

    balloon->SetTail({100, 50});
    EXPECT_EQ(balloon->GetTailSide(), BalloonWidget::NoTail);
    EXPECT_TRUE(balloon->GetShape().boundingRect() == QRectF(10.5, 10.5, 179, 79));

    balloon->SetTail({12, 0});  // near the left end: the base centre stays 17 from the body's end
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {37, 10.5}));
    EXPECT_TRUE(hasVertex(balloon->GetShape(), {17, 10.5}));

    const std::pair<QPoint, BalloonWidget::TailSide> sides[] = {
        {{100, 100}, BalloonWidget::Bottom}, {{0, 50}, BalloonWidget::Left}, {{200, 50}, BalloonWidget::Right},
        {{200, 0}, BalloonWidget::TopRight}, {{200, 100}, BalloonWidget::BottomRight},
        {{0, 100}, BalloonWidget::BottomLeft}};
    for (const auto& [point, side] : sides) {
        balloon->SetTail(point);
        EXPECT_EQ(balloon->GetTailSide(), side) << point.x() << "," << point.y();
    }
}

TEST(BalloonWidget, TransparentOutsideAndChildrenMasked)
{
    BalloonWidget balloon;
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(balloon.windowFlags() & Qt::FramelessWindowHint);
    auto* child = new QLabel("Trap", &balloon);
    child->setGeometry(5, 5, 60, 30);
    balloon.resize(200, 100);
    balloon.SetTail({-50, -50});
    const QImage shown = balloon.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(shown.pixel(3, 50)), 0);       // left of the body
    EXPECT_EQ(qAlpha(shown.pixel(195, 95)), 0);     // beyond the bottom-right corner
    EXPECT_EQ(qAlpha(shown.pixel(100, 50)), 255);   // inside
    EXPECT_EQ(qAlpha(shown.pixel(3, 3)), 255);      // on the corner tail
    EXPECT_EQ(shown.pixelColor(100, 10), QColor(178, 178, 178));  // the top outline

    const QRegion mask = child->mask();
    EXPECT_FALSE(mask.isEmpty());
    EXPECT_FALSE(mask.contains(QPoint(2, 20)));   // left of the body (x 7 in the balloon)
    EXPECT_TRUE(mask.contains(QPoint(30, 20)));
    TestSupport::expectMatchesReference(shown, "Balloon_corner_tail");
}
