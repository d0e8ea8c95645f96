// The common base of the framework's Qt models.
#include "Lembrac/ItemQtModelBase.h"

ItemQtModelBase::~ItemQtModelBase() = default;
