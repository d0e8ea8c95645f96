// The stacked layout that follows its page, the shrinking scroll area, separator, splitter and
// wrapped label, measured as laid out.
#include <Pellix/ResizableStackedLayout.h>
#include <Pellix/ScrollWidget.h>
#include <Pellix/Separator.h>
#include <Pellix/Splitter.h>
#include <Pellix/WrappedLabel.h>

#include <QApplication>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;

namespace {

// A page that asks for a fixed size hint.
class Page : public QWidget {
public:
    Page(int w, int h) : m_hint(w, h) {}
    QSize sizeHint() const override { return m_hint; }
    QSize minimumSizeHint() const override { return m_hint / 2; }

private:
    QSize m_hint;
};

// Content that cannot be squeezed below its size hint.
class FixedContent : public Page {
public:
    using Page::Page;
    QSize minimumSizeHint() const override { return sizeHint(); }
};

}  // namespace

TEST(ResizableStackedLayout, FollowsTheCurrentPageInTheChosenDimension)
{
    QWidget holder;
    auto* layout = new ResizableStackedLayout(false, true, &holder);
    auto* small = new Page(200, 100);
    auto* large = new Page(150, 300);
    layout->addWidget(small);
    layout->addWidget(large);
    layout->setCurrentWidget(small);
    EXPECT_EQ(layout->sizeHint(), QSize(200, 100));
    layout->setCurrentWidget(large);
    EXPECT_EQ(layout->sizeHint(), QSize(200, 300));
    EXPECT_EQ(layout->minimumSize().height(), 150);
    large->setMinimumHeight(40);  // an explicit minimum wins over the hint
    EXPECT_EQ(layout->minimumSize().height(), 40);

    QWidget both;
    auto* follow = new ResizableStackedLayout(true, true, &both);
    EXPECT_EQ(follow->sizeHint(), QStackedLayout().sizeHint());  // no page: the stacked layout's answer
    follow->addWidget(new Page(200, 100));
    follow->addWidget(new Page(150, 300));
    follow->setCurrentIndex(1);
    EXPECT_EQ(follow->sizeHint(), QSize(150, 300));
}

TEST(ScrollWidget, NeverLargerThanItsContentScrollsWhenSmaller)
{
    QWidget window;
    auto* area = new ScrollWidget(&window);
    auto* content = new FixedContent(200, 150);
    area->SetWidget(content);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->sizeHint(), QSize(200, 150));
    window.resize(400, 400);
    area->resize(400, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::processEvents();
    EXPECT_EQ(area->maximumSize(), QSize(200, 150));
    EXPECT_EQ(area->size(), QSize(200, 150));
    area->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    area->resize(100, 80);
    QApplication::processEvents();
    EXPECT_TRUE(area->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(area->verticalScrollBar()->isVisible());
    area->ScrollToPoint(190, 140);
    EXPECT_GT(area->horizontalScrollBar()->value(), 0);
    EXPECT_GT(area->verticalScrollBar()->value(), 0);
    area->SetScrollBarPolicy(Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST(Separator, ShapeFollowsTheOrientation)
{
    Separator horizontal(nullptr, Qt::Horizontal);
    Separator vertical(nullptr, Qt::Vertical);
    EXPECT_EQ(horizontal.frameShape(), QFrame::HLine);
    EXPECT_EQ(vertical.frameShape(), QFrame::VLine);
    EXPECT_EQ(vertical.foregroundRole(), QPalette::Mid);
    // A vertical line: a dark column in the middle, the top and bottom rows alike.
    vertical.resize(9, 30);
    const QImage image = vertical.grab().toImage();
    EXPECT_NE(image.pixelColor(4, 15), image.pixelColor(0, 15));
    EXPECT_EQ(image.pixelColor(4, 5), image.pixelColor(4, 25));
}

TEST(Splitter, HandlesShowTheGripCentred)
{
    Splitter splitter(Qt::Horizontal);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 100);
    splitter.setHandleWidth(12);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    QSplitterHandle* handle = splitter.handle(1);
    const QPixmap grip(":/Tessary/SplitterHandle.png");
    ASSERT_FALSE(grip.isNull());
    const QImage shown = handle->grab().toImage();
    const QImage picture = grip.toImage().convertToFormat(QImage::Format_ARGB32);
    const int x = (handle->width() - grip.width()) / 2;
    const int y = (handle->height() - grip.height()) / 2;
    // An opaque pixel of the grip appears at its centred place.
    bool found = false;
    for (int py = 0; py < picture.height() && !found; ++py)
        for (int px = 0; px < picture.width() && !found; ++px)
            if (qAlpha(picture.pixel(px, py)) == 255) {
                EXPECT_EQ(QColor(shown.pixel(x + px, y + py)).rgb(), QColor(picture.pixel(px, py)).rgb());
                found = true;
            }
    EXPECT_TRUE(found);
}

TEST(WrappedLabel, NarrowerNeedsTaller)
{
    WrappedLabel label("A long text that certainly needs several lines when the label is narrow.");
    EXPECT_TRUE(label.wordWrap());
    const int narrow = label.heightForWidth(100);
    const int wide = label.heightForWidth(300);
    EXPECT_GT(narrow, wide);
    EXPECT_EQ(wide, label.fontMetrics().boundingRect(QRect(0, 0, 300, 1000), Qt::TextWordWrap, label.text()).height());
}
