// Fuzz entry point of the DGC file formats in both directions: what is read from arbitrary bytes
// and written as binary or XML reads back and writes the very same bytes again.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using Writer = int (*)(Sarnith::DGC_TDGC&, char**);

std::string written(Sarnith::DGC_TDGC& curve, Writer write)
{
    char* buffer = nullptr;
    const int length = write(curve, &buffer);
    std::string bytes = buffer && length > 0 ? std::string(buffer, static_cast<size_t>(length)) : std::string();
    std::free(buffer);
    return bytes;
}

void roundTrip(Sarnith::DGC_TDGC& curve, Writer write, const char* form)
{
    const std::string first = written(curve, write);
    if (first.empty())
        return;
    std::unique_ptr<Sarnith::DGC_TDGC> again(Sarnith::ReadDgcFromBytes(first.data(), first.size(), DgcFuzz::Library()));
    if (!again || again->GetStatus() < 0) {
        std::fprintf(stderr, "the %s form written is not read back (status %d)\n", form, again ? again->GetStatus() : 0);
        std::abort();
    }
    if (written(*again, write) != first) {
        std::fprintf(stderr, "the %s form does not write the same bytes after reading back\n", form);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    std::unique_ptr<Sarnith::DGC_TDGC> curve(Sarnith::ReadDgcFromBytes(bytes.get(), size, DgcFuzz::Library()));
    if (!curve || curve->GetStatus() < 0 || curve->NrOfMeasuredValues >= 2000 || curve->NrOfSegments >= 2000 ||
        curve->NrOfCompensationValues >= 5000)
        return 0;
    roundTrip(*curve, &Sarnith::WriteBinary, "binary");
    roundTrip(*curve, &Sarnith::WriteXML, "XML");
    return 0;
}
