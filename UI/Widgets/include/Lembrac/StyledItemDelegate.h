// The common base of the library's item delegates: hides the focus frame, decides how an open
// editor reacts to Tab and to losing the focus, repaints its column on a timer for animated cells,
// and offers its subclasses painting helpers (the standard cell in another rectangle, a cell
// without its text, the background brush and text colour the view would use).
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QStyledItemDelegate>

#include <memory>

class ItemQtModelBase;
class QAbstractItemView;
class QTimer;
class ScopedConnection;

class LEMBRAC_EXPORT StyledItemDelegate : public QStyledItemDelegate {
public:
    // The view becomes the delegate's Qt parent.
    explicit StyledItemDelegate(QAbstractItemView* view);
    ~StyledItemDelegate() override;

    QAbstractItemView* getItemView() const { return itemView; }
    void setHideFocusRectangle(bool hide) { hideFocusRectangle = hide; }
    bool getHideFocusRectangle() const { return hideFocusRectangle; }
    void setCommitOnFocusOut(bool commit) { commitOnFocusOut = commit; }
    bool getCommitOnFocusOut() const { return commitOnFocusOut; }
    void setTabToEditAdjacentItem(bool tabToEdit) { tabToEditAdjacentItem = tabToEdit; }
    bool getTabToEditAdjacentItem() const { return tabToEditAdjacentItem; }
    // Repaints the delegate's column every interval milliseconds after doAnimate while on.
    void setAnimate(bool animate, int interval);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A RevertingLineEdit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

protected:
    // Paints as paint does, into the given rectangle.
    void paintInRect(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                     const QRect& rect) const;
    // Paints the cell without its display text.
    void paintBackground(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
    virtual void doAnimate();
    // Repaints the visible part of one column.
    void forceUpdateItemViewColumn(int column);
    bool eventFilter(QObject* object, QEvent* event) override;
    QBrush getBackgroundBrush(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    QColor getTextColor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // Painting switches of the framework's models; nothing for a null model.
    void setReturnEmptyDisplayData(const ItemQtModelBase* model, bool value) const;
    void setReturnEmptyDecorationData(const ItemQtModelBase* model, bool value) const;

private:
    void onAnimate();

    QAbstractItemView* itemView;
    bool hideFocusRectangle = true;
    bool commitOnFocusOut = true;
    bool tabToEditAdjacentItem = false;
    QTimer* animationTimer = nullptr;
    std::shared_ptr<ScopedConnection> animationConnection;
};

// Adds cell lines on the sides the model asks for (cell decoration flags and line colour roles).
class LEMBRAC_EXPORT BaseItemDelegate : public StyledItemDelegate {
public:
    explicit BaseItemDelegate(QAbstractItemView* view);
    ~BaseItemDelegate() override;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // One pixel more for a top line and one for a bottom line.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void paintLines(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
};
