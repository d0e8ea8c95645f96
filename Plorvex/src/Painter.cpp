// The painter's mapping of processing onto initialisation and finalisation.
#include <Plorvex/Painter.h>

namespace RasterOutput {

Painter::~Painter() = default;
void Painter::BeginProcessing() { InitializePainter(); }
void Painter::EndProcessing() { FinalizePainter(); }
void Painter::ConfigureProcessing(const RasterFormat&, ClientParameterExtractor&) {}
void Painter::ExtensionHookC(std::uintptr_t) {}
void Painter::ExtensionHookD(std::uintptr_t) {}

} // namespace RasterOutput
