// The progress dialog: rounding, Escape with and without a cancel button, reference pictures.
#include <Forvani/ProgressDialog.h>
#include <Forvani/ProgressQObject.h>
#include <Forvani/TaskRunners.h>

#include <TestSupport/ImageReference.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(ForvaniProgressDialog, RoundsPercents)
{
    struct Case {
        double percent;
        int shown;
    } cases[] = {{33.3, 33}, {33.49999, 33}, {33.5, 33}, {33.6, 34}, {49.5, 49}, {49.50001, 50}, {100, 100}};
    for (const Case& c : cases) {
        ProgressQObject progress;
        ProgressDialog dialog(&progress, "", "");
        progress.setPercent(c.percent);
        EXPECT_EQ(dialog.value(), c.shown) << c.percent;
    }
}

TEST(ForvaniProgressDialog, FollowsMessageAndTitle)
{
    ProgressDialog::setStaticWindowTitle("Halvorn");
    ProgressQObject progress;
    ProgressDialog plain(&progress, "", "");
    EXPECT_EQ(plain.windowTitle(), "Halvorn");
    progress.setTitle("Calculating");
    progress.setMessage("Gr\xc3\xbcn");
    EXPECT_EQ(plain.windowTitle(), "Calculating");
    EXPECT_EQ(plain.labelText(), QString::fromUtf8("Gr\xc3\xbcn"));
    ProgressDialog titled(&progress, "", "");
    EXPECT_EQ(titled.windowTitle(), "Calculating");
    progress.setTitle("");
    EXPECT_EQ(plain.windowTitle(), "Calculating");
    ProgressDialog::setStaticWindowTitle(QString());

    ProgressDialog busy(nullptr, "Busy", "");
    EXPECT_EQ(busy.minimum(), 0);
    EXPECT_EQ(busy.maximum(), 0);
    EXPECT_EQ(busy.findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(busy.windowModality(), Qt::ApplicationModal);
}

TEST(ForvaniProgressDialog, EscapeWithoutCancelButtonDoesNothing)
{
    ProgressQObject progress;
    progress.setMessage("Working");
    ProgressDialog dialog(&progress, "", "");
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isCancelling());
    EXPECT_FALSE(progress.isCancelled());
    EXPECT_EQ(dialog.labelText(), "Working");
}

TEST(ForvaniProgressDialog, EscapeCancelsOnceWithCancelButton)
{
    ProgressDialog::setCancellingText("Cancelling");
    ProgressQObject progress;
    int cancels = 0;
    progress.signalCancelled.connect([&] { ++cancels; });
    ProgressDialog dialog(&progress, "Working", "Stop");
    auto* button = dialog.findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Stop");
    dialog.show();
    // Active, as under a user: the window's shortcuts then see the key first.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_TRUE(dialog.isVisible());  // it stays until its owner closes it
    EXPECT_EQ(dialog.labelText(), "Cancelling");
    EXPECT_EQ(dialog.findChild<QPushButton*>(), nullptr);
    ProgressDialog::setCancellingText("");
}

TEST(ForvaniProgressDialog, NoCancelButtonWhileTheCancelTextIsEmpty)
{
    ASSERT_TRUE(ProgressDialog::getCancelText().isEmpty());
    ProgressQObject progress;
    std::shared_ptr<ProgressDialog> dialog;
    runVoidTaskWithModalProgressDialog(nullptr, &progress, [] {}, true, false, &dialog, 1000);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton*>(), nullptr);
}

TEST(ForvaniProgressDialog, ReferencePictures)
{
    ProgressQObject progress;
    ProgressDialog dialog(&progress, "", "");
    dialog.setFixedSize(320, 110);
    progress.setMessage("Calculating the curve set");
    progress.setPercent(42);
    TestSupport::expectMatchesReference(dialog.grab().toImage(), "ProgressDialog42");

    ProgressDialog busy(nullptr, "Updating", "");
    busy.setFixedSize(320, 110);
    TestSupport::expectMatchesReference(busy.grab().toImage(), "BusyDialog");
}

TEST(ForvaniProgressDialog, ShowLaterEndsEarlyForDoneOrCancelledProgress)
{
    QElapsedTimer clock;
    ProgressQObject done;
    done.setPercent(100);
    ProgressDialog finished(&done, "", "");
    clock.start();
    finished.showLater(5000);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_FALSE(finished.isVisible());

    ProgressQObject cancelled;
    cancelled.cancel();
    ProgressDialog stopped(&cancelled, "", "");
    clock.restart();
    stopped.showLater(5000);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(stopped.isVisible());

    ProgressDialog busy(nullptr, "", "");
    clock.restart();
    busy.showLater(20);
    EXPECT_GT(clock.elapsed(), 20);
    EXPECT_TRUE(busy.isVisible());
}
