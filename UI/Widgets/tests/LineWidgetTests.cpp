// Line widgets and the layout helpers, checked on grabs and size hints.
#include <Lembrac/LayoutWidgets.h>
#include <Lembrac/LineWidgets.h>

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {
const QRgb kLine = qRgb(157, 157, 157);

struct WhiteParent {
    QWidget widget;
    WhiteParent()
    {
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, Qt::white);
        widget.setPalette(palette);
    }
};
}  // namespace

TEST(FadeOutLineWidget, HundredPixelsHaveSeventyInTheMiddle)
{
    WhiteParent parent;
    FadeOutLineWidget line(&parent.widget, Qt::Horizontal);
    line.resize(100, 1);
    const QImage image = line.grab().toImage();
    for (int x = 15; x < 85; ++x)
        EXPECT_EQ(image.pixel(x, 0), kLine) << x;
    EXPECT_NE(image.pixel(85, 0), kLine);
    // Both 15-pixel ends fade towards the white background, the outermost column nearly white.
    for (int x = 0; x < 14; ++x) {
        EXPECT_GT(qRed(image.pixel(x, 0)), qRed(image.pixel(x + 1, 0))) << x;
        EXPECT_GT(qRed(image.pixel(99 - x, 0)), qRed(image.pixel(98 - x, 0))) << x;
    }
    EXPECT_GE(qRed(image.pixel(0, 0)), 245);
    EXPECT_GE(qRed(image.pixel(99, 0)), 245);
}

TEST(FadeOutLineWidget, StartPercentageOutsideRangeIsDefault)
{
    FadeOutLineWidget line(nullptr, Qt::Horizontal);
    for (const double bad : {1.0, 0.0, -2.0}) {
        line.setFadeOutStartPercentage(bad);
        EXPECT_EQ(line.getFadeOutStartPercentage(), 0.7);
    }
    line.setFadeOutStartPercentage(0.5);
    line.resize(100, 1);
    const QImage image = line.grab().toImage();  // parentless: fades into its own window colour
    EXPECT_EQ(image.pixel(25, 0), kLine);
    EXPECT_NE(image.pixel(23, 0), kLine);
}

TEST(LineWidget, WidthAndPolicy)
{
    LineWidget line(nullptr, Qt::Vertical);
    line.setLineWidth(3);
    EXPECT_EQ(line.minimumWidth(), 3);
    EXPECT_EQ(line.maximumWidth(), 3);
    EXPECT_EQ(line.sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    line.resize(3, 10);
    EXPECT_EQ(line.grab().toImage().pixel(1, 5), kLine);
}

TEST(LineFrame, SidesAndMargins)
{
    WhiteParent parent;
    LineFrame frame(&parent.widget);
    frame.resize(20, 10);
    frame.setTop(false);
    EXPECT_EQ(frame.contentsMargins(), QMargins(1, 0, 1, 1));
    const QImage image = frame.grab().toImage();
    EXPECT_NE(image.pixel(10, 0), kLine);
    EXPECT_EQ(image.pixel(0, 5), kLine);
    EXPECT_EQ(image.pixel(19, 5), kLine);
    EXPECT_EQ(image.pixel(10, 9), kLine);
}

TEST(LineSplitter, ZeroWidthHandlesVanish)
{
    LineSplitter splitter(Qt::Horizontal);
    splitter.setLineWidth(0);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    EXPECT_EQ(splitter.handle(1)->sizeHint(), QSize(0, 0));
    LineSplitter wide(Qt::Vertical);
    wide.setLineWidth(2);
    wide.addWidget(new QWidget);
    wide.addWidget(new QWidget);
    EXPECT_EQ(wide.handle(1)->sizeHint(), QSize(0, 2));
}

TEST(LayoutWidgets, SpringAndStrut)
{
    StrutWidget strut(nullptr, Qt::Vertical, 12);
    EXPECT_EQ(strut.sizeHint(), QSize(0, 12));
    strut.reset(30, 4);
    EXPECT_EQ(strut.sizeHint(), QSize(30, 4));

    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    auto* left = new QPushButton("L");
    auto* spring = new SpringWidget(&row, Qt::Horizontal);
    auto* right = new QPushButton("R");
    layout->addWidget(left);
    layout->addWidget(spring);
    layout->addWidget(right);
    row.resize(400, 60);
    row.show();
    layout->activate();
    EXPECT_EQ(spring->height(), 0);
    EXPECT_GT(right->x() - (left->x() + left->width()), 200);
}
