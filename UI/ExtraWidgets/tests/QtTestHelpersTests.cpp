// The GUI test helpers: picture comparison, the model tester guard and acting on modal windows.
#include <TestSupport/ImageReference.h>
#include <TestSupport/ModelTesterGuard.h>
#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

TEST(QtTestMain, FusionDejaVuSansNinePointsAtPixelRatioOne)
{
    EXPECT_EQ(QApplication::style()->objectName().toLower(), QString("fusion"));
    EXPECT_EQ(QFontInfo(QApplication::font()).family(), QString("DejaVu Sans"));
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    EXPECT_EQ(qApp->devicePixelRatio(), 1.0);
}

TEST(ImageReference, ChannelToleranceAndShareOfPixels)
{
    QImage a(100, 100, QImage::Format_ARGB32);
    a.fill(qRgb(100, 100, 100));
    QImage b = a;
    b.setPixel(0, 0, qRgb(108, 92, 100));  // within 8 in every channel
    EXPECT_EQ(TestSupport::differingPixelShare(a, b, 8), 0.0);
    b.setPixel(1, 0, qRgb(109, 100, 100));
    QImage difference;
    EXPECT_DOUBLE_EQ(TestSupport::differingPixelShare(a, b, 8, &difference), 1.0 / 10000);
    EXPECT_EQ(difference.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(difference.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(TestSupport::differingPixelShare(a, a.copy(0, 0, 99, 100), 8), 1.0);
}

TEST(ModelTesterGuard, SoundModelPassesTheTester)
{
    QStringListModel model(QStringList{"a", "b"});
    TestSupport::ModelTesterGuard guard(&model);
    model.insertRows(1, 2);
    model.setData(model.index(1), "x");
    model.removeRows(0, 1);
    EXPECT_EQ(guard.warnings(), 0);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST(WhenShown, ClicksIntoAModalMessageBox)
{
    QMessageBox box(QMessageBox::Question, "Title", "Proceed?", QMessageBox::Yes | QMessageBox::No);
    QString seenTitle;
    TestSupport::whenShown([&seenTitle](QWidget* window) {
        seenTitle = window->windowTitle();
        auto* shown = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(shown, nullptr);
        QTest::mouseClick(shown->button(QMessageBox::No), Qt::LeftButton);
    });
    EXPECT_EQ(box.exec(), QMessageBox::No);
    EXPECT_EQ(seenTitle, QString("Title"));
}
