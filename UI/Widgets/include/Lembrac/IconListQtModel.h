// The Qt model behind the icon grid: the framework's item list as a one-column list model. Row
// signals follow the list's notifications; each cell answers the grid's background colour and
// its item; an edited label goes to the icon delegate's edit function. Applications derive from
// it and supply pictures and labels in a matching icon delegate.
#pragma once

#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ListQtModelBase.h>

#include <QAbstractListModel>
#include <QColor>

class IconItemDelegate;
class IconListView;

class LEMBRAC_EXPORT IconListQtModel : public ListQtModelBase, public QAbstractListModel {
public:
    ~IconListQtModel() override;

    // The rows of the list; a valid parent has none.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The background colour and the row's item (ItemModelRole); nothing else.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // An edit reaches the icon delegate's edit function and nothing else.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Selectable; editing and dragging are for derived models to add.
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    IconItemDelegate* getIconItemDelegate() const { return iconDelegate; }

protected:
    IconListQtModel();
    virtual QColor getBackgroundColor() const;

private:
    friend class IconItemDelegate;
    friend class IconListView;

    void onBeginEraseItems(int first, int count);
    void onEndEraseItems(int first, int count);
    void onBeginInsertItems(int first, int count);
    void onEndInsertItems(int first, int count);
    void onItemsUpdated(int first, int count);
    void forceUpdateItems();
    void setIconItemDelegate(IconItemDelegate* delegate) { iconDelegate = delegate; }

    IconItemDelegate* iconDelegate = nullptr;
    std::vector<boost::signals2::scoped_connection> listConnections;
};
