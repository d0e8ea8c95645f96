// The ".velmora" file: its declaration, the document of a new strategy, writing.
#include <cstring>

#include "VelmoraDTD.h"
#include "VelmoraStrategy.h"
#include "XmlDom.h"

namespace Sarnith {

int DGC_TVelmoraStrategy::GetDTDLength() const
{
    return static_cast<int>(VelmoraDTD().size());
}

int DGC_TVelmoraStrategy::GetDTD(char* buffer) const
{
    if (buffer)
        std::memcpy(buffer, VelmoraDTD().c_str(), VelmoraDTD().size() + 1);
    return 1;
}

void DGC_TVelmoraStrategy::CreateDefaultDocument()
{
    ResetVersion();
    if (!CreateOwnDocument())
        return;
    AppendAdministration();
    Element* strategy = NewElement(StrategyRootName);
    SetAttribute(strategy, "isExpanded", "true");
    strategy->appendChild(NewElement("NONE"));
    rootElement->appendChild(strategy);
    FindStrategyRoot();
}

int DGC_TVelmoraStrategy::WriteByteStream(char** buffer)
{
    // A file read in a newer minor version is written as the version the declaration fixes.
    if (rootElement)
        SetAttribute(rootElement, "version", "1.0");
    return TXMLStrategyBase::WriteByteStream(buffer);
}

} // namespace Sarnith
