// A read-only rich text that wraps over a number of lines between a minimum and a maximum and
// sets its own height accordingly.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QTextEdit>

namespace Tessary {

class PELLIX_EXPORT MultilineLabel : public QTextEdit {
public:
    explicit MultilineLabel(QWidget* inParent = nullptr);
    ~MultilineLabel() override;

    void SetText(const QString& inText);
    void SetMinimumLineCount(unsigned int inCount);
    void SetMaximumLineCount(unsigned int inCount);

private:
    void UpdateHeight();

    QString m_text;
    unsigned int m_minimumLines = 1;
    unsigned int m_maximumLines = 1;
};

}  // namespace Tessary
