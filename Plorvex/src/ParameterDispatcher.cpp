// The parameter dispatcher.
#include <Plorvex/ParameterDispatcher.h>
#include <Plorvex/Processor.h>

namespace RasterOutput {

ParameterDispatcher& GetParameterDispatcher()
{
    static ParameterDispatcher dispatcher;
    return dispatcher;
}

void DispatchParameters(Processor& processor, ClientParameterExtractor& parameters)
{
    GetParameterDispatcher().Go(processor, parameters);
}

} // namespace RasterOutput
