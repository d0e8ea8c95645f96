// An icon model over named items, a delegate that labels cells with the names and scales with the
// zoom, index widgets that count themselves, and a view exposing its drag picture.
#pragma once

#include "ItemModelFixtures.h"

#include <Lembrac/IconIndexWidget.h>
#include <Lembrac/IconItemDelegate.h>
#include <Lembrac/IconListQtModel.h>
#include <Lembrac/IconListView.h>
#include <Lembrac/IconListWidgetView.h>

#include <QPainter>

#include <memory>
#include <vector>

class NamedIconModel : public IconListQtModel {
public:
    bool editable = true;
    void addNames(const std::vector<QString>& names)
    {
        for (const QString& name : names)
            addItem(makeItem(name));
    }
    QString nameAt(int row) const
    {
        const auto item = std::dynamic_pointer_cast<NamedItem>(getItemAt(row));
        return item ? item->name : QString();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::EditRole && index.isValid())
            return nameAt(index.row());
        return IconListQtModel::data(index, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return IconListQtModel::flags(index);
        Qt::ItemFlags flags = IconListQtModel::flags(index) | Qt::ItemIsDragEnabled;
        return editable ? flags | Qt::ItemIsEditable : flags;
    }
};

inline QString nameOf(const QModelIndex& index)
{
    const auto item = std::dynamic_pointer_cast<NamedItem>(Widgets::getItemModel(index));
    return item ? item->name : QString();
}

// Labels cells with the item's name; the picture is a square of one colour that grows with the
// zoom when asked to.
class NameIconDelegate : public IconItemDelegate {
public:
    explicit NameIconDelegate(QAbstractItemView* view) : IconItemDelegate(view) {}
    bool followZoom = false;
    int contentsWidth = 40;
    using IconItemDelegate::forceUpdateParentModels;
    using IconItemDelegate::getFrameSize;
    using IconItemDelegate::setEditingIndex;

protected:
    QString getLabel(const QModelIndex& index) const override { return nameOf(index); }
    QSize sizeHintContents(const QModelIndex&, int width) const override
    {
        const int side = width >= 0 ? width : static_cast<int>(contentsWidth * (followZoom ? getScale() : 1.0));
        return QSize(side, side);
    }
    void paintContents(QPainter* painter, const QStyleOptionViewItem&, const QModelIndex&,
                       const QRect& contents) const override
    {
        painter->fillRect(contents, QColor(230, 120, 40));
    }
};

// Counts the widgets alive; shows a name label's worth of content.
class CountedIndexWidget : public IconIndexWidget {
public:
    static int alive;
    QSize hint{100, 100};
    int updates = 0;
    bool shownSelected = false;
    CountedIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate) : IconIndexWidget(view, delegate)
    {
        ++alive;
    }
    ~CountedIndexWidget() override { --alive; }
    QSize sizeHint() const override { return hint; }

protected:
    void doUpdateFromModel(const QModelIndex&, bool selected) override
    {
        ++updates;
        shownSelected = selected;
    }
};
inline int CountedIndexWidget::alive = 0;

class CountedWidgetDelegate : public IconIndexWidgetDelegate {
public:
    explicit CountedWidgetDelegate(QAbstractItemView* view) : IconIndexWidgetDelegate(view) {}
    QSize widgetHint{100, 100};
    using IconIndexWidgetDelegate::setPreferredSize;

protected:
    QString getLabel(const QModelIndex& index) const override { return nameOf(index); }
    IconIndexWidget* doMakeIndexWidget(QAbstractItemView* view, IconIndexWidgetDelegate& delegate,
                                       const QModelIndex&) override
    {
        auto* widget = new CountedIndexWidget(view, delegate);
        widget->hint = widgetHint;
        return widget;
    }
};

// Exposes the drag picture and records drags instead of running them.
template <typename Base> class DragRecordingView : public Base {
public:
    int drags = 0;
    using Base::doMakeDragIcon;

protected:
    void startDrag(Qt::DropActions) override { ++drags; }
};

inline std::vector<QString> numberedNames(int count)
{
    std::vector<QString> names;
    for (int i = 0; i < count; ++i)
        names.push_back(QStringLiteral("Item %1").arg(i));
    return names;
}
