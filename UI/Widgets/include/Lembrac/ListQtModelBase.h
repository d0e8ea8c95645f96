// The list-model base of the Qt-facing list models: wraps an inner ListModel, keeps one holder per
// row and re-emits the inner list's changes through its own list signals, begin before and end
// after the rows change, in an order Qt's row notifications can follow.
#pragma once

#include <Lembrac/AbstractListModel.h>
#include <Lembrac/ItemHolder.h>
#include <Lembrac/ItemQtModelBase.h>
#include <Lembrac/Lembrac_export.h>
#include <Lembrac/ListModel.h>

#include <QItemSelection>
#include <QList>
#include <QModelIndex>

#include <boost/signals2/connection.hpp>

#include <memory>
#include <vector>

class LEMBRAC_EXPORT ListQtModelBase : public ItemQtModelBase, public AbstractListModel {
public:
    ~ListQtModelBase() override;

    // Attaches an inner list (a null pointer is ignored); the rows follow it from then on.
    void setListModel(std::shared_ptr<ListModel> list);
    std::shared_ptr<ListModel> getListModel() const { return innerList; }

    // Erases the rows of the indexes (of this model or of a sort/filter proxy over it), highest
    // first, one erase per run of consecutive rows.
    void eraseRows(const QList<QModelIndex>& indexes);
    void eraseRows(const QItemSelection& selection);
    // Initializes the row's holder again (for example after the grouper changed); emits nothing.
    void updateItemHolder(const QModelIndex& index);

protected:
    ListQtModelBase();

    int itemHolderCount() const { return static_cast<int>(holders.size()); }
    // Empty outside the rows.
    std::shared_ptr<ItemHolder> getItemHolder(int row) const;
    // Throws std::out_of_range outside the rows.
    ItemHolder& getItemHolderRef(int row) const;

    virtual std::shared_ptr<ItemHolder> makeItemHolder() const;
    // Subscribes to the holder item's changes.
    virtual void initializeItemHolder(ItemHolder& holder);
    virtual void finalizeItemHolder(ItemHolder& holder);

    int doItemCount() const override;
    bool doInsertItems(int position, const Items& items) override;
    bool doEraseItems(int position, int count) override;
    void doSwapItem(int first, int second) override;
    std::shared_ptr<ItemModel> doGetItem(int position) const override;

private:
    void onInnerInserted(int first, int count);
    void onInnerErased(int first, int count);
    void onInnerUpdated(int first, int count);
    void onItemChanged(const ItemModel* item);
    // The row of the index after mapping it out of sort/filter proxies, -1 when it is not a row of
    // this model.
    int sourceRow(const QModelIndex& index) const;

    std::vector<std::shared_ptr<ItemHolder>> holders;
    std::shared_ptr<ListModel> innerList;
    std::shared_ptr<boost::signals2::scoped_connection> insertConnection;
    std::shared_ptr<boost::signals2::scoped_connection> eraseConnection;
    std::shared_ptr<boost::signals2::scoped_connection> updateConnection;
};
