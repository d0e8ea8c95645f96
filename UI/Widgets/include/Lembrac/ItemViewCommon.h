// The mix-in base of the framework's list views.
#pragma once

#include <Lembrac/Lembrac_export.h>

#include <boost/signals2/signal.hpp>

class LEMBRAC_EXPORT ItemViewCommon {
public:
    ItemViewCommon();
    virtual ~ItemViewCommon();
    ItemViewCommon(const ItemViewCommon&) = delete;
    ItemViewCommon& operator=(const ItemViewCommon&) = delete;

    // Return or Enter pressed outside an editor.
    boost::signals2::signal<void()> returnPressed;
};
