// The second kind of product the framework registers and creates by identifier.
#pragma once

#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class PLORVEX_EXPORT Plugin {
public:
    virtual ~Plugin();
};

} // namespace RasterOutput
