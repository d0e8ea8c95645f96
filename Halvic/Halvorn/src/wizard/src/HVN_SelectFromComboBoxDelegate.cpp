#include <HalvornWizard/HVN_SelectFromComboBoxDelegate.h>

#include <HalvornCore/HVN_Localization.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>

namespace Halvic {

HVN_SelectFromComboBoxDelegate::HVN_SelectFromComboBoxDelegate(QObject* parent) : QItemDelegate(parent) {}

void HVN_SelectFromComboBoxDelegate::setChoices(const QStringList& choices) { names = choices; }

QWidget* HVN_SelectFromComboBoxDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                      const QModelIndex& index) const
{
    auto* box = new QComboBox(parent);
    box->addItem(QString::fromStdString(translateKey("hvn.copy_Linearization_select")));
    box->addItems(names);
    box->setEditable(true);
    box->lineEdit()->setReadOnly(true);
    box->lineEdit()->setAlignment(Qt::AlignLeft);
    box->setProperty("row", index.row());
    return box;
}

void HVN_SelectFromComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    // The model gives no edit value: the editor opens on the placeholder.
    const int item = index.model()->data(index, Qt::EditRole).toInt();
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &HVN_SelectFromComboBoxDelegate::onCurrentIndexChanged, Qt::UniqueConnection);
    box->setCurrentIndex(item);
}

void HVN_SelectFromComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                  const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QComboBox*>(editor))
        model->setData(index, box->currentIndex(), Qt::EditRole);
}

void HVN_SelectFromComboBoxDelegate::onCurrentIndexChanged(int)
{
    auto* box = qobject_cast<QComboBox*>(sender());
    auto* view = qobject_cast<QAbstractItemView*>(parent());
    if (!box || !view || !view->model())
        return;
    QAbstractItemModel* model = view->model();
    const QModelIndex index = model->index(box->property("row").toInt(), 3);
    setModelData(box, model, index);
    emit commitData(box);
    // Redraws the view with the new origin.
    view->setEnabled(false);
    view->setEnabled(true);
}

}  // namespace Halvic
