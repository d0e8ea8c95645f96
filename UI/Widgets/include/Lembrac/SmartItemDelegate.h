// Item delegates that react to the mouse in their cells: SmartItemDelegate receives the mouse
// events of the cell under the mouse from the list view; SelectorItemDelegate offers a "SELECT"
// link and a remove button on the right; DropDownItemDelegate a drop-down arrow on the left.
#pragma once

#include <Lembrac/ColumnItemDelegate.h>
#include <Lembrac/Lembrac_export.h>

#include <QPixmap>

#include <boost/signals2/signal.hpp>

#include <memory>

class QAction;
class QMouseEvent;
class ScopedConnection;

class LEMBRAC_EXPORT SmartItemDelegate : public ColumnItemDelegate {
public:
    explicit SmartItemDelegate(QAbstractItemView* view);
    ~SmartItemDelegate() override;

    // The view calls these for the cell under the mouse; the base does nothing.
    virtual void mouseMoveEvent(const QModelIndex& index, QMouseEvent* event);
    virtual void mouseReleaseEvent(const QModelIndex& index, QMouseEvent* event);
    virtual void mousePressEvent(const QModelIndex& index, QMouseEvent* event);
    virtual void mouseDoubleClickEvent(const QModelIndex& index, QMouseEvent* event);
    virtual void leaveEvent(const QModelIndex& index, QEvent* event);
};

class LEMBRAC_EXPORT SelectorItemDelegate : public SmartItemDelegate {
public:
    // A request to choose a value for the index.
    boost::signals2::signal<void(const QModelIndex&)> selectSignal;
    // A request to clear the index's value.
    boost::signals2::signal<void(const QModelIndex&)> clearSignal;

    explicit SelectorItemDelegate(QAbstractItemView* view);
    ~SelectorItemDelegate() override;

    // The text of the context menu's entry.
    void setSelectActionText(const QString& text);

    void mouseMoveEvent(const QModelIndex& index, QMouseEvent* event) override;
    void mouseReleaseEvent(const QModelIndex& index, QMouseEvent* event) override;
    void mouseDoubleClickEvent(const QModelIndex& index, QMouseEvent* event) override;
    void leaveEvent(const QModelIndex& index, QEvent* event) override;

protected:
    int getRightSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintRightSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QRect& rect) const override;
    // True when the view is enabled and the item is.
    virtual bool allowSelect(const QModelIndex& index) const;
    // Whether the item has a value that can be cleared.
    virtual bool allowClear(const QModelIndex& index) const = 0;

private:
    bool overSelectLink(const QModelIndex& index, const QPoint& point) const;
    bool overClearButton(const QModelIndex& index, const QPoint& point) const;
    void onSelectActionTriggered(const QModelIndex& index);

    int selectLinkWidth;
    int removeButtonWidth;
    QPixmap hoverRemoveImage;
    QAction* selectAction;
    std::shared_ptr<ScopedConnection> menuConnection;
};

class LEMBRAC_EXPORT DropDownItemDelegate : public SmartItemDelegate {
public:
    // The index and the global position of its cell's bottom-left corner.
    boost::signals2::signal<void(const QModelIndex&, const QPoint&)> dropDownSignal;

    explicit DropDownItemDelegate(QAbstractItemView* view);
    ~DropDownItemDelegate() override;

    void mouseMoveEvent(const QModelIndex& index, QMouseEvent* event) override;
    void mousePressEvent(const QModelIndex& index, QMouseEvent* event) override;
    void leaveEvent(const QModelIndex& index, QEvent* event) override;

protected:
    int getLeftSectionWidth(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paintLeftSection(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const QRect& rect) const override;
    virtual bool allowSelect(const QModelIndex& index) const;

private:
    bool overDropDown(const QModelIndex& index, const QPoint& point) const;
};
