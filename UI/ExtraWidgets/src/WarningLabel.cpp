#include <Pellix/WarningLabel.h>

#include <Pellix/WrappedLabel.h>

#include <QHBoxLayout>
#include <QLabel>

namespace Tessary {

WarningLabel::WarningLabel(const QString& inText, QWidget* inParent, bool inWithoutMargins)
    : QWidget(inParent),
      m_warningIcon(QStringLiteral(":/Tessary/WarningIcon.png")),
      m_errorIcon(QStringLiteral(":/Tessary/ErrorIcon.png")),
      m_okIcon(QStringLiteral(":/Tessary/OkIcon.png")),
      m_infoIcon(QStringLiteral(":/Tessary/InfoIcon.png"))
{
    m_icon = new QLabel(this);
    m_icon->setPixmap(m_warningIcon);
    m_icon->setFixedSize(15, 15);
    m_text = new WrappedLabel(inText, this);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("font-size: 11px;"));
    QObject::connect(m_text, &QLabel::linkActivated, this, [this](const QString& inLink) { LinkActivated(inLink); });
    auto* layout = new QHBoxLayout(this);
    if (inWithoutMargins) layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1, Qt::AlignTop);
}

WarningLabel::~WarningLabel() = default;

void WarningLabel::SetText(const QString& inText) { m_text->setText(inText); }

void WarningLabel::SetLevel(Level inLevel)
{
    if (inLevel == m_level) return;
    m_level = inLevel;
    switch (inLevel) {
    case Ok: m_icon->setPixmap(m_okIcon); break;
    case Info: m_icon->setPixmap(m_infoIcon); break;
    case Warning: m_icon->setPixmap(m_warningIcon); break;
    case Error: m_icon->setPixmap(m_errorIcon); break;
    case Disabled:
    case NoIcon: m_icon->setPixmap(QPixmap()); break;
    default: return;
    }
    m_text->setEnabled(inLevel != Disabled);
}

}  // namespace Tessary
