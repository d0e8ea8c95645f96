// The self-drawn label with a prototype width and the elided label, as shown and hovered.
#include <Pellix/ElidedLabel.h>
#include <Pellix/Label.h>

#include <QTest>
#include <gtest/gtest.h>

using namespace Tessary;

TEST(Label, PrototypeKeepsTheWidthElidesAndShowsTheTextAsTooltip)
{
    Label grow("0000");
    const QSize prototypeHint = grow.sizeHint();
    grow.SetText("A much longer text than four zeros");
    EXPECT_GT(grow.sizeHint().width(), prototypeHint.width());  // no prototype: grows

    Label label;
    label.SetPrototypeText("0000");
    label.SetText("A much longer text than four zeros");
    EXPECT_EQ(label.sizeHint(), prototypeHint);
    label.resize(label.sizeHint());
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    EXPECT_EQ(label.toolTip(), "A much longer text than four zeros");
    EXPECT_EQ(label.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);

    // What is drawn is the elided text: the same picture as a label showing it unelided.
    Label plain(label.fontMetrics().elidedText(label.GetText(), Qt::ElideRight, label.width()));
    plain.resize(label.size());
    EXPECT_EQ(label.grab().toImage(), plain.grab().toImage());

    // A text that fits exactly has no tool tip.
    label.SetText("0000");
    label.resize(label.fontMetrics().horizontalAdvance("0000"), label.height());
    EXPECT_TRUE(label.toolTip().isEmpty());
    label.resize(label.width() - 1, label.height());
    EXPECT_EQ(label.toolTip(), "0000");
}

TEST(Label, MultiLineWrapsWithinItsWidth)
{
    Label label("one two three four five six seven eight");
    label.resize(60, 20);
    const int oneLine = label.sizeHint().height();
    label.SetMultiLine(true);
    EXPECT_GT(label.sizeHint().height(), 2 * oneLine - 1);
}

TEST(ElidedLabel, TooltipComesAndGoesAsItNarrowsAndWidens)
{
    ElidedLabel label;
    const QString text = "Separations of the second proof";
    label.SetText(text);
    const int full = label.fontMetrics().horizontalAdvance(text);
    label.resize(full + 10, 20);
    label.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
    EXPECT_EQ(label.GetElidedText(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());

    label.resize(full / 2, 20);
    EXPECT_EQ(label.GetText(), text);
    EXPECT_NE(label.GetElidedText(), text);
    EXPECT_TRUE(label.GetElidedText().endsWith(QChar(0x2026)));
    EXPECT_EQ(label.toolTip(), text);

    label.SetElideMode(Qt::ElideMiddle);
    EXPECT_TRUE(label.GetElidedText().startsWith("Sep"));
    EXPECT_TRUE(label.GetElidedText().endsWith("of"));

    label.resize(full + 10, 20);
    EXPECT_EQ(label.GetElidedText(), text);
    EXPECT_TRUE(label.toolTip().isEmpty());
}

TEST(ElidedLabel, UpdatesWhenShownWithItsWidthThen)
{
    QWidget window;
    auto* label = new ElidedLabel(&window);
    label->setGeometry(0, 0, 30, 20);
    label->SetText("A long text that cannot fit in thirty pixels");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->GetElidedText()), 30);
    EXPECT_FALSE(label->toolTip().isEmpty());
}
