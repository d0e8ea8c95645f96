// The dynamic list row and its buttons.
#include "DynamicListItem.h"

#include <Pellix/IconButton.h>
#include <Pellix/Separator.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QSpacerItem>

namespace Tessary {

namespace {

void AddPictures(IconButton* ioButton, const QString& inBase)
{
    ioButton->AddPixmap(QPixmap(inBase + ".png"), QIcon::Normal, QIcon::Off);
    ioButton->AddPixmap(QPixmap(inBase + "_Over.png"), QIcon::Active, QIcon::Off);
    ioButton->AddPixmap(QPixmap(inBase + "_Pressed.png"), QIcon::Selected, QIcon::Off);
}

}  // namespace

DynamicListItem::DynamicListItem(QWidget* inParent)
    : QWidget(inParent),
      m_addButton(new IconButton(this)),
      m_removeButton(new IconButton(this)),
      m_separator(new Separator(this, Qt::Horizontal)),
      m_grid(new QGridLayout(this))
{
    setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    AddPictures(m_addButton, ":/Tessary/AddItem");
    AddPictures(m_removeButton, ":/Tessary/RemoveItem");

    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setVerticalSpacing(0);
    m_grid->setColumnStretch(1, 100);
    m_grid->setRowStretch(0, 100);
    m_grid->addItem(new QSpacerItem(5, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(5, 5, 5, 5);
    buttons->setSpacing(5);
    buttons->addWidget(m_removeButton);
    buttons->addWidget(m_addButton);
    m_grid->addLayout(buttons, 0, 2);
    m_grid->addWidget(m_separator, 1, 0, 1, 3);

    connect(m_addButton, &QPushButton::clicked, this, &DynamicListItem::AddButtonClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &DynamicListItem::RemoveButtonClicked);
}

DynamicListItem::~DynamicListItem() = default;

QWidget* DynamicListItem::GetContent() const { return m_content; }

void DynamicListItem::SetContent(QWidget* inContent)
{
    if (inContent == m_content)
        return;
    if (m_content) {
        m_grid->removeWidget(m_content);
        m_content->deleteLater();
    }
    m_content = inContent;
    if (m_content)
        m_grid->addWidget(m_content, 0, 1);
}

IconButton* DynamicListItem::GetAddButton() const { return m_addButton; }

IconButton* DynamicListItem::GetRemoveButton() const { return m_removeButton; }

void DynamicListItem::SetLastRow(bool inLast)
{
    if (inLast == m_lastRow)
        return;
    m_lastRow = inLast;
    m_separator->setVisible(!inLast);
}

bool DynamicListItem::IsLastRow() const { return m_lastRow; }

void DynamicListItem::AddButtonClicked() { emit AddItem(this); }

void DynamicListItem::RemoveButtonClicked() { emit RemoveItem(this); }

}  // namespace Tessary
