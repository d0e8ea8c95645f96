// Filler rows: base and alternate colours, colour groups, lines and the group column's fill.
#include <Lembrac/FillDelegate.h>

#include <QImage>
#include <QPainter>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

// A view whose palette tells the groups and roles apart.
struct PaletteView {
    QTableView view;
    PaletteView()
    {
        QPalette palette;
        palette.setColor(QPalette::Active, QPalette::Base, QColor(10, 0, 0));
        palette.setColor(QPalette::Active, QPalette::AlternateBase, QColor(20, 0, 0));
        palette.setColor(QPalette::Inactive, QPalette::Base, QColor(30, 0, 0));
        palette.setColor(QPalette::Inactive, QPalette::AlternateBase, QColor(40, 0, 0));
        view.setPalette(palette);
    }
};

QImage fill(FillDelegate& delegate, int row)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter painter(&image);
    delegate.paint(&painter, QRect(0, 0, 20, 10), row, 0);
    return image;
}

int redAt(const QImage& image, int x, int y) { return qRed(image.pixel(x, y)); }

}  // namespace

TEST(FillDelegate, RowsAndColourGroups)
{
    PaletteView p;
    FillDelegate delegate(&p.view);
    EXPECT_EQ(delegate.getItemView(), &p.view);
    // Unfocused: the inactive group; without alternating colours every row is base.
    EXPECT_EQ(redAt(fill(delegate, 7), 5, 5), 30);
    p.view.setAlternatingRowColors(true);
    EXPECT_EQ(redAt(fill(delegate, 7), 5, 5), 40);
    EXPECT_EQ(redAt(fill(delegate, 8), 5, 5), 30);
    EXPECT_EQ(redAt(fill(delegate, -3), 5, 5), 30);  // negative rows are never odd
}

TEST(LinesFillDelegate, MaskedEdges)
{
    PaletteView p;
    FillDelegate plain(&p.view);
    LinesFillDelegate none(&p.view, 0);
    EXPECT_EQ(fill(none, 3), fill(plain, 3));
    LinesFillDelegate all(&p.view, 15);
    const QImage image = fill(all, 3);
    const QRgb line = qRgb(175, 175, 175);
    for (const QPoint& point : {QPoint(10, 0), QPoint(10, 9), QPoint(0, 5), QPoint(19, 5)})
        EXPECT_EQ(image.pixel(point), line) << point.x() << "," << point.y();
    EXPECT_EQ(redAt(image, 10, 5), 30);
    LinesFillDelegate bottom(&p.view, 2);
    const QImage one = fill(bottom, 3);
    EXPECT_EQ(one.pixel(10, 9), line);
    EXPECT_NE(one.pixel(10, 0), line);
    EXPECT_NE(one.pixel(0, 5), line);
}

TEST(GroupFillDelegate, WhiteWithAVeryLightRightLine)
{
    PaletteView p;
    p.view.setAlternatingRowColors(true);
    GroupFillDelegate delegate(&p.view);
    for (int row : {1, 2}) {
        const QImage image = fill(delegate, row);
        EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255));
        EXPECT_EQ(image.pixel(19, 0), qRgb(220, 220, 220));
        EXPECT_EQ(image.pixel(19, 9), qRgb(220, 220, 220));
        EXPECT_EQ(image.pixel(18, 5), qRgb(255, 255, 255));
    }
}
