// Both segmented buttons and the two-segment variants, through real mouse clicks.
#include <Lembrac/PseudoSegmentedButton.h>
#include <Lembrac/SegmentedButton.h>

#include <Pellix/SegmentedButton.h>

#include <QAbstractButton>
#include <QLabel>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

QPixmap squarePixmap(int width, int height = 12)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkBlue);
    return pixmap;
}

QLabel* captionOf(QWidget* button)
{
    QLabel* caption = button->findChild<QLabel*>();
    EXPECT_NE(caption, nullptr);
    return caption;
}

std::vector<QToolButton*> segmentsOf(SegmentedButton& button)
{
    auto* wrapped = button.findChild<Tessary::SegmentedButton*>();
    const QList<QToolButton*> found = wrapped->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    return std::vector<QToolButton*>(found.begin(), found.end());
}

}  // namespace

TEST(LembracSegmentedButton, FirstSegmentIsCheckedAtOnceAndHeard)
{
    SegmentedButton button;
    std::vector<int> heard;
    button.segmentClicked.connect([&](int index) { heard.push_back(index); });
    EXPECT_EQ(button.getCheckedSegment(), -1);
    button.addSegment(squarePixmap(16));
    button.addSegment(squarePixmap(16));
    button.addSegment(squarePixmap(16));
    EXPECT_EQ(heard, std::vector<int>{0});
    EXPECT_EQ(button.getCheckedSegment(), 0);
    EXPECT_EQ(button.getSegmentCount(), 3);
    EXPECT_TRUE(segmentsOf(button)[0]->isChecked());
}

TEST(LembracSegmentedButton, CheckingInCodeIsSilentAndClickingIsHeard)
{
    SegmentedButton button;
    for (int i = 0; i < 3; ++i)
        button.addSegment(squarePixmap(16));
    std::vector<int> heard;
    button.segmentClicked.connect([&](int index) { heard.push_back(index); });
    button.checkSegment(1);
    EXPECT_EQ(button.getCheckedSegment(), 1);
    EXPECT_TRUE(segmentsOf(button)[1]->isChecked());
    button.checkSegment(3);  // the count: nothing
    EXPECT_EQ(button.getCheckedSegment(), 1);
    EXPECT_TRUE(heard.empty());

    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(segmentsOf(button)[2], Qt::LeftButton);
    EXPECT_EQ(heard, std::vector<int>{2});
    EXPECT_EQ(button.getCheckedSegment(), 2);

    button.setSegmentIsEnabled(0, false);
    EXPECT_FALSE(segmentsOf(button)[0]->isEnabled());
    button.setSegmentToolTip(1, "Mirror");
    EXPECT_EQ(segmentsOf(button)[1]->toolTip(), "Mirror");
}

TEST(LembracSegmentedButton, CaptionTakesRoomOnlyOnceSet)
{
    SegmentedButton button;
    button.addSegment(squarePixmap(16));
    const int bare = button.sizeHint().height();
    EXPECT_EQ(bare, button.findChild<Tessary::SegmentedButton*>()->sizeHint().height());
    EXPECT_TRUE(captionOf(&button)->isHidden());
    button.setLabel("Orientation");
    EXPECT_FALSE(captionOf(&button)->isHidden());
    EXPECT_EQ(button.sizeHint().height(), bare + 3 + captionOf(&button)->sizeHint().height());
}

TEST(LembracSegmentedButton, OddFirstPixmapPadsOnTheRight)
{
    const struct {
        int width;
        const char* padding;
    } cases[] = {{17, "padding-right:1px"}, {16, "padding-right:0px"}};
    for (const auto& c : cases) {
        SegmentedButton button;
        button.addSegment(squarePixmap(c.width));
        button.addSegment(squarePixmap(c.width + 1));  // only the first one counts
        const QString sheet = button.findChild<Tessary::SegmentedButton*>()->styleSheet();
        EXPECT_TRUE(sheet.contains(c.padding)) << c.width << " " << sheet.toStdString();
        EXPECT_TRUE(sheet.contains("min-width:25px"));
    }
}

TEST(LembracPseudoSegmentedButton, CheckableSetChecksFirstWhenSecondArrives)
{
    PseudoSegmentedButton button(nullptr, Qt::AlignHCenter);
    button.setCheckable(true);
    button.addSegment(squarePixmap(12));
    EXPECT_EQ(button.getCheckedSegment(), -1);
    button.addSegment(squarePixmap(12));
    EXPECT_EQ(button.getCheckedSegment(), 0);
    button.checkSegment(1);
    EXPECT_EQ(button.getCheckedSegment(), 1);  // exclusive
    button.checkSegment(2);
    button.setSegmentIsEnabled(2, false);
    EXPECT_EQ(button.getCheckedSegment(), 1);
    EXPECT_EQ(button.getSegmentButton(2), nullptr);
    EXPECT_TRUE(button.getSegmentRect(2).isNull());
}

TEST(LembracPseudoSegmentedButton, SegmentsShareTheirBorderColumn)
{
    PseudoSegmentedButton button(nullptr, Qt::AlignHCenter);
    button.addSegment(squarePixmap(12));
    button.addSegment(squarePixmap(12));
    QWidget* set = button.getSegmentButton(0)->parentWidget();
    EXPECT_EQ(set->size(), QSize(51, 22));
    button.addSegment(squarePixmap(12));
    EXPECT_EQ(set->size(), QSize(76, 22));
    EXPECT_EQ(button.getSegmentRect(2), QRect(50, 0, 26, 22));
    button.setMinimumSegmentWidth(30);
    EXPECT_EQ(set->size(), QSize(88, 22));
    EXPECT_EQ(button.getSegmentRect(2), QRect(58, 0, 26, 22));  // moved, not resized
}

TEST(LembracPseudoSegmentedButton, ClickOnPlainSetIsHeardAndChecksNothing)
{
    PseudoSegmentedButton button(nullptr, Qt::AlignHCenter);
    for (int i = 0; i < 3; ++i)
        button.addSegment(squarePixmap(12));
    std::vector<int> heard;
    button.segmentClicked.connect([&](int index) { heard.push_back(index); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(button.getSegmentButton(1), Qt::LeftButton);
    EXPECT_EQ(heard, std::vector<int>{1});
    EXPECT_EQ(button.getCheckedSegment(), -1);
}

TEST(LembracPseudoSegmentedButton, CaptionSitsThreePixelsBelowUnlessAlignedLeft)
{
    for (const Qt::Alignment alignment : {Qt::Alignment(Qt::AlignHCenter), Qt::Alignment(Qt::AlignLeft)}) {
        PseudoSegmentedButton button(nullptr, alignment);
        button.addSegment(squarePixmap(12));
        button.setLabel("Move");
        button.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
        QWidget* set = button.getSegmentButton(0)->parentWidget();
        const int gap = captionOf(&button)->geometry().top() - set->geometry().bottom() - 1;
        // The layout's spacing falls back to the style's when none was set.
        const int styleSpacing = button.style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
        EXPECT_EQ(gap, alignment == Qt::AlignLeft ? styleSpacing : 3) << int(alignment);
    }
}

TEST(PlusMinusButton, MinusClickRaisesOnlyMinusUntilDisabled)
{
    PlusMinusButton button;
    button.setObjectNames("plus", "minus");
    int plus = 0;
    int minus = 0;
    button.plusClicked.connect([&] { ++plus; });
    button.minusClicked.connect([&] { ++minus; });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    auto* minusButton = button.findChild<QAbstractButton*>("minus");
    ASSERT_NE(minusButton, nullptr);
    QTest::mouseClick(minusButton, Qt::LeftButton);
    EXPECT_EQ(minus, 1);
    EXPECT_EQ(plus, 0);
    button.setMinusIsEnabled(false);
    QTest::mouseClick(minusButton, Qt::LeftButton);
    EXPECT_EQ(minus, 1);
    QTest::mouseClick(button.findChild<QAbstractButton*>("plus"), Qt::LeftButton);
    EXPECT_EQ(plus, 1);
}

TEST(UpDownButton, SegmentsRaiseUpAndDown)
{
    UpDownButton button;
    button.setObjectNames("up", "down");
    std::vector<char> heard;
    button.upClicked.connect([&] { heard.push_back('u'); });
    button.downClicked.connect([&] { heard.push_back('d'); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QTest::mouseClick(button.findChild<QAbstractButton*>("down"), Qt::LeftButton);
    QTest::mouseClick(button.findChild<QAbstractButton*>("up"), Qt::LeftButton);
    EXPECT_EQ(heard, (std::vector<char>{'d', 'u'}));
}
