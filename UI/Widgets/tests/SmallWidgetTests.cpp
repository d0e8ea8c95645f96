// The reverting line edit and the eliding label, through real key events and grabs.
#include <Lembrac/ElidingLabel.h>
#include <Lembrac/RevertingLineEdit.h>

#include <QImage>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Counts the Escape presses that reach the watched object.
struct EscapeCounter : QObject {
    int escapes = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            ++escapes;
        return false;
    }
};

struct EditWindow {
    QWidget window;
    RevertingLineEdit* edit = new RevertingLineEdit(&window);
    QLineEdit* other = new QLineEdit(&window);
    EscapeCounter counter;
    EditWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.installEventFilter(&counter);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

// The bounding box of the pixels darker than mid-grey.
QRect inkBounds(const QImage& image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

}  // namespace

TEST(RevertingLineEdit, EscapeRestoresTextOfFocusing)
{
    EditWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.edit->setText("abc");
    w.other->setFocus();
    w.edit->setFocus();
    ASSERT_TRUE(w.edit->hasFocus());
    QTest::keyClicks(w.edit, "def");
    EXPECT_EQ(w.edit->text(), "abcdef");
    QTest::keyClick(w.edit, Qt::Key_Escape);
    EXPECT_EQ(w.edit->text(), "abc");
    EXPECT_FALSE(w.edit->hasFocus());
    EXPECT_EQ(w.counter.escapes, 0);
}

TEST(RevertingLineEdit, EscapeBeforeFocusRestoresEmptyText)
{
    RevertingLineEdit edit;
    edit.setText("typed");
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "");
}

TEST(RevertingLineEdit, FinishingTrimsAndTellsAgainOnce)
{
    QStringList seen;  // outlives the window, whose closing finishes the editing once more
    EditWindow w;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    QObject::connect(w.edit, &QLineEdit::editingFinished, [&] { seen << w.edit->text(); });
    w.edit->setFocus();
    QTest::keyClicks(w.edit, "  ab ");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->text(), "ab");
    EXPECT_EQ(seen, (QStringList{"ab", "ab"}));  // the repeat comes nested inside the first emission
    seen.clear();
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(seen, QStringList{"ab"});

    w.edit->setTrimLeadingAndTrailingSpaces(false);
    QTest::keyClicks(w.edit, " ");
    QTest::keyClick(w.edit, Qt::Key_Return);
    EXPECT_EQ(w.edit->text(), "ab ");
}

TEST(ElidingLabel, FittingTextPaintsAsLabelWithoutTooltip)
{
    ElidingLabel label("Cyan plate", nullptr, Qt::AlignLeft | Qt::AlignVCenter);
    label.setToolTip("from outside");
    const int width = label.fontMetrics().horizontalAdvance(label.text());
    label.setFixedSize(width + label.contentsMargins().left() + label.contentsMargins().right(), 30);
    const QImage image = label.grab().toImage();
    EXPECT_TRUE(label.toolTip().isEmpty());
    EXPECT_FALSE(inkBounds(image).isEmpty());
}

TEST(ElidingLabel, ElidedTextStartsTopLeftWithTooltip)
{
    QWidget parent;
    ElidingLabel label("Magenta separation for the second press run", &parent, Qt::AlignCenter);
    label.setTextElideMode(Qt::ElideMiddle);
    label.setFixedSize(label.fontMetrics().horizontalAdvance(label.text()) / 2, 60);
    const QImage image = label.grab().toImage();
    EXPECT_EQ(label.toolTip(), label.text());
    const QRect ink = inkBounds(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_LE(ink.left(), 2);
    EXPECT_LT(ink.bottom(), label.fontMetrics().height() + 1);  // at the top, not centred

    label.setAutoTooltip(false);
    label.setToolTip("kept");
    label.grab();
    EXPECT_EQ(label.toolTip(), "kept");
    label.setFixedWidth(label.fontMetrics().horizontalAdvance(label.text()) + 4);
    label.grab();
    EXPECT_TRUE(label.toolTip().isEmpty());
}
