// The updating notice, the shadow effect, inline images, text conversions, style values and
// bringing a window to the front.
#include <Forvani/CustomShadowEffect.h>
#include <Forvani/ProgressDialog.h>
#include <Forvani/ShowUpdatingDialog.h>
#include <Forvani/ViewStyle.h>

#include <Lembrac/ElidingLabel.h>

#include <TestSupport/ChildProcess.h>
#include <TestSupport/Files.h>
#include <TestSupport/ImageReference.h>
#include <TestSupport/TempDir.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

TEST(ForvaniUpdatingNotice, NestedNoticesShowTheNewest)
{
    ShowUpdatingDialog::setUpdateGUIText("Updating");
    ProgressDialog* dialog = ShowUpdatingDialog::dialog();
    {
        ShowUpdatingDialog a("A");
        EXPECT_EQ(dialog->labelText(), "A");
        EXPECT_EQ(dialog->windowTitle(), "Updating");
        dialog->show();  // as the one-second timer would
        {
            ShowUpdatingDialog b("B");
            EXPECT_EQ(dialog->labelText(), "B");
            {
                ShowUpdatingDialog empty;
                EXPECT_EQ(dialog->labelText(), "Updating");
            }
            EXPECT_EQ(dialog->labelText(), "B");
        }
        EXPECT_EQ(dialog->labelText(), "A");
        EXPECT_TRUE(dialog->isVisible());
    }
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->minimum(), 0);
    EXPECT_EQ(dialog->maximum(), 0);
    ShowUpdatingDialog::setUpdateGUIText(QString());
}

namespace {
// A small scene: a white frame around a red square.
class Square : public QWidget {
public:
    Square() { setFixedSize(60, 60); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.fillRect(QRect(20, 20, 20, 20), Qt::red);
    }
};

QImage grabWith(CustomShadowEffect* effect)
{
    QWidget frame;
    frame.setFixedSize(100, 100);
    QPalette palette = frame.palette();
    palette.setColor(QPalette::Window, Qt::white);
    frame.setPalette(palette);
    frame.setAutoFillBackground(true);
    auto* square = new Square;
    square->setParent(&frame);
    square->move(20, 20);
    square->setGraphicsEffect(effect);
    frame.show();
    return frame.grab().toImage();
}
}  // namespace

TEST(ForvaniShadowEffect, ZeroShadowDrawsAsNone)
{
    const QImage plain = grabWith(nullptr);
    auto* none = new CustomShadowEffect;
    none->setDistance(0);
    none->setBlurRadius(0);
    EXPECT_EQ(grabWith(none), plain);

    auto* shadow = new CustomShadowEffect;
    shadow->setColor(QColor(0, 0, 0, 255));
    const QImage shaded = grabWith(shadow);
    EXPECT_NE(shaded, plain);
    // Outside the square the shadow darkens the white frame; far away it stays white.
    EXPECT_LT(qRed(shaded.pixel(17, 50)), 250);
    EXPECT_EQ(shaded.pixel(2, 2), plain.pixel(2, 2));
}

TEST(ForvaniShadowEffect, ValuesAndBoundingRectangle)
{
    CustomShadowEffect effect;
    EXPECT_EQ(effect.distance(), 4.0);
    EXPECT_EQ(effect.blurRadius(), 10.0);
    EXPECT_EQ(effect.color(), QColor(0, 0, 0, 80));
    EXPECT_EQ(effect.boundingRectFor(QRectF(0, 0, 10, 10)), QRectF(-14, -14, 38, 38));
    effect.setDistance(1);
    effect.setBlurRadius(2);
    EXPECT_EQ(effect.boundingRectFor(QRectF(0, 0, 10, 10)), QRectF(-3, -3, 16, 16));
}

TEST(ForvaniViewStyle, EmbedPixmapDecodesToTheSamePixels)
{
    QImage image(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x)
            image.setPixel(x, y, qRgba(x * 36, y * 60, 200, 255 - x * 30));
    const QPixmap pixmap = QPixmap::fromImage(image);
    const QString html = embedPixmap(pixmap);
    const QString prefix = "<img src=\"data:image/png;base64,";
    ASSERT_TRUE(html.startsWith(prefix));
    ASSERT_TRUE(html.endsWith("\"/>"));

    TestSupport::TempDir dir;
    TestSupport::writeFile(dir / "text.b64", html.mid(prefix.size(), html.size() - prefix.size() - 3).toStdString());
    const TestSupport::ChildExit exit = TestSupport::runProgram(
        {"/usr/bin/python3", "-c",
         "import base64,sys; open(sys.argv[2],'wb').write(base64.b64decode(open(sys.argv[1]).read(), validate=True))",
         (dir / "text.b64").string(), (dir / "decoded.png").string()});
    ASSERT_TRUE(exit.exited && exit.code == 0);
    QImage decoded(QString::fromStdString((dir / "decoded.png").string()));
    ASSERT_FALSE(decoded.isNull());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), pixmap.toImage().convertToFormat(QImage::Format_ARGB32));
}

TEST(ForvaniViewStyle, TextConversions)
{
    EXPECT_EQ(appendLine("", "x"), "x");
    EXPECT_EQ(appendLine("a", "x"), "a\nx");
    EXPECT_EQ(createQStringFromUTF8String(std::string("ab\0cd", 5)), "ab");
    EXPECT_EQ(createQStringFromUTF8String("Gr\xc3\xbcn"), QString::fromUtf8("Gr\xc3\xbcn"));
    EXPECT_EQ(createUTF8StringFromQString(QString::fromUtf8("Gr\xc3\xbcn") + QChar(0) + "x"), "Gr\xc3\xbcn");
    const std::u16string wide = {0xFEFF, u'a', 0xD83D, 0xDE00, 0};
    const QString text = createQStringFromWString(wide);
    ASSERT_EQ(text.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(text.at(i).unicode(), wide[static_cast<std::size_t>(i)]);
}

TEST(ForvaniViewStyle, ValuesLabelsAndPixmaps)
{
    EXPECT_EQ(getDefaultMargin(), 12);
    EXPECT_EQ(getDefaultCheckBoxIndentation(), 23);
    EXPECT_EQ(getNavigatorBackgroundColor(), QColor(231, 234, 240));
    EXPECT_EQ(getDarkHighlightGradientColor(), QColor(31, 65, 144));
    EXPECT_EQ(getSelectedColorObjectViewBackgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(getDefaultListViewRowHeight(), 22);
    EXPECT_EQ(getDefaultMainWindowSize(), QSize(1024, 640));
    EXPECT_EQ(getMainWindowMinimumSize(), QSize(640, 480));
    EXPECT_EQ(getLargeFontPointSize(), QApplication::font().pointSize() + 1);
    EXPECT_EQ(getMiniFontPointSize(), QApplication::font().pointSize() - 1);

    QWidget parent;
    ElidingLabel* bold = makeSmallBoldLabel(&parent, "Ink", Qt::AlignRight);
    EXPECT_EQ(bold->parent(), &parent);
    EXPECT_EQ(bold->text(), "Ink");
    EXPECT_EQ(bold->alignment(), Qt::AlignRight);
    EXPECT_EQ(bold->font().weight(), 75);
    EXPECT_EQ(bold->font().pointSize(), QApplication::font().pointSize());
    EXPECT_EQ(bold->getTextElideMode(), Qt::ElideRight);

    QLabel label;
    setForegroundColor(&label, QColor(10, 20, 30));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        EXPECT_EQ(label.palette().color(group, label.foregroundRole()), QColor(10, 20, 30));
    setLargeFontSize(&label);
    EXPECT_EQ(label.font().pointSize(), getLargeFontPointSize());

    const QPixmap pixmaps[] = {getTransparentPixmap14x16(), getTransparentPixmap16x16(), getTransparentPixmap18x16()};
    const int widths[] = {14, 16, 18};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pixmaps[i].size(), QSize(widths[i], 16));
        EXPECT_EQ(qAlpha(pixmaps[i].toImage().pixel(5, 5)), 0);
    }
}

TEST(ForvaniViewStyle, ShowAndActivateRestoresAMinimisedWindow)
{
    QWidget window;
    window.resize(200, 100);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    showAndActivate(&window, true);
    EXPECT_FALSE(window.isMinimized());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::activeWindow(), &window);
}
