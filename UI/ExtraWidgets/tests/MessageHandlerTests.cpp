// The message handler's error stream and box, the assertion text and the drawing functions.
#include "QStringPrinter.h"

#include <Pellix/MessageHandler.h>

#include <TestSupport/WhenShown.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>

#include <unistd.h>

using namespace Tessary;

namespace {

// Everything written to the standard error stream while it lives.
class StderrCapture {
public:
    StderrCapture()
    {
        std::fflush(stderr);
        m_file = std::tmpfile();
        m_saved = dup(fileno(stderr));
        dup2(fileno(m_file), fileno(stderr));
    }
    ~StderrCapture()
    {
        restore();
        std::fclose(m_file);
    }
    std::string text()
    {
        restore();
        std::string out;
        std::rewind(m_file);
        char buffer[512];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, m_file)) > 0)
            out.append(buffer, n);
        return out;
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, fileno(stderr));
        close(m_saved);
        m_saved = -1;
    }
    std::FILE* m_file;
    int m_saved;
};

// Puts Qt's default output back after each test.
class MessageHandlerTest : public ::testing::Test {
protected:
    void TearDown() override { qInstallMessageHandler(nullptr); }
};

}  // namespace

TEST_F(MessageHandlerTest, SeveritiesGoToTheErrorStream)
{
    InstallMessageHandler(MessageHandler::Options());
    StderrCapture capture;
    qWarning("abc");
    qDebug("d");
    qCritical("c");
    qInfo("dropped");
    EXPECT_EQ(capture.text(), "Warning message: abc\nDebug Message: d\nCritical message: c\n");
}

TEST_F(MessageHandlerTest, CriticalOpensTheDebugOfferWarningStaysOnTheStream)
{
    InstallMessageHandler(MessageHandler::ShowCriticalInDialog);
    QString text;
    QString title;
    bool critical = false;
    TestSupport::whenShown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        critical = box->icon() == QMessageBox::Critical;
        QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
    });
    StderrCapture capture;
    qCritical("disk full");
    qWarning("still here");
    // A message of another thread never opens a box.
    std::thread([] { qCritical("from a worker"); }).join();
    EXPECT_EQ(text, QString("disk full\n\nDo you want to debug this?"));
    EXPECT_EQ(title, QString("Critical message"));
    EXPECT_TRUE(critical);
    const std::string written = capture.text();
    EXPECT_NE(written.find("Warning message: still here\nCritical message: from a worker\n"), std::string::npos) << written;
    EXPECT_EQ(written.find("disk full"), std::string::npos);
}

TEST_F(MessageHandlerTest, OkWithoutDebuggerContinues)
{
    InstallMessageHandler(MessageHandler::ShowWarningInDialog);
    bool shown = false;
    TestSupport::whenShown([&](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        shown = true;
        QTest::keyClick(box, Qt::Key_Return);  // OK is the default button
    });
    qWarning("look");
    EXPECT_TRUE(shown);
}

TEST_F(MessageHandlerTest, AssertLogsItsTextAsDebugMessage)
{
    InstallMessageHandler(MessageHandler::Options());
    StderrCapture capture;
    Assert("f", "x", "a", 7);
    EXPECT_EQ(capture.text(), "Debug Message: ASSERT failure in f: \"x\", file a, line 7\n");
}

TEST(DrawPixmapCentered, FiveByFiveAtTenTenLiesAtEightEight)
{
    QImage image(20, 20, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPixmap pixmap(5, 5);
    pixmap.fill(Qt::red);
    {
        QPainter painter(&image);
        DrawPixmapCentered(painter, QPoint(10, 10), pixmap);
    }
    EXPECT_EQ(image.pixelColor(8, 8), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(7, 8), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(13, 12), QColor(Qt::white));
}

TEST(DrawTextElided, ShowsWholeLinesThatFitAndElidesTheLast)
{
    const QString text = "one two three four five six seven eight nine ten eleven twelve";
    QImage image(80, 200, QImage::Format_ARGB32);
    QFont font = QApplication::font();
    const QFontMetrics metrics(font);
    struct Case {
        int height;
        int lines;
    };
    for (const Case& c : {Case{metrics.lineSpacing() - 2, 1}, Case{2 * metrics.lineSpacing(), 2},
                          Case{3 * metrics.lineSpacing() + 3, 3}}) {
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        DrawTextElided(painter, QRect(0, 0, 80, c.height), text, Qt::AlignLeft | Qt::AlignTop);
        painter.end();
        // Count the text rows that hold ink below the rectangle's top.
        int inkedLines = 0;
        for (int line = 0; line < 6; ++line) {
            bool ink = false;
            for (int y = line * metrics.lineSpacing(); y < (line + 1) * metrics.lineSpacing() && y < image.height(); ++y)
                for (int x = 0; x < image.width() && !ink; ++x)
                    ink = image.pixelColor(x, y) != QColor(Qt::white);
            inkedLines += ink;
        }
        EXPECT_EQ(inkedLines, c.lines) << c.height;
    }
}
