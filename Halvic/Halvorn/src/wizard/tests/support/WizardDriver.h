// Driving the wizard in tests the way the operator does: clicks by real mouse events on its
// buttons, what the buttons and the page show, and answers to the boxes and file dialogs that
// the wizard opens modally.
#pragma once

#include <TestSupport/Pointer.h>

#include <QMessageBox>
#include <QImage>
#include <QString>

class QAbstractButton;
class QAbstractScrollArea;
class QPoint;
class QWizard;

namespace HalvornTest {

enum class WizardButton { Next, Back, SaveAndQuit, Cancel };

class WizardDriver {
public:
    explicit WizardDriver(QWizard* wizard);

    // A left click on the button (nothing happens when it is disabled or hidden, as for the
    // operator).
    void click(WizardButton which);
    void clickNext() { click(WizardButton::Next); }
    void clickBack() { click(WizardButton::Back); }
    void clickSaveAndQuit() { click(WizardButton::SaveAndQuit); }
    void clickCancel() { click(WizardButton::Cancel); }

    bool isEnabled(WizardButton which) const;
    bool isVisible(WizardButton which) const;
    QAbstractButton* button(WizardButton which) const;

    int currentId() const;
    QString pageTitle() const;
    QString windowTitle() const;

    // The window at 1200 x 800 as a picture (for expectMatchesReference).
    QImage grabWindow();

    // With HALVORN_WIZARD_SCREENSHOTS naming a folder: the window as it stands, once per page
    // reached, as "<folder>/<test suite>.<test>/stage-<stage step>-page-<page id>.png"; clicks
    // and the constructor call it. With a moment ("measured") the window is kept once more as
    // "stage-<stage step>-page-<page id>-<moment>.png". Without the variable nothing happens.
    void saveStageScreenshot(const char* moment = nullptr);

    // Before the action that opens it: answers the next message box, which must have this title
    // and text, with the button. seen (when given) is set once it was answered.
    static void whenMessageBox(const QString& title, const QString& text,
                               QMessageBox::StandardButton answer = QMessageBox::Ok, bool* seen = nullptr);
    // Before the action that opens it: the next file dialog, which must have this title, picks
    // path and is accepted (an empty path rejects it).
    static void whenFileDialog(const QString& title, const QString& path, bool* seen = nullptr);

private:
    QWizard* wizard;
    int lastScreenshotId = -2;
};

using TestSupport::movePointerAcrossView;
using TestSupport::restPointerOnView;
using TestSupport::restPointerOnViewCentre;

}  // namespace HalvornTest
