// The item interface, its meta-type and the way from an index back to its item.
#include "Lembrac/ItemModel.h"

#include "Lembrac/ItemViewTypes.h"

#include <QVariant>

namespace {
// Registers the name "ItemModelPtr" when the library loads, so that lookups by name succeed
// before any model has handed out an item.
const int itemModelPtrTypeId = qMetaTypeId<ItemModelPtr>();
}  // namespace

ItemModel::~ItemModel() = default;

void ItemModel::connectChangedSignal(ChangedSlot, boost::signals2::connection&) {}

namespace Widgets {

ItemModelPtr getItemModel(const QModelIndex& index)
{
    (void)itemModelPtrTypeId;
    const QVariant value = index.data(ItemModelRole);
    if (value.userType() == qMetaTypeId<ItemModelPtr>())
        return value.value<ItemModelPtr>();
    if (value.canConvert<ItemModelPtr>())
        return value.value<ItemModelPtr>();
    return ItemModelPtr();
}

}  // namespace Widgets
