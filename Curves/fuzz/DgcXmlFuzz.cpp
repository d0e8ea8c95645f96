// Fuzz entry point: the ".dgcx" reader over arbitrary text behind an XML declaration.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    if (text.compare(0, 5, "<?xml") != 0)
        text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + text;
    Sarnith::DGC_TDGC curve(DgcFuzz::Library());
    Sarnith::ReadXML(curve, text.data(), text.size(), DgcFuzz::Library());
    return 0;
}
