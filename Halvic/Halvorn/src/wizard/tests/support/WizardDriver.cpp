#include "WizardDriver.h"

#include <HalvornWizard/HVN_WizardStep.h>

#include <TestSupport/WhenShown.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QWizard>

#include <gtest/gtest.h>

#include <cstdlib>

namespace HalvornTest {

namespace {

QWizard::WizardButton qtButton(WizardButton which)
{
    switch (which) {
    case WizardButton::Next: return QWizard::NextButton;
    case WizardButton::Back: return QWizard::CustomButton2;
    case WizardButton::SaveAndQuit: return QWizard::CustomButton1;
    case WizardButton::Cancel: return QWizard::CancelButton;
    }
    return QWizard::NextButton;
}

}  // namespace

WizardDriver::WizardDriver(QWizard* wizard) : wizard(wizard) { saveStageScreenshot(); }

void WizardDriver::saveStageScreenshot(const char* moment)
{
    const char* folder = std::getenv("HALVORN_WIZARD_SCREENSHOTS");
    if (!folder || !*folder || !wizard->isVisible() || (!moment && wizard->currentId() == lastScreenshotId))
        return;
    lastScreenshotId = wizard->currentId();
    int stageStep = -1;
    if (auto* step = dynamic_cast<Halvic::HVN_WizardStep*>(wizard->currentPage()))
        stageStep = step->getCompleteness().stageStep();
    QString test = "wizard";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());
    const QDir dir(QString::fromLocal8Bit(folder) + "/" + test);
    if (!QDir().mkpath(dir.path())) {
        ADD_FAILURE() << "cannot make the screenshot folder " << dir.path().toStdString();
        return;
    }
    QApplication::processEvents();
    QString name = QString("stage-%1-page-%2").arg(stageStep).arg(lastScreenshotId);
    if (moment)
        name += QLatin1Char('-') + QString::fromUtf8(moment);
    const QString file = dir.filePath(name + ".png");
    if (!wizard->grab().save(file, "PNG"))
        ADD_FAILURE() << "cannot save the screenshot " << file.toStdString();
}

QAbstractButton* WizardDriver::button(WizardButton which) const
{
    // On a commit page the commit button stands where Next is.
    if (which == WizardButton::Next && wizard->currentPage() && wizard->currentPage()->isCommitPage())
        return wizard->button(QWizard::CommitButton);
    return wizard->button(qtButton(which));
}

void WizardDriver::click(WizardButton which)
{
    QAbstractButton* target = button(which);
    ASSERT_NE(target, nullptr);
    if (!target->isVisible())
        return;
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());
    QApplication::processEvents();
    saveStageScreenshot();
}

bool WizardDriver::isEnabled(WizardButton which) const
{
    QAbstractButton* target = button(which);
    return target && target->isEnabled();
}

bool WizardDriver::isVisible(WizardButton which) const
{
    QAbstractButton* target = button(which);
    return target && target->isVisible();
}

int WizardDriver::currentId() const { return wizard->currentId(); }

QString WizardDriver::pageTitle() const { return wizard->currentPage() ? wizard->currentPage()->title() : QString(); }

QString WizardDriver::windowTitle() const { return wizard->windowTitle(); }

QImage WizardDriver::grabWindow()
{
    wizard->resize(1200, 800);
    QApplication::processEvents();
    return wizard->grab().toImage();
}

void WizardDriver::whenMessageBox(const QString& title, const QString& text, QMessageBox::StandardButton answer,
                                  bool* seen)
{
    TestSupport::whenShown([=](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box) {
            ADD_FAILURE() << "expected a message box, got " << window->metaObject()->className();
            window->close();
            return;
        }
        EXPECT_EQ(box->windowTitle().toStdString(), title.toStdString());
        EXPECT_EQ(box->text().toStdString(), text.toStdString());
        if (seen)
            *seen = true;
        QAbstractButton* target = box->button(answer);
        if (target)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            box->done(answer);
    });
}

void WizardDriver::whenFileDialog(const QString& title, const QString& path, bool* seen)
{
    TestSupport::whenFileDialog(path, title, seen);
}

}  // namespace HalvornTest
