// Fuzz entry point: the measured value line parser and the value pair text import.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DgcFuzz::Library();
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        double x = 0, y = 0;
        Sarnith::ParseValueLine(line, x, y, '.');
        Sarnith::ParseValueLine(line, x, y, ',');
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // The import ends at the first NUL, as a C text does.
    std::unique_ptr<Sarnith::DGC_TDGC> curve(Sarnith::CreateFromValuePairText(text.c_str()));
    return 0;
}
