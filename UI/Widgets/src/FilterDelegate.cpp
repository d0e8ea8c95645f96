// The accept-everything base of the row filters.
#include "Lembrac/FilterDelegate.h"

FilterDelegate::FilterDelegate() = default;
FilterDelegate::~FilterDelegate() = default;

bool FilterDelegate::filterAcceptsRow(const QAbstractItemModel*, int, const QModelIndex&) const { return true; }

bool FilterDelegate::isEmpty() const { return false; }
