// A label that never grows to fit its text: a text wider than the label is drawn shortened with an
// ellipsis, and the whole text becomes the tooltip.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QLabel>

class LEMBRAC_EXPORT ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    ElidingLabel(const QString& text, QWidget* parent, Qt::Alignment alignment);
    ~ElidingLabel() override;

    void setTextElideMode(Qt::TextElideMode mode);
    Qt::TextElideMode getTextElideMode() const { return textElideMode; }
    // Qt text flags given to the font metrics when eliding.
    void setTextElideFlags(int flags);
    int getTextElideFlags() const { return textElideFlags; }
    // Takes effect at the next paint.
    void setAutoTooltip(bool on) { autoTooltip = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Qt::TextElideMode textElideMode = Qt::ElideRight;
    int textElideFlags = 0;
    bool autoTooltip = true;
};
