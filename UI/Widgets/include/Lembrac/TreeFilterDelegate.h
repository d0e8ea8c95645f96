// Applies a flat row filter to a tree: to every row, to the top-level rows only, or to the leaves,
// a branch staying visible exactly when some leaf below it passes.
#pragma once

#include <Lembrac/FilterDelegate.h>
#include <Lembrac/Lembrac_export.h>

#include <memory>

class ScopedConnection;

class LEMBRAC_EXPORT TreeFilterDelegate : public FilterDelegate {
public:
    // A fixed underlying type: a value from outside the four is defined and handled.
    enum Mode : int { FilterAll = 0, FilterTopLevel = 1, FilterLeaves = 2, FilterLeavesAndBranches = 3 };

    static std::shared_ptr<TreeFilterDelegate> create(std::shared_ptr<FilterDelegate> inner, Mode mode);
    // The inner filter's changes are announced as this filter's.
    TreeFilterDelegate(std::shared_ptr<FilterDelegate> inner, Mode mode);
    ~TreeFilterDelegate() override;

    bool filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const override;
    // The inner filter's answer; true without one.
    bool isEmpty() const override;

private:
    bool filterLeavesAndBranches(const QAbstractItemModel* model, const QModelIndex& index) const;

    std::shared_ptr<FilterDelegate> innerFilter;
    std::shared_ptr<ScopedConnection> innerConnection;
    Mode mode;
};
