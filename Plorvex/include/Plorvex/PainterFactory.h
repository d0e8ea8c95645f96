// The process-wide factories of painters and plugins, keyed by identifier text.
#pragma once

#include <string>

#include <boost/shared_ptr.hpp>

#include <Plorvex/Painter.h>
#include <Plorvex/Plugin.h>

namespace RasterOutput {

using PainterCreator = Painter* (*)();
using PluginCreator = Plugin* (*)();

// Raise RasterOutput::Exception when id is present (register), absent (unregister), or when
// it is absent or its creator fails (create).
PLORVEX_EXPORT void RegisterPainter(const std::string& id, PainterCreator creator);
PLORVEX_EXPORT void UnregisterPainter(const std::string& id);
PLORVEX_EXPORT boost::shared_ptr<Painter> CreatePainter(const std::string& id);

PLORVEX_EXPORT void RegisterPlugin(const std::string& id, PluginCreator creator);
PLORVEX_EXPORT void UnregisterPlugin(const std::string& id);
PLORVEX_EXPORT boost::shared_ptr<Plugin> CreatePlugin(const std::string& id);

} // namespace RasterOutput
