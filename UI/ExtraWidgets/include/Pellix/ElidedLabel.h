// A one-line label that shows as much of its full text as fits its width, with the full text
// as tool tip whenever it had to be cut.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QLabel>

namespace Tessary {

class PELLIX_EXPORT ElidedLabel : public QLabel {
public:
    explicit ElidedLabel(QWidget* inParent = nullptr);
    ~ElidedLabel() override;

    QString GetText() const { return m_fullText; }
    QString GetElidedText() const { return text(); }
    void SetText(const QString& inText);
    Qt::TextElideMode GetElideMode() const { return m_elideMode; }
    void SetElideMode(Qt::TextElideMode inMode);

protected:
    void resizeEvent(QResizeEvent* inEvent) override;
    void showEvent(QShowEvent* inEvent) override;

private:
    void UpdateText();

    QString m_fullText;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
};

}  // namespace Tessary
