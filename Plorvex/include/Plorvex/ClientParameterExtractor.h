// The base of a client's parameter object, moved into a painter by the parameter dispatcher.
#pragma once

#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class PLORVEX_EXPORT ClientParameterExtractor {
public:
    virtual ~ClientParameterExtractor();
};

} // namespace RasterOutput
