// A clickable or plain area inside a cell, relative to the cell's top-left corner.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QRect>

enum HotSpotType {
    HotSpotLink = 0,  // the view shows the pointing hand over it
    HotSpotPlain = 1
};

struct LEMBRAC_EXPORT HotSpotInfo {
    HotSpotInfo() = default;
    HotSpotInfo(HotSpotType type, const QRect& rect, int id) : type(type), rect(rect), id(id) {}

    HotSpotType type = HotSpotPlain;
    QRect rect;  // a null rectangle stands for the whole cell
    int id = 0;
};
