// A light self-drawn text label: a prototype text fixes its width and elides longer texts, and
// the whole text becomes the tool tip whenever it does not fit.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QWidget>

namespace Tessary {

class PELLIX_EXPORT Label : public QWidget {
public:
    explicit Label(QWidget* inParent = nullptr);
    explicit Label(const QString& inText, QWidget* inParent = nullptr);
    ~Label() override;

    void SetText(const QString& inText);
    QString GetText() const { return m_text; }
    void Clear();
    void SetPrototypeText(const QString& inText);
    void SetTextElideMode(Qt::TextElideMode inMode);
    void SetTextAlignment(Qt::Alignment inAlignment);
    void SetMultiLine(bool inMultiLine);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* inEvent) override;
    void resizeEvent(QResizeEvent* inEvent) override;

private:
    int DrawingFlags() const;
    void UpdateTooltip();

    bool m_multiLine = false;
    QString m_text;
    QString m_prototypeText;
    Qt::TextElideMode m_elideMode = Qt::ElideRight;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

}  // namespace Tessary
