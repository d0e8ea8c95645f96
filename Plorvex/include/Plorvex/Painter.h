// A processor that writes an output format: processing begins and ends as the painter's
// initialisation and finalisation.
#pragma once

#include <Plorvex/Processor.h>

namespace RasterOutput {

class PLORVEX_EXPORT Painter : public Processor {
public:
    ~Painter() override;
    void BeginProcessing() override;
    void EndProcessing() override;
    void ConfigureProcessing(const RasterFormat& format, ClientParameterExtractor& parameters) override;
    void ExtensionHookC(std::uintptr_t x) override;
    void ExtensionHookD(std::uintptr_t x) override;
    virtual void InitializePainter() = 0;
    virtual void FinalizePainter() = 0;
};

} // namespace RasterOutput
