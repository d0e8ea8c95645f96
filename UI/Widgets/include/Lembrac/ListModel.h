// The plain list of items, kept in a vector.
#pragma once

#include <Lembrac/AbstractListModel.h>
#include <Lembrac/Lembrac_export.h>

class LEMBRAC_EXPORT ListModel : public AbstractListModel {
public:
    ListModel();
    ~ListModel() override;

protected:
    int doItemCount() const override;
    bool doInsertItems(int position, const Items& items) override;
    bool doEraseItems(int position, int count) override;
    void doSwapItem(int first, int second) override;
    std::shared_ptr<ItemModel> doGetItem(int position) const override;

private:
    Items items;
};
