// A one-line text field that Escape abandons: it puts back the text the field had when it took the
// focus and leaves the field. Finished text loses surrounding white space unless switched off.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QLineEdit>

class LEMBRAC_EXPORT RevertingLineEdit : public QLineEdit {
public:
    explicit RevertingLineEdit(QWidget* parent = nullptr);
    ~RevertingLineEdit() override;

    void setTrimLeadingAndTrailingSpaces(bool trim) { trimLeadingAndTrailingSpaces = trim; }
    bool getTrimLeadingAndTrailingSpaces() const { return trimLeadingAndTrailingSpaces; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onEditingFinished();

    QString savedText;
    bool trimLeadingAndTrailingSpaces = true;
    bool busy = false;
};
