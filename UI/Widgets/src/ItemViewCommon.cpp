// The mix-in base of the list views.
#include "Lembrac/ItemViewCommon.h"

ItemViewCommon::ItemViewCommon() = default;
ItemViewCommon::~ItemViewCommon() = default;
