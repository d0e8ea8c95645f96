// The entries of a source list (a titled side-bar section): an icon, a title, a tool tip and an
// optional badge at the right end, picked by the row's painting state. SourceListModel is the
// two-column table the source list view shows (column 0 an empty indent, column 1 the entry);
// DefaultSourceListModel keeps SourceListItem objects in a vector.
#pragma once

#include <Lembrac/ItemModel.h>
#include <Lembrac/ItemOptions.h>
#include <Lembrac/Lembrac_export.h>

#include <QAbstractTableModel>
#include <QColor>
#include <QPixmap>
#include <QString>

#include <memory>
#include <vector>

class SourceListView;

class LEMBRAC_EXPORT SourceListItem : public ItemModel {
public:
    explicit SourceListItem(const QString& title);
    SourceListItem(const SourceListItem&) = default;
    SourceListItem(SourceListItem&&) = default;
    SourceListItem& operator=(const SourceListItem&) = default;
    SourceListItem& operator=(SourceListItem&&) = default;
    ~SourceListItem() override;

    QPixmap icon;
    QString title;
    QString toolTip;
    // Shown when the state's own badge is null.
    QPixmap badge;
    // By state: not selected or selected, in an active or an inactive window.
    QPixmap badgeNormal;
    QPixmap badgeInactiveWindow;
    QPixmap badgeSelected;
    QPixmap badgeSelectedInactiveWindow;
};

class LEMBRAC_EXPORT SourceListModel : public QAbstractTableModel {
public:
    ~SourceListModel() override;

    // Two columns, also for a valid parent the table has none: 0 there.
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    virtual QPixmap getIcon(int row) const = 0;
    virtual QPixmap getBadge(int row, const Widgets::ItemOptions& options) const = 0;
    virtual QString getTitle(int row) const = 0;
    virtual QString getToolTip(int row) const = 0;

    // A number badge in the source list's colours.
    static QPixmap makeNumberBadge(unsigned int number, const Widgets::ItemOptions& options);

protected:
    SourceListModel();
    void announceRowChanged(int row);
    void announceAllRowsChanged();

private:
    friend class SourceListView;
    void setBackgroundColor(const QColor& color);

    QColor backgroundColor;
};

class LEMBRAC_EXPORT DefaultSourceListModel : public SourceListModel {
public:
    DefaultSourceListModel();
    ~DefaultSourceListModel() override;

    // Shown for items without an icon.
    void setDefaultItemIcon(const QPixmap& icon);
    void clear();
    void addItem(std::shared_ptr<SourceListItem> item);
    void addItem(const QString& title);
    // False for a position below 0 or beyond the count.
    bool insertItemAt(int position, const QString& title);
    bool removeItemAt(int position);
    // The item itself (changing it directly does not notify), empty outside the rows.
    std::shared_ptr<SourceListItem> getItemAt(int position) const;

    // Outside the rows these do nothing.
    void setItemIcon(int row, const QPixmap& icon);
    void setItemTitle(int row, const QString& title);
    void setItemToolTip(int row, const QString& toolTip);
    // The general badge and all four state badges.
    void setItemBadge(int row, const QPixmap& badge);
    // The state badge of the options' selected and active flags.
    void setItemBadge(int row, const Widgets::ItemOptions& options, const QPixmap& badge);
    // Number badges for the four states; 0 clears the state badges.
    void setItemNumberBadge(int row, unsigned int number);

    // The rows of the table; a valid parent has none.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QPixmap getIcon(int row) const override;
    QPixmap getBadge(int row, const Widgets::ItemOptions& options) const override;
    QString getTitle(int row) const override;
    QString getToolTip(int row) const override;

private:
    SourceListItem* itemAt(int row) const;

    QPixmap defaultItemIcon;
    std::vector<std::shared_ptr<SourceListItem>> items;
};
