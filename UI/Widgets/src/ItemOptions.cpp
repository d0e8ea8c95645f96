// Item looks from a style state and the view.
#include "Lembrac/ItemOptions.h"

#include <QAbstractItemView>

namespace Widgets {

ItemOptions::ItemOptions(const QStyle::State& state, QAbstractItemView* view)
    : selected(state & QStyle::State_Selected),
      hasFocus(state & QStyle::State_HasFocus),
      active(state & QStyle::State_Active)
{
    if (!view)
        return;
    if (view->isActiveWindow())
        active = true;
    if (view->hasFocus())
        hasFocus = true;
}

}  // namespace Widgets
