// The device manager's start of the XML library: the process's one start, shared with the other
// libraries of the process and never ended.
#include "ReaderWriter.h"

#include <Marbolin/XmlLibrary.h>

#include <cstdio>
#include <string>

namespace Kastrel {

int InitializeXmlLibrary()
{
    std::string message;
    if (Marbolin::StartXmlLibrary(&message))
        return 0;
    std::printf("Error initializing XML: %s\n", message.c_str());
    std::fflush(stdout);
    return 1;
}

} // namespace Kastrel
