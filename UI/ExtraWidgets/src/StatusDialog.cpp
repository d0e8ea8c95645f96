#include <Pellix/StatusDialog.h>

#include <Pellix/IconButton.h>

#include "LibraryConstants.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QTextLayout>
#include <QTimeLine>
#include <QTimer>

#include <algorithm>

namespace Tessary {

namespace {

const int kTitleHeight = 18;
const int kMinimumMessageHeight = 58;
const int kTextWidth = 274;

}  // namespace

StatusDialog::StatusDialog(QWidget* inParent, bool inMovable)
    : QWidget(inParent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint),
      m_movable(inMovable),
      m_infoIcon(Constants::StatusInfoImage()),
      m_okIcon(Constants::StatusOkImage()),
      m_warningIcon(Constants::StatusWarningImage())
{
    QPalette clear = palette();
    clear.setBrush(QPalette::All, QPalette::Window, QColor(0, 0, 0, 0));
    setPalette(clear);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_TranslucentBackground);
    m_closeButton = new IconButton(this);
    const QPixmap normal(Constants::StatusCloseNormalImage());
    const QPixmap over(Constants::StatusCloseOverImage());
    m_closeButton->AddPixmap(normal, QIcon::Normal, QIcon::Off);
    m_closeButton->AddPixmap(over, QIcon::Active, QIcon::Off);
    m_closeButton->AddPixmap(over, QIcon::Selected, QIcon::Off);
    connect(m_closeButton, &QPushButton::clicked, this, &StatusDialog::Close);
    setFocusPolicy(Qt::NoFocus);
}

StatusDialog::~StatusDialog() { StopTimers(); }

void StatusDialog::SetTitle(const QString& inTitle)
{
    m_title = inTitle;
    update();
}

void StatusDialog::AddMessage(const QString& inText, Level inLevel, unsigned int inCount)
{
    const int height = std::max(kMinimumMessageHeight, GetTextHeight(inText));
    m_messages.push_back({inText, inLevel, inCount, height});
    m_totalHeight += height;
    setFixedSize(sizeHint());
    updateGeometry();
    update();
}

QSize StatusDialog::sizeHint() const { return {kWidth, m_totalHeight + 28}; }

int StatusDialog::GetTextHeight(const QString& inText) const
{
    QFont font = this->font();
    font.setPixelSize(11);
    QTextLayout layout(inText, font);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(kTextWidth);
        ++lines;
    }
    layout.endLayout();
    return lines * QFontMetrics(font).lineSpacing() + 6;
}

void StatusDialog::Reveal()
{
    m_showTime = -1;
    StopTimers();
    Show();
}

void StatusDialog::RevealAnimated()
{
    m_showTime = -1;
    StopTimers();
    ShowAnimated();
}

void StatusDialog::RevealAnimatedForSpecifiedTime(int inShowTimeInMs)
{
    m_showTime = inShowTimeInMs;
    StopTimers();
    ShowAnimated();
    CloseDelayed(inShowTimeInMs);
}

void StatusDialog::Close()
{
    StopTimers();
    close();
}

void StatusDialog::CloseAnimated()
{
    StopTimers();
    m_fade = new QTimeLine(kFadeOutTime);
    m_fade->setEasingCurve(QEasingCurve::Linear);
    m_fade->setFrameRange(m_opacity, 0);
    connect(m_fade, &QTimeLine::frameChanged, this, &StatusDialog::SetOpacity);
    connect(m_fade, &QTimeLine::finished, this, [this] { close(); });
    m_fade->start();
}

void StatusDialog::SetOpacity(int inLevel)
{
    m_opacity = inLevel;
    m_closeButton->SetOpacity(inLevel / 100.0);
    if (inLevel != 0)
        update();
    else
        hide();
}

void StatusDialog::Show()
{
    m_opacity = 100;
    m_closeButton->SetOpacity(1.0);
    update();
    show();
}

void StatusDialog::StopTimers()
{
    // Deleted later: a time line or timer may be the one whose signal runs this.
    if (m_fade) {
        m_fade->stop();
        m_fade->deleteLater();
        m_fade = nullptr;
    }
    if (m_closeTimer) {
        m_closeTimer->stop();
        m_closeTimer->deleteLater();
        m_closeTimer = nullptr;
    }
}

void StatusDialog::ShowAnimated()
{
    SetOpacity(0);
    show();
    m_fade = new QTimeLine(kFadeInTime);
    m_fade->setEasingCurve(QEasingCurve::Linear);
    m_fade->setFrameRange(0, 100);
    connect(m_fade, &QTimeLine::frameChanged, this, &StatusDialog::SetOpacity);
    m_fade->start();
}

void StatusDialog::CloseDelayed(int inMs)
{
    if (m_closeTimer) m_closeTimer->deleteLater();
    m_closeTimer = new QTimer;
    m_closeTimer->setInterval(inMs);
    connect(m_closeTimer, &QTimer::timeout, this, &StatusDialog::CloseAnimated);
    m_closeTimer->start();
}

void StatusDialog::enterEvent(QEvent* inEvent)
{
    QWidget::enterEvent(inEvent);
    StopTimers();
    Show();
}

void StatusDialog::leaveEvent(QEvent* inEvent)
{
    QWidget::leaveEvent(inEvent);
    if (m_showTime < 0) return;
    StopTimers();
    CloseDelayed(m_showTime);
}

void StatusDialog::mousePressEvent(QMouseEvent* inEvent)
{
    if (!m_movable || inEvent->button() != Qt::LeftButton) return;
    const QPoint offset = inEvent->globalPos() - frameGeometry().topLeft();
    m_dragX = offset.x();
    m_dragY = offset.y();
    inEvent->accept();
}

void StatusDialog::mouseMoveEvent(QMouseEvent* inEvent)
{
    if (!m_movable || !(inEvent->buttons() & Qt::LeftButton)) return;
    move(inEvent->globalPos() - QPoint(m_dragX, m_dragY));
    inEvent->accept();
}

void StatusDialog::resizeEvent(QResizeEvent*)
{
    m_closeButton->move(width() - m_closeButton->sizeHint().width() - 3, 3);
}

void StatusDialog::showEvent(QShowEvent*) { emit VisibilityChanged(true); }

void StatusDialog::hideEvent(QHideEvent*) { emit VisibilityChanged(false); }

void StatusDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity / 100.0);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Constants::StatusBackground());
    painter.drawRoundedRect(rect(), 10, 10);

    painter.setPen(Constants::StatusFrame());
    painter.drawText(QRect(0, 0, width(), kTitleHeight), Qt::AlignCenter, m_title);

    auto separator = [&](int y) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Constants::StatusButton(), 1));
        painter.drawLine(0, y, width(), y);
        painter.setRenderHint(QPainter::Antialiasing, true);
    };
    separator(kTitleHeight);

    int y = 0;
    for (const Message& message : m_messages) {
        painter.setPen(Constants::StatusText());
        painter.drawText(QRect(66, y + 21, width() - 76, message.height - 6),
                         Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, message.text);
        const QPixmap* icon = message.level == Info      ? &m_infoIcon
                              : message.level == Ok      ? &m_okIcon
                              : message.level == Warning ? &m_warningIcon
                                                         : nullptr;
        if (icon) painter.drawPixmap(20, y + 32, *icon);
        if (message.count > 0) {
            const QRect badge(41, y + 50, 15, 15);
            painter.setPen(Constants::StatusError());
            painter.setBrush(Constants::StatusError());
            painter.drawEllipse(badge);
            painter.setPen(Constants::StatusText());
            painter.drawText(badge, Qt::AlignCenter,
                             message.count >= 100 ? QStringLiteral("+") : QString::number(message.count));
        }
        separator(y + message.height + kTitleHeight);
        y += message.height;
    }
}

}  // namespace Tessary
