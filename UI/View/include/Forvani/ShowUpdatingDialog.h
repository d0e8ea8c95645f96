// A scoped "updating" notice: while any notice lives, one shared busy dialog shows (after one
// second) the text of the newest notice.
#pragma once

#include <Forvani/Forvani_export.h>

#include <QString>

class ProgressDialog;

class FORVANI_EXPORT ShowUpdatingDialog {
public:
    // An empty text shows the default text (setUpdateGUIText).
    explicit ShowUpdatingDialog(const QString& text = QString());
    ~ShowUpdatingDialog();
    ShowUpdatingDialog(const ShowUpdatingDialog&) = delete;
    ShowUpdatingDialog& operator=(const ShowUpdatingDialog&) = delete;

    // The default label and the window title of the dialog.
    static void setUpdateGUIText(const QString& text);
    // The shared dialog (made on first use, freed with the application).
    static ProgressDialog* dialog();
};
