// The square widget holder's geometry and the warning strip's texts and sizes.
#include <Lembrac/SquareWidgetHolder.h>
#include <Lembrac/WarningWidget.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

TEST(SquareWidgetHolder, GivesTheLargestSquareCentredOrAligned)
{
    const struct {
        QSize holder;
        int margin;
        Qt::Alignment alignment;
        QRect square;
    } cases[] = {
        {{200, 100}, 0, Qt::AlignCenter, {50, 0, 100, 100}},
        {{200, 100}, 10, Qt::AlignCenter, {55, 5, 90, 90}},
        {{101, 50}, 0, Qt::AlignCenter, {26, 0, 50, 50}},
        {{100, 200}, 0, Qt::AlignCenter, {0, 50, 100, 100}},
        {{200, 100}, 0, Qt::AlignLeft | Qt::AlignTop, {0, 0, 100, 100}},
        {{200, 100}, 10, Qt::AlignLeft | Qt::AlignTop, {0, 0, 90, 90}},
        {{200, 100}, 0, Qt::AlignRight | Qt::AlignBottom, {100, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        SquareWidgetHolder holder(nullptr, c.margin, c.alignment);
        auto* child = new QWidget(&holder);
        holder.setWidget(child);
        holder.resize(c.holder);
        holder.show();
        holder.layout()->activate();
        EXPECT_EQ(child->geometry(), c.square) << c.holder.width() << "x" << c.holder.height() << " margin "
                                               << c.margin << " alignment " << int(c.alignment);
    }
}

TEST(SquareWidgetHolder, SecondWidgetReplacesFirstAndNullEmpties)
{
    SquareWidgetHolder holder;
    auto* first = new QWidget(&holder);
    auto* second = new QWidget(&holder);
    holder.setWidget(first);
    holder.setWidget(second);
    EXPECT_EQ(holder.layout()->count(), 1);
    EXPECT_EQ(holder.layout()->itemAt(0)->widget(), second);
    EXPECT_EQ(first->parentWidget(), &holder);
    holder.resize(80, 40);
    holder.show();
    holder.layout()->activate();
    EXPECT_EQ(second->geometry(), QRect(20, 0, 40, 40));
    holder.setWidget(nullptr);
    EXPECT_EQ(holder.layout()->count(), 0);
    EXPECT_EQ(holder.getWidget(), nullptr);
    EXPECT_EQ(second->parentWidget(), &holder);
}

TEST(WarningWidget, WarningShowsIconInfoDoesNot)
{
    WarningWidget widget;
    widget.show();
    widget.setWarning("Ink limit exceeded");
    EXPECT_TRUE(widget.hasWarning());
    EXPECT_TRUE(widget.getIconLabel()->isVisible());
    widget.setInfo("Ink limit 280 %");
    EXPECT_FALSE(widget.hasWarning());
    EXPECT_FALSE(widget.getIconLabel()->isVisible());
    EXPECT_EQ(widget.getTextLabel()->text(), "Ink limit 280 %");
    widget.setWarning("Ink limit exceeded");
    widget.setWarning("");
    EXPECT_FALSE(widget.hasWarning());
    EXPECT_FALSE(widget.getIconLabel()->isVisible());
    EXPECT_TRUE(widget.getTextLabel()->text().isEmpty());
    EXPECT_TRUE(widget.getTextLabel()->wordWrap());
    widget.setTextWordWrap(false);
    EXPECT_FALSE(widget.getTextLabel()->wordWrap());
}

TEST(WarningWidget, NumberOfLinesReservesHeight)
{
    WarningWidget widget;
    const QFontMetrics metrics(widget.getTextLabel()->font());
    widget.setNumberOfLines(1);
    EXPECT_EQ(widget.minimumHeight(), metrics.height());
    widget.setNumberOfLines(3);
    EXPECT_EQ(widget.minimumHeight(), 2 * metrics.lineSpacing() + 3 * metrics.height());
    widget.setNumberOfLines(0);
    EXPECT_EQ(widget.minimumHeight(), 2 * metrics.lineSpacing() + 3 * metrics.height());
}

TEST(WarningWidget, WarningWidensTheHintByIconSpacingAndEight)
{
    WarningWidget widget;
    const QString text = "Screen ruling too fine";
    const QRect bounds = QFontMetrics(widget.getTextLabel()->font()).boundingRect(text);
    widget.setInfo(text);
    EXPECT_EQ(widget.sizeHint(), QSize(bounds.width() + 8, bounds.height()));
    widget.setWarning(text);
    const int icon = widget.getIconLabel()->sizeHint().width();
    EXPECT_EQ(icon, 16);
    EXPECT_EQ(widget.sizeHint().width(), bounds.width() + 8 + icon + widget.layout()->spacing() + 8);
}
