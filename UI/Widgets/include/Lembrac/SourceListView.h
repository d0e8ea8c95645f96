// A source list model shown as a side-bar section: an optional header with a disclosure
// triangle, a bold title and a badge above a borderless two-column table whose height always
// equals its rows. Rows pass through a filter delegate; each row's badge sits at its right end.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QColor>
#include <QWidget>

#include <boost/signals2/signal.hpp>

#include <memory>

class DisclosureTriangle;
class FilterDelegate;
class QAbstractItemView;
class QLabel;
class QModelIndex;
class ScopedConnection;
class SimpleSortFilterProxyModel;
class SourceListItemView;
class SourceListModel;
class ToolLabel;

class LEMBRAC_EXPORT SourceListView : public QWidget {
public:
    // True when opened with the triangle, false when closed.
    boost::signals2::signal<void(bool)> openToggled;

    // Without a title there is no title label; only a collapsible list has triangle and badge.
    SourceListView(QWidget* parent, const QString& title, bool collapsible);
    ~SourceListView() override;

    void setBackgroundColor(const QColor& color);
    // Nothing on a list that cannot collapse.
    void setBadge(const QPixmap& badge);
    // A null model changes nothing.
    void setSourceListModel(std::shared_ptr<SourceListModel> model);
    // Fixes the width to the widest title.
    void setFixedWidthForContents();
    QAbstractItemView* itemView() const;
    // Kept across models; takes effect with the filter's next change notice.
    void setFilterDelegate(std::shared_ptr<FilterDelegate> filter);

private:
    void onRowsInserted(const QModelIndex& parent, int first, int last);
    void onRowsRemoved(const QModelIndex& parent, int first, int last);
    void onTriangleToggled(bool open);
    void updateColumnWidths();
    void updateHeight();
    int getIndent() const;

    QColor backgroundColor;
    std::shared_ptr<SourceListModel> sourceListModel;
    std::shared_ptr<ScopedConnection> rowsInsertedConnection;
    std::shared_ptr<ScopedConnection> rowsRemovedConnection;
    std::shared_ptr<ScopedConnection> triangleConnection;
    DisclosureTriangle* triangle = nullptr;
    ToolLabel* titleLabel = nullptr;
    QLabel* badgeLabel = nullptr;
    SourceListItemView* table = nullptr;
    std::shared_ptr<FilterDelegate> filterDelegate;
    SimpleSortFilterProxyModel* proxy = nullptr;
};
