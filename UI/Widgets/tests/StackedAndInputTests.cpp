// The resizing stacked layout and widget, the back button and the double spin box.
#include <Lembrac/InputWidgets.h>
#include <Lembrac/LayoutWidgets.h>
#include <Lembrac/ResizingStacked.h>

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// A page asking for a given size.
StrutWidget* page(int width, int height) { return new StrutWidget(nullptr, width, height); }
}  // namespace

TEST(ResizingStackedLayout, HintsFollowCurrentPage)
{
    QWidget holder;
    auto* layout = new ResizingStackedLayout(&holder);
    EXPECT_EQ(layout->sizeHint(), QSize(0, 0));
    layout->addWidget(page(200, 100));
    layout->addWidget(page(500, 400));
    layout->setCurrentIndex(0);
    EXPECT_EQ(layout->sizeHint(), QSize(200, 100));
    layout->setResizeHorizontal(false);
    EXPECT_EQ(layout->sizeHint(), QSize(500, 100));
    layout->setResizeVertical(false);
    EXPECT_EQ(layout->sizeHint(), QSize(500, 400));

    auto* small = page(10, 10);
    small->setMinimumSize(50, 60);
    layout->addWidget(small);
    layout->setCurrentWidget(small);
    layout->setResizeHorizontal(true);
    layout->setResizeVertical(true);
    EXPECT_EQ(layout->sizeHint(), QSize(50, 60));
    EXPECT_EQ(layout->minimumSize(), QSize(50, 60));
}

TEST(ResizingStackedWidget, HintsFollowCurrentPageWithoutMinimum)
{
    ResizingStackedWidget stack;
    stack.setFrameShape(QFrame::NoFrame);
    stack.addWidget(page(200, 100));
    stack.addWidget(page(500, 400));
    EXPECT_EQ(stack.sizeHint(), QSize(200, 100));
    stack.setResizeHorizontal(false);
    EXPECT_EQ(stack.sizeHint().height(), 100);
    EXPECT_GE(stack.sizeHint().width(), 500);
    auto* small = page(10, 10);
    small->setMinimumSize(50, 60);
    stack.addWidget(small);
    stack.setCurrentWidget(small);
    stack.setResizeHorizontal(true);
    EXPECT_EQ(stack.sizeHint(), QSize(10, 10));
}

TEST(BackButton, IsTwentyHigh)
{
    BackButton button("Back", nullptr);
    button.show();
    EXPECT_EQ(button.height(), 20);
    EXPECT_EQ(BackButton(nullptr).maximumHeight(), 20);
}

TEST(DoubleSpinBox, WholeValuesWithoutDecimals)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    DoubleSpinBox box;
    box.setDecimals(2);
    box.setRange(-1e12, 1e12);
    struct Case {
        double value;
        const char* text;
    } const cases[] = {{3.0, "3"}, {3.5, "3.50"}, {-2.0, "-2"}, {1234.0, "1,234"}, {5e9, "5000000000.00"}};
    for (const Case& c : cases) {
        box.setValue(c.value);
        EXPECT_EQ(box.text(), c.text) << c.value;
    }
    QLocale::setDefault(saved);
}
