// Out-of-line destructors that anchor the type information in the library.
#include <Plorvex/ClientParameterExtractor.h>
#include <Plorvex/Plugin.h>

namespace RasterOutput {
ClientParameterExtractor::~ClientParameterExtractor() = default;
Plugin::~Plugin() = default;
} // namespace RasterOutput
