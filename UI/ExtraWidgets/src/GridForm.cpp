// The grid form: placing fields with their decorations and driving them together.
#include "Pellix/GridForm.h"

#include <Pellix/FieldLock.h>
#include <Pellix/SegmentedButton.h>
#include <Pellix/Separator.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSpacerItem>

namespace Tessary {

namespace {

const int kHorizontalSpacing = 10;
const int kVerticalSpacing = 1;
const int kBaseVerticalSpacingNormal = 6;
const int kBaseVerticalSpacingSmall = 4;
const int kDividerHeight = 20;
const int kFieldLockOffset = 10;
const int kUnitSpacing = 6;
const int kIconSpacing = 2;

const char* const kLineEditStyle = "padding-bottom: 2px;";
const char* const kSegmentStyle = "margin-top: -1px; padding-right: 1px;";
const char* const kSegmentedButtonStyle = "margin-left: -1px;";

void ApplyWidth(QWidget* inWidget, int inWidth)
{
    if (inWidth > 0)
        inWidget->setFixedWidth(inWidth);
}

}  // namespace

GridForm::GridForm(QWidget* inParent, Qt::WidgetAttribute inSizeAttribute)
    : QWidget(inParent, Qt::WindowFlags()), m_grid(nullptr)
{
    setAttribute(inSizeAttribute);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(kHorizontalSpacing);
    m_grid->setVerticalSpacing(kVerticalSpacing + BaseVerticalSpacing());
    m_grid->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
}

GridForm::~GridForm()
{
    m_dependents.clear();
    m_dependentSpacers.clear();
}

int GridForm::BaseVerticalSpacing() const
{
    return testAttribute(Qt::WA_MacSmallSize) ? kBaseVerticalSpacingSmall : kBaseVerticalSpacingNormal;
}

void GridForm::SetHorizontalSpacing(int inSpacing) { m_grid->setHorizontalSpacing(inSpacing); }

void GridForm::SetVerticalSpacing(int inSpacing) { m_grid->setVerticalSpacing(inSpacing + BaseVerticalSpacing()); }

QLabel* GridForm::CreateLabel(const QString& inText)
{
    auto* label = new QLabel(inText);
    label->setContentsMargins(0, 0, 0, 0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* GridForm::CreateWidget(const QPixmap& inIcon, const QString& inToolTip)
{
    auto* holder = new QWidget();
    holder->setContentsMargins(0, 0, 0, 0);
    auto* box = new QHBoxLayout(holder);
    box->setContentsMargins(0, 0, 0, 0);
    box->setAlignment(Qt::AlignRight);
    box->setSpacing(kIconSpacing);
    auto* picture = new QLabel();
    picture->setPixmap(inIcon);
    picture->setToolTip(inToolTip);
    picture->setContentsMargins(0, 0, 0, 0);
    picture->setAlignment(Qt::AlignVCenter);
    box->addWidget(picture);
    return holder;
}

void GridForm::AddLineEdit(QLineEdit* inEdit, int inWidth, int inRow, int inColumn, int inRowSpan, int inColumnSpan)
{
    StyleLineEdit(inEdit, inWidth);
    m_grid->addWidget(inEdit, inRow, inColumn, inRowSpan, inColumnSpan);
}

void GridForm::AddLineEdit(const QString& inLabel, QLineEdit* inEdit, int inWidth, int inRow, int inColumn,
                           int inRowSpan, int inColumnSpan)
{
    QLabel* label = CreateLabel(inLabel);
    m_grid->addWidget(label, inRow, inColumn);
    AddLineEdit(inEdit, inWidth, inRow, inColumn + 1, inRowSpan, inColumnSpan);
    SetDependent(inEdit, label);
}

void GridForm::AddLineEdit(const QString& inLabel, QLineEdit* inEdit, const QString& inUnit, int inWidth, int inRow,
                           int inColumn, int, int)
{
    QLabel* label = CreateLabel(inLabel);
    QLabel* unit = CreateLabel(inUnit);
    m_grid->addWidget(label, inRow, inColumn);
    ApplyWidth(inEdit, inWidth);
    auto* box = new QHBoxLayout();
    box->setSpacing(kUnitSpacing);
    box->addWidget(inEdit);
    box->addWidget(unit);
    m_grid->addLayout(box, inRow, inColumn + 1);
    SetDependent(inEdit, label);
    SetDependent(inEdit, unit);
}

void GridForm::AddLineEdit(QLineEdit* inEdit, const QString& inUnit, int inWidth, int inRow, int inColumn, int, int)
{
    ApplyWidth(inEdit, inWidth);
    QLabel* unit = CreateLabel(inUnit);
    auto* box = new QHBoxLayout();
    box->setSpacing(kUnitSpacing);
    box->addWidget(inEdit);
    box->addWidget(unit);
    m_grid->addLayout(box, inRow, inColumn);
    SetDependent(inEdit, unit);
}

void GridForm::AddLineEdit(const QPixmap& inIcon, QLineEdit* inEdit, int inWidth, int inRow, int inColumn,
                           const QString& inToolTip, int inRowSpan, int inColumnSpan)
{
    QWidget* holder = CreateWidget(inIcon, inToolTip);
    m_grid->addWidget(holder, inRow, inColumn);
    inEdit->setToolTip(inToolTip);
    AddLineEdit(inEdit, inWidth, inRow, inColumn + 1, inRowSpan, inColumnSpan);
    SetDependent(inEdit, holder);
}

void GridForm::StyleLineEdit(QLineEdit* inEdit, int inWidth)
{
    ApplyWidth(inEdit, inWidth);
    inEdit->setStyleSheet(kLineEditStyle);
}

QLabel* GridForm::AddFieldLabel(const QString& inText, int inRow, int inColumn, int inRowSpan, int inColumnSpan)
{
    QLabel* label = CreateLabel(inText);
    m_grid->addWidget(label, inRow, inColumn, inRowSpan, inColumnSpan);
    return label;
}

QLabel* GridForm::AddLabel(const QString& inText, int inWidth, int inRow, int inColumn, int inRowSpan,
                           int inColumnSpan)
{
    QLabel* label = CreateLabel(inText);
    ApplyWidth(label, inWidth);
    m_grid->addWidget(label, inRow, inColumn, inRowSpan, inColumnSpan);
    return label;
}

void GridForm::AddComboBox(QComboBox* inBox, int inWidth, int inRow, int inColumn, int inRowSpan, int inColumnSpan)
{
    ApplyWidth(inBox, inWidth);
    m_grid->addWidget(inBox, inRow, inColumn, inRowSpan, inColumnSpan);
}

void GridForm::AddComboBox(const QString& inLabel, QComboBox* inBox, int inWidth, int inRow, int inColumn,
                           int inRowSpan, int inColumnSpan)
{
    QLabel* label = CreateLabel(inLabel);
    m_grid->addWidget(label, inRow, inColumn);
    AddComboBox(inBox, inWidth, inRow, inColumn + 1, inRowSpan, inColumnSpan);
    SetDependent(inBox, label);
}

void GridForm::AddCheckBox(QCheckBox* inBox, int inRow, int inColumn, int inRowSpan, int inColumnSpan)
{
    m_grid->addWidget(inBox, inRow, inColumn, inRowSpan, inColumnSpan);
}

void GridForm::AddSegmentedButton(SegmentedButton* inButton, int inRow, int inColumn, int inRowSpan,
                                  int inColumnSpan, Qt::Alignment inAlignment)
{
    for (QAbstractButton* segment : inButton->findChildren<QAbstractButton*>()) {
        segment->setFixedHeight(21);
        segment->setMinimumWidth(21);
        segment->setStyleSheet(kSegmentStyle);
    }
    if (QLayout* own = inButton->layout()) {
        own->setAlignment(Qt::AlignLeft);
        own->setContentsMargins(0, 0, 0, 0);
        own->setSpacing(0);
    }
    inButton->setFixedHeight(20);
    inButton->setStyleSheet(kSegmentedButtonStyle);
    m_grid->addWidget(inButton, inRow, inColumn, inRowSpan, inColumnSpan, inAlignment);
}

void GridForm::AddSegmentedButton(const QString& inLabel, SegmentedButton* inButton, int inRow, int inColumn,
                                  int inRowSpan, int inColumnSpan, Qt::Alignment inAlignment)
{
    QLabel* label = CreateLabel(inLabel);
    m_grid->addWidget(label, inRow, inColumn, inRowSpan, inColumnSpan, inAlignment);
    AddSegmentedButton(inButton, inRow, inColumn + 1, inRowSpan, inColumnSpan, inAlignment);
    SetDependent(inButton, label);
}

void GridForm::AddWidget(QWidget* inWidget, int inRow, int inColumn, int inRowSpan, int inColumnSpan,
                         Qt::Alignment inAlignment)
{
    m_grid->addWidget(inWidget, inRow, inColumn, inRowSpan, inColumnSpan, inAlignment);
}

void GridForm::AddWidget(const QString& inLabel, QWidget* inWidget, int inRow, int inColumn, int inRowSpan,
                         int inColumnSpan, Qt::Alignment inLabelAlignment, Qt::Alignment inWidgetAlignment)
{
    QLabel* label = CreateLabel(inLabel);
    m_grid->addWidget(label, inRow, inColumn, inLabelAlignment);
    m_grid->addWidget(inWidget, inRow, inColumn + 1, inRowSpan, inColumnSpan, inWidgetAlignment);
    SetDependent(inWidget, label);
}

void GridForm::AddWidget(const QPixmap& inIcon, QWidget* inWidget, int inWidth, int inRow, int inColumn,
                         const QString& inToolTip, int inRowSpan, int inColumnSpan, Qt::Alignment inAlignment)
{
    QWidget* holder = CreateWidget(inIcon, inToolTip);
    m_grid->addWidget(holder, inRow, inColumn);
    ApplyWidth(inWidget, inWidth);
    inWidget->setToolTip(inToolTip);
    m_grid->addWidget(inWidget, inRow, inColumn + 1, inRowSpan, inColumnSpan, inAlignment);
    SetDependent(inWidget, holder);
}

QWidget* GridForm::AddDivider(int inRow, int inColumn, int inColumnSpan)
{
    auto* line = new Separator(this, Qt::Horizontal);
    line->setContentsMargins(0, 0, 0, 0);
    line->setFixedHeight(kDividerHeight);
    line->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    m_grid->addWidget(line, inRow, inColumn, 1, inColumnSpan);
    return line;
}

QWidget* GridForm::AddDivider(const QString& inTitle, int inRow, int inColumn, int inColumnSpan)
{
    auto* title = new QLabel(inTitle);
    auto* line = new Separator(this, Qt::Horizontal);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    auto* box = new QHBoxLayout();
    box->addWidget(title);
    box->addWidget(line);
    m_grid->addLayout(box, inRow, inColumn, 1, inColumnSpan);
    return line;
}

QSpacerItem* GridForm::AddSpacer(int inWidth, int inHeight, int inRow, int inColumn, int inRowSpan, int inColumnSpan)
{
    auto* spacer = new QSpacerItem(inWidth, inHeight, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_grid->addItem(spacer, inRow, inColumn, inRowSpan, inColumnSpan);
    return spacer;
}

FieldLock* GridForm::AddFieldLock(int inRow, int inColumn, int inRowSpan)
{
    if (inRowSpan < 2)
        return nullptr;
    auto* lock = new FieldLock(kFieldLockOffset, this);
    m_grid->addWidget(lock, inRow, inColumn, inRowSpan, 1, Qt::AlignLeft);
    return lock;
}

void GridForm::RemoveField(QWidget* inField)
{
    if (!inField)
        return;
    m_grid->removeWidget(inField);
    const auto found = m_dependents.find(inField);
    if (found == m_dependents.end())
        return;
    for (QWidget* decoration : found->second) {
        m_grid->removeWidget(decoration);
        decoration->deleteLater();
    }
    m_dependents.erase(found);
}

void GridForm::EnableField(QWidget* inField, bool inEnabled)
{
    if (!inField)
        return;
    inField->setEnabled(inEnabled);
    for (QWidget* decoration : m_dependents[inField])
        decoration->setEnabled(inEnabled);
}

void GridForm::SetDependent(QWidget* inField, QWidget* inDependent) { m_dependents[inField].push_back(inDependent); }

void GridForm::SetDependent(QWidget* inField, QSpacerItem* inSpacer)
{
    m_dependentSpacers[inField].push_back(DependentSpacer{inSpacer, inSpacer->sizeHint()});
}

void GridForm::SetFieldVisible(QWidget* inField, bool inVisible)
{
    if (!inField)
        return;
    inField->setVisible(inVisible);
    for (QWidget* decoration : m_dependents[inField])
        decoration->setVisible(inVisible);
    for (const DependentSpacer& dependent : m_dependentSpacers[inField]) {
        const QSize size = inVisible ? dependent.size : QSize(0, 0);
        dependent.spacer->changeSize(size.width(), size.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    m_grid->invalidate();
}

void GridForm::SetComboBoxVisible(QComboBox* inBox, bool inVisible) { SetFieldVisible(inBox, inVisible); }

void GridForm::ShowField(QWidget* inField) { SetFieldVisible(inField, true); }

void GridForm::HideField(QWidget* inField) { SetFieldVisible(inField, false); }

QGridLayout* GridForm::GetGrid() { return m_grid; }

QLayout* GridForm::EmbedInLayout(const QMargins& inMargins)
{
    auto* box = new QHBoxLayout();
    box->setContentsMargins(inMargins);
    box->setSpacing(0);
    box->addWidget(this, 0, Qt::AlignTop | Qt::AlignHCenter);
    return box;
}

void GridForm::RemoveWidget(QWidget* inWidget)
{
    if (inWidget)
        m_grid->removeWidget(inWidget);
}

}  // namespace Tessary
