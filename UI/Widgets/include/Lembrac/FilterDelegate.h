// The row filter that the framework's views consult for every source row; the base accepts all.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QModelIndex>

#include <boost/signals2/signal.hpp>

class QAbstractItemModel;

class LEMBRAC_EXPORT FilterDelegate {
public:
    // Subclasses emit it whenever their verdicts may have changed; views re-filter on it.
    boost::signals2::signal<void()> filterChanged;

    virtual ~FilterDelegate();
    FilterDelegate(const FilterDelegate&) = delete;
    FilterDelegate& operator=(const FilterDelegate&) = delete;

    virtual bool filterAcceptsRow(const QAbstractItemModel* sourceModel, int sourceRow,
                                  const QModelIndex& sourceParent) const;
    // True when no criterion is active: the views then treat the delegate like no filter.
    virtual bool isEmpty() const;

protected:
    FilterDelegate();
};
