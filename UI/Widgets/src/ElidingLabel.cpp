// Plain label painting when the text fits, else the elided text from the top-left.
#include "Lembrac/ElidingLabel.h"

#include <QPainter>
#include <QTextOption>

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {}

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent, Qt::Alignment alignment) : QLabel(text, parent)
{
    setAlignment(alignment);
}

ElidingLabel::~ElidingLabel() = default;

void ElidingLabel::setTextElideMode(Qt::TextElideMode mode)
{
    textElideMode = mode;
    update();
}

void ElidingLabel::setTextElideFlags(int flags)
{
    textElideFlags = flags;
    update();
}

void ElidingLabel::paintEvent(QPaintEvent* event)
{
    const QFontMetrics metrics(font());
    const QRect contents = contentsRect();
    if (metrics.horizontalAdvance(text()) <= contents.width()) {
        QLabel::paintEvent(event);
        // A tooltip set from outside does not survive a paint in which the text fits.
        setToolTip(QString());
        return;
    }
    const QString elided = metrics.elidedText(text(), textElideMode, contents.width(), textElideFlags);
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(QRectF(contents), elided, QTextOption());
    if (autoTooltip)
        setToolTip(text());
}
