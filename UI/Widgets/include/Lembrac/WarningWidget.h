// A one-row message strip for forms: a warning icon and a word-wrapped text, or the text alone
// as information; it can reserve room for a number of lines so the form does not jump.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QWidget>

class QLabel;

class LEMBRAC_EXPORT WarningWidget : public QWidget {
public:
    explicit WarningWidget(QWidget* parent = nullptr);
    ~WarningWidget() override;

    // An empty text clears the warning and hides the icon.
    void setWarning(const QString& text);
    void setInfo(const QString& text);
    bool hasWarning() const { return warning; }
    QLabel* getTextLabel() const { return textLabel; }
    QLabel* getIconLabel() const { return iconLabel; }
    // A minimum height for n lines of the text font; nothing for n below 1.
    void setNumberOfLines(int n);
    void setTextWordWrap(bool on);
    // The text on one line, plus 8, plus the icon and the spacing and 8 more with a warning.
    QSize sizeHint() const override;

private:
    bool warning = false;
    QLabel* iconLabel = nullptr;
    QLabel* textLabel = nullptr;
};
