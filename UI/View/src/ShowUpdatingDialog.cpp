// The shared updating dialog and its stack of notices.
#include "Forvani/ShowUpdatingDialog.h"

#include "Forvani/ProgressDialog.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

namespace {

// A busy dialog that shows itself every second while its timer runs.
class UpdatingDialog : public ProgressDialog {
public:
    UpdatingDialog() : ProgressDialog(nullptr, QString(), QString(), nullptr)
    {
        setWindowModality(Qt::ApplicationModal);
        timer.setInterval(1000);
        QObject::connect(&timer, &QTimer::timeout, this, [this] { show(); });
    }
    QStringList labels;
    QTimer timer;
};

QString& updateGUIText()
{
    static QString text;
    return text;
}

UpdatingDialog*& theDialog()
{
    static UpdatingDialog* dialog = nullptr;
    return dialog;
}

// Freed while the application still exists, as widgets must be.
void freeDialog()
{
    delete theDialog();
    theDialog() = nullptr;
}

UpdatingDialog& updatingDialog()
{
    if (!theDialog()) {
        theDialog() = new UpdatingDialog;
        qAddPostRoutine(freeDialog);
    }
    return *theDialog();
}

}  // namespace

ShowUpdatingDialog::ShowUpdatingDialog(const QString& text)
{
    UpdatingDialog& dialog = updatingDialog();
    dialog.setWindowTitle(updateGUIText());
    if (dialog.labels.isEmpty() && !dialog.timer.isActive())
        dialog.timer.start();
    dialog.labels.push_back(text.isEmpty() ? updateGUIText() : text);
    dialog.setLabelText(dialog.labels.back());
    QCoreApplication::processEvents();
}

ShowUpdatingDialog::~ShowUpdatingDialog()
{
    UpdatingDialog* dialog = theDialog();
    if (!dialog || dialog->labels.isEmpty())
        return;
    dialog->labels.pop_back();
    if (dialog->labels.isEmpty()) {
        dialog->timer.stop();
        dialog->hide();
    } else {
        dialog->setLabelText(dialog->labels.back());
        QCoreApplication::processEvents();
    }
}

void ShowUpdatingDialog::setUpdateGUIText(const QString& text) { updateGUIText() = text; }

ProgressDialog* ShowUpdatingDialog::dialog() { return &updatingDialog(); }
