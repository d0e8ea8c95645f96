#include <HalvornWizard/HVN_SelectLPIComboBoxDelegate.h>

#include <HalvornCore/HVN_ApplicationContext.h>
#include <HalvornCore/HVN_Halvic.h>

#include <Bellimont/FieldNames.h>

#include <QComboBox>
#include <QLineEdit>

namespace Halvic {

namespace {

const char* const kLpiSuffix = " lpi";

}  // namespace

HVN_SelectLPIComboBoxDelegate::HVN_SelectLPIComboBoxDelegate(QObject* parent) : QItemDelegate(parent)
{
    if (const std::shared_ptr<HVN_Halvic>& database = HVN_ApplicationContext::getPrintingConditionDatabase())
        for (const QString& value : database->getKeyValues(kKeyName_ScreenRuling))
            rulings.push_back(value.toStdString());
}

QWidget* HVN_SelectLPIComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                     const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    for (const std::string& ruling : rulings)
        combo->addItem(QString::fromStdString(ruling) + kLpiSuffix);
    combo->setEditable(true);
    combo->lineEdit()->setReadOnly(true);
    combo->lineEdit()->setAlignment(Qt::AlignRight);
    for (int i = 0; i < combo->count(); ++i)
        combo->setItemData(i, static_cast<int>(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    return combo;
}

void HVN_SelectLPIComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QString text = index.model()->data(index, Qt::EditRole).toString() + kLpiSuffix;
    combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void HVN_SelectLPIComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                 const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const int current = combo->currentIndex();
    if (current < 0 || current >= static_cast<int>(rulings.size()))
        return;
    model->setData(index, QString::fromStdString(rulings[static_cast<std::size_t>(current)]), Qt::EditRole);
}

}  // namespace Halvic
