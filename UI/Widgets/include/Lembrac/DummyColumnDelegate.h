// A placeholder column that shows an empty text in every cell.
#pragma once

#include <Lembrac/ColumnDelegate.h>
#include <Lembrac/Lembrac_export.h>

class LEMBRAC_EXPORT DummyColumnDelegate : public ColumnDelegate {
public:
    // A width above 0 becomes the width hint; otherwise the hint stays at its default.
    explicit DummyColumnDelegate(int width = 0);
    ~DummyColumnDelegate() override;

protected:
    QVariant data(const QModelIndex& index, int role) const override;
};
