// The field lock: its button, layout and bracket.
#include "Pellix/FieldLock.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPolygon>
#include <QPushButton>

namespace Tessary {

namespace {

const int kBracketSpace = 11;

}  // namespace

FieldLock::FieldLock(int inVerticalOffset, QWidget* inParent)
    : QWidget(inParent, Qt::WindowFlags()), m_verticalOffset(inVerticalOffset), m_button(nullptr)
{
    QIcon icon;
    icon.addFile(":/Tessary/LockOpen_Normal.png", QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(":/Tessary/Lock_Normal.png", QSize(), QIcon::Normal, QIcon::On);
    icon.addFile(":/Tessary/LockOpen_Disabled.png", QSize(), QIcon::Disabled, QIcon::Off);
    icon.addFile(":/Tessary/Lock_Disabled.png", QSize(), QIcon::Disabled, QIcon::On);
    const QList<QSize> sizes = icon.availableSizes(QIcon::Normal, QIcon::Off);
    const QSize iconSize = sizes.isEmpty() ? QSize(0, 0) : sizes.first();

    m_button = new QPushButton(this);
    m_button->setCheckable(true);
    m_button->setFlat(true);
    m_button->setIcon(icon);
    m_button->setIconSize(iconSize);
    m_button->setFixedSize(iconSize);
    m_button->setStyleSheet("background-color: rgba( 0, 0, 0, 0 )");

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(kBracketSpace);
    layout->addWidget(m_button, 0, Qt::AlignVCenter);
    setFixedWidth(iconSize.width() + kBracketSpace);

    m_button->setChecked(false);
    connect(m_button, &QPushButton::toggled, this, [this] { update(); });
    connect(m_button, &QPushButton::clicked, this, &FieldLock::Locked);
}

FieldLock::~FieldLock() = default;

bool FieldLock::IsLocked() const { return m_button->isChecked(); }

void FieldLock::SetLocked(bool inLocked)
{
    // Programmatic changes are not the user's click: clicked is not emitted by setChecked.
    m_button->setChecked(inLocked);
    update();
}

void FieldLock::SetVerticalOffset(int inOffset)
{
    m_verticalOffset = inOffset;
    update();
}

void FieldLock::changeEvent(QEvent* inEvent)
{
    if (inEvent->type() == QEvent::EnabledChange)
        update();
    QWidget::changeEvent(inEvent);
}

void FieldLock::paintEvent(QPaintEvent* inEvent)
{
    QColor colour = palette().color(QPalette::WindowText);
    if (isEnabled() && !IsLocked())
        colour = palette().color(QPalette::Dark);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int o = m_verticalOffset;
    const int h = height();
    const QPolygon bracket({QPoint(0, o), QPoint(5, o), QPoint(5, h - o), QPoint(0, h - o)});
    painter.drawPolyline(bracket);
    painter.end();
    QWidget::paintEvent(inEvent);
}

}  // namespace Tessary
