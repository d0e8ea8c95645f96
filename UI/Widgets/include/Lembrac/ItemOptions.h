// How an item is to look when the icon painting functions draw it: selected or not, in a view
// with the keyboard focus or not, in the active window or not.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <QStyle>

class QAbstractItemView;

namespace Widgets {

struct LEMBRAC_EXPORT ItemOptions {
    // Unselected, focused and active.
    ItemOptions() = default;
    // From a style option's state; a view can only add focus and activity, never take them away.
    ItemOptions(const QStyle::State& state, QAbstractItemView* view);
    ItemOptions(bool selected, bool hasFocus, bool active) : selected(selected), hasFocus(hasFocus), active(active) {}

    bool selected = false;
    bool hasFocus = true;
    bool active = true;
};

}  // namespace Widgets
