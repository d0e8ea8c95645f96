#include <Pellix/BottomBar.h>

#include "LibraryConstants.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

#include <algorithm>

namespace Tessary {

BottomBar::BottomBar(QWidget* inParent) : QWidget(inParent)
{
    setObjectName(Constants::BottomBarObjectName());
    setContentsMargins(0, 0, 0, 0);
    setFixedHeight(kFixedHeight);
    setProperty("topborder", true);
    setProperty("bottomborder", false);
    setProperty("leftborder", false);
    setProperty("rightborder", false);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

BottomBar::~BottomBar() = default;

QPushButton* BottomBar::AddButton(const QIcon& inIcon, const QString& inToolTip)
{
    if (inIcon.isNull()) return nullptr;
    const QList<QSize> sizes = inIcon.availableSizes(QIcon::Normal, QIcon::Off);
    // An icon that lists no size (a drawn icon engine) gets a square button.
    const QSize iconSize = sizes.isEmpty() ? QSize(kFixedHeight, kFixedHeight) : sizes.first();
    auto* button = new QPushButton(inIcon, QString(), this);
    button->setFlat(true);
    button->setIconSize(iconSize);
    button->setFixedHeight(kFixedHeight);
    button->setFixedWidth(std::max(iconSize.width(), kFixedHeight));
    button->setFocusPolicy(Qt::ClickFocus);
    if (!inToolTip.isEmpty()) button->setToolTip(inToolTip);
    m_layout->addWidget(button);
    return button;
}

QPushButton* BottomBar::AddButton(const QPixmap& inPixmap, const QString& inToolTip)
{
    return AddButton(QIcon(inPixmap), inToolTip);
}

QPushButton* BottomBar::AddPlusButton(const QString& inToolTip)
{
    return AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_plus.png")), inToolTip);
}

QPushButton* BottomBar::AddMinusButton(const QString& inToolTip)
{
    return AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_minus.png")), inToolTip);
}

QPushButton* BottomBar::AddNewButton(const QString& inToolTip)
{
    return AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_new.png")), inToolTip);
}

QPushButton* BottomBar::AddDeleteButton(const QString& inToolTip)
{
    return AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_delete.png")), inToolTip);
}

QPushButton* BottomBar::AddActionsButton(const QString& inToolTip)
{
    QPushButton* button = AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_actions.png")), inToolTip);
    if (button) button->setFixedSize(33, kFixedHeight);
    return button;
}

QPushButton* BottomBar::AddHamburgerButton(const QString& inToolTip)
{
    return AddButton(QPixmap(QStringLiteral(":/Tessary/BottomBar_hamburger.png")), inToolTip);
}

QLabel* BottomBar::AddInfoLabel(const QString& inText, Qt::AlignmentFlag inAlignment)
{
    auto* label = new QLabel(this);
    label->setAlignment(inAlignment | Qt::AlignVCenter);
    label->setText(inText);
    label->setMinimumWidth(label->sizeHint().width());
    label->setIndent(5);
    m_layout->addWidget(label, 1);
    return label;
}

void BottomBar::AddSeparator()
{
    auto* separator = new QWidget(this);
    separator->setObjectName(Constants::SeparatorObjectName());
    separator->setFixedHeight(kFixedHeight);
    separator->setFixedWidth(1);
    m_layout->addWidget(separator);
}

void BottomBar::AddWidget(QWidget* inWidget, int inStretch, Qt::AlignmentFlag inAlignment)
{
    m_layout->addWidget(inWidget, inStretch, inAlignment);
}

void BottomBar::AddSpacing(int inPixels) { m_layout->addSpacing(inPixels); }

void BottomBar::AddStretch() { m_layout->addStretch(0); }

}  // namespace Tessary
