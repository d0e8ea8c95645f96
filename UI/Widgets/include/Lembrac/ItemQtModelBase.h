// Common base of the framework's Qt models: two switches with which an item delegate lets the
// standard item painting draw only a cell's background for the length of one paint call.
#pragma once

#include <Lembrac/Lembrac_export.h>

class StyledItemDelegate;

class LEMBRAC_EXPORT ItemQtModelBase {
public:
    virtual ~ItemQtModelBase();
    ItemQtModelBase(const ItemQtModelBase&) = default;
    ItemQtModelBase& operator=(const ItemQtModelBase&) = default;

protected:
    ItemQtModelBase() = default;

    // While set, the display role answers an empty text.
    bool getReturnEmptyDisplayData() const { return returnEmptyDisplayData; }
    // While set, the decoration role answers nothing.
    bool getReturnEmptyDecorationData() const { return returnEmptyDecorationData; }

private:
    friend class StyledItemDelegate;
    friend class ItemModelTestAccess;  // the library's tests

    void setReturnEmptyDisplayData(bool value) { returnEmptyDisplayData = value; }
    void setReturnEmptyDecorationData(bool value) { returnEmptyDecorationData = value; }

    bool returnEmptyDisplayData = false;
    bool returnEmptyDecorationData = false;
};
