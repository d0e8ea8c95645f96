// Edits a numeric cell with a floating-point spin box, made by the application's factory or the
// library's DoubleSpinBox. Either the editor covers the cell and the painted value leaves room for
// the arrows, or the editor takes its minimum width at the side the text is aligned to.
#pragma once

#include <Lembrac/Lembrac_export.h>
#include <Lembrac/SmartItemDelegate.h>

#include <boost/function.hpp>

class QDoubleSpinBox;

class LEMBRAC_EXPORT DoubleSpinBoxItemDelegate : public SmartItemDelegate {
public:
    using EditorFactory = boost::function<QDoubleSpinBox*(QWidget* parent, const QModelIndex& index)>;

    DoubleSpinBoxItemDelegate(QAbstractItemView* view, EditorFactory factory, bool arrowAdjustment);
    ~DoubleSpinBoxItemDelegate() override;

    // The width kept free for the spin arrows.
    static int getArrowAdjustmentSize() { return 18; }
    // With it set every change of the spin box reaches the model at once.
    void setCommitOnValueChanged(bool commit) { commitOnValueChanged = commit; }
    bool getCommitOnValueChanged() const { return commitOnValueChanged; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

protected:
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void onValueChanged(QDoubleSpinBox* editor);

    EditorFactory factory;
    bool commitOnValueChanged = false;
    bool arrowAdjustment;
};
