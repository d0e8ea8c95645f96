// The row holders of the list models.
#include "Lembrac/ItemHolder.h"

ItemHolder::ItemHolder() = default;
ItemHolder::~ItemHolder() = default;

GroupedListItemHolder::GroupedListItemHolder() = default;
GroupedListItemHolder::~GroupedListItemHolder() = default;
