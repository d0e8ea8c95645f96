// The splitter and its grip handle.
#include "Pellix/Splitter.h"

#include <QPainter>
#include <QPixmap>

namespace Tessary {

namespace {

class SplitterHandle : public QSplitterHandle {
public:
    SplitterHandle(Qt::Orientation inOrientation, QSplitter* inParent)
        : QSplitterHandle(inOrientation, inParent), m_grip(QStringLiteral(":/Tessary/SplitterHandle.png"))
    {
    }

protected:
    void paintEvent(QPaintEvent* inEvent) override
    {
        QSplitterHandle::paintEvent(inEvent);
        QPainter painter(this);
        painter.drawPixmap((width() - m_grip.width()) / 2, (height() - m_grip.height()) / 2, m_grip);
    }

private:
    QPixmap m_grip;
};

}  // namespace

Splitter::Splitter(Qt::Orientation inOrientation, QWidget* inParent) : QSplitter(inOrientation, inParent) {}

Splitter::~Splitter() = default;

QSplitterHandle* Splitter::createHandle() { return new SplitterHandle(orientation(), this); }

}  // namespace Tessary
