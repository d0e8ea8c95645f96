// Paints one cell of the icon grid: an optional base tile with drop shadow and selection mark,
// the item's picture inside it and an optional one-line label below. Every size follows one
// reference width, so cells grow with the zoom or with a fixed number of columns per row. It
// decides which points hit the item or start label editing, and runs label editing with the
// application's validation and edit functions.
#pragma once

#include <Lembrac/ItemViewTypes.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/StyledItemDelegate.h>

#include <QModelIndex>

#include <boost/function.hpp>
#include <boost/signals2/signal.hpp>

#include <set>

class IconListQtModel;
class IconListView;

class LEMBRAC_EXPORT IconItemDelegate : public StyledItemDelegate {
public:
    using ValidateCallBack = boost::function<Widgets::ValidateCallBackResult(const QModelIndex&, const QVariant&)>;
    using EditCallBack = boost::function<bool(const QModelIndex&, const QVariant&)>;

    // A label edit ended without writing a value (emitted by the icon list view).
    boost::signals2::signal<void(const QModelIndex&)> editCancelledSignal;

    explicit IconItemDelegate(QAbstractItemView* view);
    ~IconItemDelegate() override;

    // The icon list view passes the width of one row of cells.
    void setFixedNumberOfColumnsPerRow(int viewWidth, int columns);
    int getFixedNumberOfColumnsPerRow() const { return fixedColumns; }
    int getViewWidth() const { return viewWidth; }

    virtual bool hitTest(const QRect& cell, const QPoint& point, const QModelIndex& index) const;
    virtual bool editHitTest(const QRect& cell, const QPoint& point, const QModelIndex& index) const;
    virtual QRect getIconBoundingRect(const QRect& cell, const QModelIndex& index) const;
    // Null without labels or for an empty label.
    virtual QRect getLabelBoundingRect(const QRect& cell, const QModelIndex& index) const;

    void setValidateCallBack(ValidateCallBack function) { validateCallBack = std::move(function); }
    ValidateCallBack getValidateCallBack() const { return validateCallBack; }
    void setEditCallBack(EditCallBack function) { editCallBack = std::move(function); }
    EditCallBack getEditCallBack() const { return editCallBack; }
    QModelIndex getEditingIndex() const { return editingIndex; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    void setPaintBase(bool on) { paintBase = on; }
    bool getPaintBase() const { return paintBase; }
    void setPaintLabel(bool on) { paintLabel = on; }
    bool getPaintLabel() const { return paintLabel; }
    // The view width divided by the columns when both are set, else -1.
    int getFixedWidth() const;

protected:
    // The zoom value of an icon list view with a zoom model, else 1.
    double getScale() const;
    // By default the standard cell painted into the contents rectangle.
    virtual void paintContents(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                               const QRect& contents) const;
    // By default a square of the width, 20 by 20 for a negative width.
    virtual QSize sizeHintContents(const QModelIndex& index, int width) const;
    virtual QColor getBaseColor(const QModelIndex& index) const;
    virtual QString getLabel(const QModelIndex& index) const;
    // The label editor.
    virtual QWidget* doCreateEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const;
    // Repaints every item of the models that use this delegate.
    void forceUpdateParentModels();
    void getFrameSize(const QRect& cell, const QModelIndex& index, int& left, int& top, int& right,
                      int& bottom) const;
    void setEditingIndex(const QModelIndex& index) const { editingIndex = index; }

private:
    friend class IconListView;
    friend class IconIndexWidgetDelegate;
    void addedToParentModel(IconListQtModel* model) { parentModels.insert(model); }
    void removedFromParentModel(IconListQtModel* model) { parentModels.erase(model); }
    // Margin and corner radius from the reference width.
    void getMarginAndCorner(const QModelIndex& index, int& margin, int& corner) const;
    QRect labelRect(const QRect& cell, const QModelIndex& index) const;

    bool paintBase = true;
    bool paintLabel = true;
    int viewWidth = -1;
    int fixedColumns = -1;
    ValidateCallBack validateCallBack;
    EditCallBack editCallBack;
    mutable QModelIndex editingIndex;
    std::set<IconListQtModel*> parentModels;
};
