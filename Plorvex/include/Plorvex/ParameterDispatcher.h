// The process-wide double dispatcher that moves a client's parameters into a processor,
// keyed by the dynamic types of both.
#pragma once

#include <loki/MultiMethods.h>

#include <Plorvex/ClientParameterExtractor.h>
#include <Plorvex/Plorvex_export.h>

namespace RasterOutput {

class Processor;

using ParameterFunction = void (*)(Processor&, ClientParameterExtractor&);
using ParameterDispatcher = Loki::BasicDispatcher<Processor, ClientParameterExtractor, void, ParameterFunction>;

// Created on first use; Add<Painter, Extractor>(f) replaces an entry already present.
PLORVEX_EXPORT ParameterDispatcher& GetParameterDispatcher();
// Calls the entry of the arguments' dynamic types; std::runtime_error "Function not found"
// when there is none.
PLORVEX_EXPORT void DispatchParameters(Processor& processor, ClientParameterExtractor& parameters);

} // namespace RasterOutput
