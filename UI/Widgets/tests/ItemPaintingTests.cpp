// The item painting functions and the in-place label editor.
#include <Lembrac/ItemLabelTextEdit.h>
#include <Lembrac/ItemPainting.h>
#include <Lembrac/WidgetStyle.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

QImage canvas(int width = 160, int height = 100)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

template <typename Paint> QImage painted(Paint paint, int width = 160, int height = 100)
{
    QImage image = canvas(width, height);
    QPainter painter(&image);
    paint(painter);
    return image;
}

QFont smallFont(bool bold)
{
    QFont font;
    font.setPointSize(Widgets::getSmallFontPointSize());
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

bool isWhite(QRgb pixel) { return qRed(pixel) > 250 && qGreen(pixel) > 250 && qBlue(pixel) > 250; }

const QRect kTile(40, 30, 60, 40);

}  // namespace

TEST(ItemPainting, SelectedRoundedMarkLiesUnderTheTileAndShowsAroundIt)
{
    const QColor red(220, 0, 0);
    const auto base = [&](bool selected) {
        return painted([&](QPainter& p) {
            Widgets::paintIconBase(&p, kTile, red, Widgets::ItemOptions(selected, true, true),
                                   Widgets::SelectionRectRounded, 6);
        });
    };
    const QImage plain = base(false);
    const QImage selected = base(true);
    // Inside the tile only the tile shows.
    EXPECT_EQ(selected.pixel(kTile.center()), red.rgb());
    EXPECT_EQ(plain.pixel(kTile.center()), red.rgb());
    // In the margin left of the tile: blue when selected, a neutral shadow grey otherwise.
    const QRgb mark = selected.pixel(kTile.left() - 3, kTile.center().y());
    EXPECT_GT(qBlue(mark), qRed(mark) + 40);
    const QRgb shadow = plain.pixel(kTile.left() - 3, kTile.center().y());
    EXPECT_EQ(qRed(shadow), qBlue(shadow));
    // Far from the tile nothing is painted.
    EXPECT_TRUE(isWhite(plain.pixel(2, 2)));
    // Unfocused: a grey mark.
    const QImage unfocused = painted([&](QPainter& p) {
        Widgets::paintIconBase(&p, kTile, red, Widgets::ItemOptions(true, false, true), Widgets::SelectionRectRounded, 6);
    });
    const QRgb grey = unfocused.pixel(kTile.left() - 3, kTile.center().y());
    EXPECT_EQ(qRed(grey), qBlue(grey));
    EXPECT_LT(qRed(grey), 250);
}

TEST(ItemPainting, HeavyFrameIsPaintedOverTheTileFromTheFramePictures)
{
    const auto frame = [&](bool focused) {
        return painted([&](QPainter& p) {
            Widgets::paintIconBase(&p, kTile, Qt::white, Widgets::ItemOptions(true, focused, true),
                                   Widgets::SelectionRectHeavy, 6);
        });
    };
    const QImage focused = frame(true);
    const QImage unfocused = frame(false);
    // The placeholder pieces are blue, their "_Grey" twins grey; the top piece overlaps the tile.
    for (const QPoint& at : {QPoint(kTile.left() - 5, kTile.top() - 4), QPoint(kTile.center().x(), kTile.top() + 1),
                             QPoint(kTile.right() + 4, kTile.bottom() + 5)}) {
        EXPECT_EQ(focused.pixel(at), qRgb(40, 110, 230)) << at.x() << "," << at.y();
        EXPECT_EQ(unfocused.pixel(at), qRgb(150, 150, 150)) << at.x() << "," << at.y();
    }
    // Another style paints no mark at all.
    const QImage none = painted([&](QPainter& p) {
        Widgets::paintIconSelectionRect(&p, kTile, Widgets::ItemOptions(true, true, true),
                                        static_cast<Widgets::SelectionRectStyle>(5), 6);
    });
    EXPECT_EQ(none, canvas());
}

TEST(ItemPainting, LongLabelEndsInAnEllipsis)
{
    const QRect rect(10, 10, 70, 20);
    const QString text = QStringLiteral("Printing condition with a long name");
    const QString elided = QFontMetrics(smallFont(false)).elidedText(text, Qt::ElideRight, rect.width());
    ASSERT_TRUE(elided.endsWith(QChar(0x2026)));
    const Widgets::ItemOptions options(false, true, true);
    const QImage full = painted([&](QPainter& p) { Widgets::paintIconLabel(&p, rect, text, options); });
    const QImage shortened = painted([&](QPainter& p) { Widgets::paintIconLabel(&p, rect, elided, options); });
    EXPECT_EQ(full, shortened);
    const QRect bounds = Widgets::getIconLabelBoundingRect(rect, text, options);
    EXPECT_LE(bounds.width(), rect.width());
    EXPECT_GT(bounds.width(), rect.width() / 2);
}

TEST(ItemPainting, SelectedPillIsCentredAndEightPixelsWiderThanItsText)
{
    const QRect rect(10, 10, 120, 20);
    const Widgets::ItemOptions options(true, true, true);
    for (const QString& text : {QStringLiteral("Cyan"), QStringLiteral("Magenta 50"), QStringLiteral("W")}) {
        const QImage image = painted([&](QPainter& p) { Widgets::paintIconLabel(&p, rect, text, options); });
        const QRect textRect = Widgets::getIconLabelBoundingRect(rect, text, options);
        const int y = textRect.center().y();
        int left = 0;
        while (left < image.width() && isWhite(image.pixel(left, y)))
            ++left;
        int right = image.width() - 1;
        while (right > 0 && isWhite(image.pixel(right, y)))
            --right;
        const int pill = right - left + 1;
        EXPECT_NEAR(pill, textRect.width() + 8, 2) << text.toStdString();
        EXPECT_NEAR(left + right + 1, 2 * rect.left() + rect.width(), 2) << text.toStdString();
        // The pill has the highlight colour.
        const QRgb edge = image.pixel(left + 2, y);
        EXPECT_NEAR(qBlue(edge), Widgets::getDefaultHighlightColor().blue(), 12);
    }
    // Bold when selected, regular otherwise: the rectangles differ.
    EXPECT_NE(Widgets::getIconLabelBoundingRect(rect, "Magenta 50", options),
              Widgets::getIconLabelBoundingRect(rect, "Magenta 50", Widgets::ItemOptions(false, true, true)));
}

TEST(ItemPainting, WrappedLabelElidesATooWideFirstWordInItsMiddle)
{
    const QRect rect(0, 0, 90, 60);
    const Widgets::ItemOptions options(false, true, true);
    const QFontMetrics bold(smallFont(true));
    const QString word = QStringLiteral("Photopolymerplatesequence");
    const QString first = bold.elidedText(word, Qt::ElideMiddle, rect.width() - 14);
    ASSERT_TRUE(first.contains(QChar(0x2026)));
    ASSERT_FALSE(first.endsWith(QChar(0x2026)));
    const QImage wrapped = painted(
        [&](QPainter& p) { Widgets::paintIconLabelWithWordWrap(&p, rect, word + " cyan", options); }, 90, 60);
    const int step = bold.height() + 2;
    const QImage lines = painted(
        [&](QPainter& p) {
            Widgets::paintIconLabel(&p, rect, first, options);
            Widgets::paintIconLabel(&p, rect.adjusted(0, step, 0, 0), "cyan", options);
        },
        90, 60);
    EXPECT_EQ(wrapped, lines);
}

TEST(ItemPainting, NumberBadges)
{
    const QColor active(100, 144, 223);
    const QColor inactive(155, 155, 155);
    const Widgets::ItemOptions plain(false, false, true);
    const QPixmap seven =
        Widgets::makeNumberBadge(7, plain, active, inactive, Widgets::NumberBadgeRegular, Widgets::BadgeFilled);
    EXPECT_GE(seven.width(), 10 + 12 + 2);
    const QPixmap small =
        Widgets::makeNumberBadge(7, plain, active, inactive, Widgets::NumberBadgeSmall, Widgets::BadgeFilled);
    EXPECT_LT(small.width(), seven.width());
    EXPECT_LT(small.height(), seven.height());
    // Selected badges are white with the number in the badge colour.
    const QPixmap selected = Widgets::makeNumberBadge(7, Widgets::ItemOptions(true, false, true), active, inactive,
                                                      Widgets::NumberBadgeRegular, Widgets::BadgeFilled);
    EXPECT_NE(selected.toImage(), seven.toImage());
    const QImage pill = seven.toImage();
    EXPECT_EQ(pill.pixel(4, pill.height() / 2), active.rgb());
    // The clock shows no number: every single digit gives the same picture.
    const auto clock = [&](unsigned int number) {
        return Widgets::makeNumberBadge(number, plain, active, inactive, Widgets::NumberBadgeRegular,
                                        Widgets::BadgeClock)
            .toImage();
    };
    EXPECT_EQ(clock(7), clock(3));
    EXPECT_NE(clock(7), pill);
    const QImage hands = clock(7);
    const QRect inner = QRect(1, 1, hands.width() - 2, hands.height() - 2).adjusted(1, 1, -1, -1);
    const QPoint centre = inner.center() + QPoint(1, 1);
    EXPECT_EQ(hands.pixel(centre), qRgb(255, 255, 255));
    EXPECT_EQ(hands.pixel(centre + QPoint(0, -2)), qRgb(255, 255, 255));
    EXPECT_EQ(hands.pixel(centre + QPoint(2, 0)), qRgb(255, 255, 255));
    // Outlined: a white inner pill.
    const QImage outlined = Widgets::makeNumberBadge(7, plain, active, inactive, Widgets::NumberBadgeRegular,
                                                     Widgets::BadgeOutlined)
                                .toImage();
    EXPECT_EQ(outlined.pixel(5, outlined.height() / 2), qRgb(255, 255, 255));
    // Another window state takes the inactive colour.
    const QImage dimmed = Widgets::makeNumberBadge(7, Widgets::ItemOptions(false, false, false), active, inactive,
                                                   Widgets::NumberBadgeRegular, Widgets::BadgeFilled)
                              .toImage();
    EXPECT_EQ(dimmed.pixel(4, dimmed.height() / 2), inactive.rgb());
}

TEST(ItemPainting, GroupIconSitsOnTheBackgroundWithEightPixelsAround)
{
    QPixmap icon(32, 32);
    icon.fill(QColor(0, 160, 0));
    const QImage group = Widgets::makeGroupIcon(icon).toImage();
    ASSERT_EQ(group.size(), QSize(48, 48));
    EXPECT_EQ(group.pixel(8, 8), qRgb(0, 160, 0));
    EXPECT_EQ(group.pixel(39, 39), qRgb(0, 160, 0));
    EXPECT_NE(group.pixel(7, 7), qRgb(0, 160, 0));
    EXPECT_NE(group.pixel(40, 40), qRgb(0, 160, 0));
    const QPixmap background(":/GroupBackgroundIcon.png");
    EXPECT_EQ(Widgets::makeGroupIcon(QPixmap()).toImage(), background.toImage());
}

TEST(ItemPainting, DropShadowsStackDarkestInTheMiddle)
{
    const QRect rect(40, 30, 60, 40);
    const QImage blank = canvas();
    EXPECT_EQ(painted([&](QPainter& p) { Widgets::paintDropShadowForRect(&p, rect, 2, 2, 0); }), blank);
    EXPECT_EQ(painted([&](QPainter& p) { Widgets::paintDropShadowForCircle(&p, rect, 2, 2, 0); }), blank);
    for (const bool circle : {false, true}) {
        const QImage shadow = painted([&](QPainter& p) {
            if (circle)
                Widgets::paintDropShadowForCircle(&p, rect, 2, 2, 4);
            else
                Widgets::paintDropShadowForRect(&p, rect, 2, 2, 4);
        });
        const QPoint middle = rect.center() + QPoint(2, 2);
        // Four layers of alpha 15 over white: 255 × (240/255)^4, about 199.
        EXPECT_NEAR(qRed(shadow.pixel(middle)), 199, 2);
        EXPECT_GT(qRed(shadow.pixel(middle.x(), rect.top() - 1)), qRed(shadow.pixel(middle)));
        EXPECT_TRUE(isWhite(shadow.pixel(2, 2)));
    }
}

namespace {

struct EditorWindow {
    QWidget window;
    ItemLabelTextEdit* editor;
    QTextEdit* text;
    QFont font = smallFont(true);
    EditorWindow(int maximumWidth, int maximumHeight, Widgets::HAlignment alignment, const QRect& start)
        : editor(new ItemLabelTextEdit(&window, maximumWidth, maximumHeight, alignment, smallFont(true)))
    {
        window.resize(600, 300);
        editor->setGeometry(start);
        window.show();
        text = editor->findChild<QTextEdit*>();
    }
    int frame() const { return text->frameWidth(); }
};

}  // namespace

TEST(ItemLabelTextEdit, ShortTextKeepsOneLine)
{
    EditorWindow w(200, 100, Widgets::HLeft, QRect(20, 20, 30, 20));
    ASSERT_NE(w.text, nullptr);
    w.editor->setText("Cyan 50");
    const QFontMetrics metrics(w.font);
    const int f = w.frame();
    EXPECT_EQ(w.editor->geometry().topLeft(), QPoint(20, 20));
    EXPECT_EQ(w.editor->width(), metrics.boundingRect("Cyan 50").width() + 2 * f + 10);
    // One line of text high, whatever the short text.
    const int line = w.editor->height() - 2 * f - 2;
    EXPECT_GE(line, metrics.height());
    EXPECT_LE(line, metrics.height() + 1);
    w.editor->setText("x");
    EXPECT_EQ(w.editor->height(), line + 2 * f + 2);
    EXPECT_EQ(w.editor->text(), "x");
    // Right-aligned editors keep their right edge.
    EditorWindow right(200, 100, Widgets::HRight, QRect(100, 20, 40, 20));
    right.editor->setText("Cyan 50");
    EXPECT_EQ(right.editor->geometry().left(), 139 - right.editor->width());
}

TEST(ItemLabelTextEdit, LongTextWrapsAtTheMaximumWidthAndGrowsToTheMaximumHeight)
{
    EditorWindow w(90, 60, Widgets::HLeft, QRect(20, 20, 30, 20));
    const QFontMetrics metrics(w.font);
    w.editor->setText("Magenta screen");
    const int oneLine = metrics.height() + 2 * w.frame() + 2;
    EXPECT_EQ(w.editor->width(), 90);
    EXPECT_GT(w.editor->height(), oneLine);
    const int twoLines = w.editor->height();
    w.editor->setText("Magenta screen with a rather long name that wraps over many lines of text");
    EXPECT_EQ(w.editor->width(), 90);
    EXPECT_EQ(w.editor->height(), 60);
    EXPECT_GT(60, twoLines);
}

TEST(ItemLabelTextEdit, CentredEditorGrowsEvenly)
{
    const QFontMetrics metrics(smallFont(true));
    for (const QString& value : {QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("Yellow"),
                                 QStringLiteral("Yellow 1"), QStringLiteral("Orange 021")}) {
        const QRect start(200, 20, 40, 20);
        EditorWindow w(300, 100, Widgets::HCenter, start);
        w.editor->setText(value);
        const int wanted = metrics.boundingRect(value).width() + 2 * w.frame() + 10;
        const QRect now = w.editor->geometry();
        // Same growth on both sides; one pixel more when the width's parity would change.
        EXPECT_EQ(start.left() - now.left(), now.right() - start.right()) << value.toStdString();
        EXPECT_EQ(now.width(), wanted % 2 == 0 ? wanted : wanted + 1) << value.toStdString();
        EXPECT_EQ(now.top(), start.top());
    }
}

TEST(ItemLabelTextEdit, ReturnConfirmsAndTabInsertsNothing)
{
    EditorWindow w(200, 100, Widgets::HLeft, QRect(20, 20, 60, 20));
    QStringList confirmed;
    w.editor->textConfirmed.connect([&](const QString& text) { confirmed << text; });
    w.editor->setText("Black");
    w.text->moveCursor(QTextCursor::End);
    QTest::keyClick(w.text, Qt::Key_Return);
    QTest::keyClick(w.text, Qt::Key_Enter);
    QTest::keyClick(w.text, Qt::Key_Tab);
    QTest::keyClick(w.text, Qt::Key_Backtab);
    QTest::keyClicks(w.text, "X");
    EXPECT_EQ(confirmed, QStringList({"Black", "Black"}));
    EXPECT_EQ(w.editor->text(), "BlackX");
}

TEST(ItemLabelTextEdit, FocusLossAndHidingReachTheOuterWidget)
{
    struct Watcher : QObject {
        int focusOuts = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::FocusOut)
                ++focusOuts;
            return false;
        }
    } watcher;
    EditorWindow w(200, 100, Widgets::HLeft, QRect(20, 20, 60, 20));
    w.editor->installEventFilter(&watcher);
    w.editor->hide();
    EXPECT_EQ(watcher.focusOuts, 1);
}
