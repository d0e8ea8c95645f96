// The process-wide initialisation of the XML library.
#include "ReaderWriter.h"

#include <Marbolin/XmlString.h>

#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

#include <cstdio>

namespace Kastrel {

int InitializeXmlLibrary()
{
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException& e) {
        std::printf("Error initializing XML: %s\n", XMLToUtf8String(e.getMessage()).c_str());
        std::fflush(stdout);
        return 1;
    }
    return 0;
}

} // namespace Kastrel
