// The interface of one shown thing (a row of a list, a node of a tree), the meta-type under which
// models hand it out, and the way back from a model index to it.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QMetaType>
#include <QModelIndex>

#include <boost/function.hpp>
#include <boost/signals2/connection.hpp>

#include <memory>

class LEMBRAC_EXPORT ItemModel {
public:
    using ChangedSlot = boost::function<void(const ItemModel*)>;

    virtual ~ItemModel();
    // A copy has no subscription of its own: there is nothing to copy.
    ItemModel(const ItemModel&) {}
    ItemModel& operator=(const ItemModel&) { return *this; }

    // Connects the slot to the item's change notification and writes the connection. The base
    // item never changes: it drops the slot and leaves the connection as it was.
    virtual void connectChangedSignal(ChangedSlot slot, boost::signals2::connection& connection);

protected:
    ItemModel() = default;
};

using ItemModelPtr = std::shared_ptr<ItemModel>;
Q_DECLARE_METATYPE(ItemModelPtr)

namespace Widgets {

// The item behind the index (its data under ItemModelRole), or empty.
LEMBRAC_EXPORT ItemModelPtr getItemModel(const QModelIndex& index);

}  // namespace Widgets
