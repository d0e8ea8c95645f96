// Starting the XML library through the process's one start, with the curve library's log lines.
#include "XmlInit.h"

#include <Marbolin/XmlLibrary.h>

#include "Log.h"

#include <string>

namespace Sarnith {

int InitializeXML()
{
    std::string message;
    if (Marbolin::StartXmlLibrary(&message))
        return 0;
    if (!message.empty())
        LogError("Error during initialization of Xerces XML lib: " + message);
    else
        LogError("Unknown error during initialization of Xerces XML lib");
    return 1;
}

} // namespace Sarnith
