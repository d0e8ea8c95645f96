#include <Lembrac/ScopedConnection.h>
#include <Lembrac/TreeFilterDelegate.h>

#include <QAbstractItemModel>

std::shared_ptr<TreeFilterDelegate> TreeFilterDelegate::create(std::shared_ptr<FilterDelegate> inner, Mode mode)
{
    return std::make_shared<TreeFilterDelegate>(std::move(inner), mode);
}

TreeFilterDelegate::TreeFilterDelegate(std::shared_ptr<FilterDelegate> inner, Mode mode)
    : innerFilter(std::move(inner)), mode(mode)
{
    if (innerFilter)
        innerConnection =
            ScopedConnection::createShared(innerFilter->filterChanged.connect([this] { filterChanged(); }));
}

TreeFilterDelegate::~TreeFilterDelegate() = default;

bool TreeFilterDelegate::filterAcceptsRow(const QAbstractItemModel* model, int row, const QModelIndex& parent) const
{
    if (!innerFilter)
        return true;
    switch (mode) {
    case FilterAll:
        return innerFilter->filterAcceptsRow(model, row, parent);
    case FilterTopLevel:
        return parent.isValid() || innerFilter->filterAcceptsRow(model, row, parent);
    case FilterLeaves:
    case FilterLeavesAndBranches: {
        const QModelIndex index = model->index(row, 0, parent);
        // A row outside the model is no branch: the inner filter judges it alone.
        return index.isValid() ? filterLeavesAndBranches(model, index)
                               : innerFilter->filterAcceptsRow(model, row, parent);
    }
    }
    return true;
}

bool TreeFilterDelegate::filterLeavesAndBranches(const QAbstractItemModel* model, const QModelIndex& index) const
{
    if (!model->hasChildren(index))
        return innerFilter->filterAcceptsRow(model, index.row(), index.parent());
    for (int i = 0;; ++i) {
        const QModelIndex child = model->index(i, 0, index);
        if (!child.isValid())
            return false;
        if (filterLeavesAndBranches(model, child))
            return true;
    }
}

bool TreeFilterDelegate::isEmpty() const { return !innerFilter || innerFilter->isEmpty(); }
