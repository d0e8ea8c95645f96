// The spin-box item delegate: painting beside the arrows, the editor, its data and its place.
#include <Lembrac/DoubleSpinBoxItemDelegate.h>
#include <Lembrac/InputWidgets.h>
#include <Lembrac/SignalForwarder.h>

#include <QAbstractItemModel>
#include <QDoubleSpinBox>
#include <QLocale>
#include <QPointer>

DoubleSpinBoxItemDelegate::DoubleSpinBoxItemDelegate(QAbstractItemView* view, EditorFactory factory,
                                                     bool arrowAdjustment)
    : SmartItemDelegate(view), factory(std::move(factory)), arrowAdjustment(arrowAdjustment)
{
    setCommitOnFocusOut(true);
}

DoubleSpinBoxItemDelegate::~DoubleSpinBoxItemDelegate() = default;

void DoubleSpinBoxItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    paintInRect(painter, option, index,
                option.rect.adjusted(0, 0, arrowAdjustment ? -getArrowAdjustmentSize() : 0, 0));
    paintLines(painter, option, index);
}

QWidget* DoubleSpinBoxItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                 const QModelIndex& index) const
{
    QDoubleSpinBox* editor = factory.empty() ? nullptr : factory(parent, index);
    // A factory that gives no spin box leaves the cell to the library's own.
    if (!editor)
        editor = new DoubleSpinBox(parent);
    editor->setAutoFillBackground(true);
    if (commitOnValueChanged) {
        auto* self = const_cast<DoubleSpinBoxItemDelegate*>(this);
        // The connection lives as long as the editor.
        sigfwd::connect_to_function<void(double)>(editor, "2valueChanged(double)",
                                                  [self, editor](double) { self->onValueChanged(editor); });
    }
    return editor;
}

void DoubleSpinBoxItemDelegate::onValueChanged(QDoubleSpinBox* editor) { emit commitData(editor); }

void DoubleSpinBoxItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QDoubleSpinBox*>(editor);
    if (!box)
        return;
    // A number is taken as it is; only text is read in the user's locale (text that is no
    // number gives 0).
    const QVariant value = index.data(Qt::EditRole);
    const int type = value.userType();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
        type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong)
        box->setValue(value.toDouble());
    else
        box->setValue(QLocale().toDouble(value.toString()));
}

void DoubleSpinBoxItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                             const QModelIndex& index) const
{
    if (auto* box = qobject_cast<QDoubleSpinBox*>(editor))
        model->setData(index, QVariant(box->value()), Qt::EditRole);
}

void DoubleSpinBoxItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                     const QModelIndex& index) const
{
    if (!qobject_cast<QDoubleSpinBox*>(editor))
        return;
    // The editor's own minimum, kept apart: a narrower cell lowers the widget's limit so that the
    // editor can fit it.
    static const char* const kMinimum = "halvornEditorMinimumWidth";
    if (!editor->property(kMinimum).isValid())
        editor->setProperty(kMinimum, editor->minimumWidth());
    const int minimum = editor->property(kMinimum).toInt();
    QRect rect = option.rect;
    if (!arrowAdjustment && minimum < rect.width()) {
        rect.setWidth(minimum);
        if (index.data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight)
            rect.moveRight(option.rect.right());
    }
    editor->setMinimumWidth(qMin(minimum, rect.width()));
    editor->setGeometry(rect);
}
