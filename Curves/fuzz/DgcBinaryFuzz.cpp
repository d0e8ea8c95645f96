// Fuzz entry point: the DGC reader over arbitrary bytes (binary, XML and old forms by their start),
// then the binary writer over what was read.
#include "FuzzSetup.h"

#include "dgc/DGC_TDGC.h"
#include "files/DgcFiles.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact copy without anything behind it, so that a read past the end is caught.
    std::unique_ptr<char[]> bytes(new char[size ? size : 1]);
    if (size)
        std::memcpy(bytes.get(), data, size);
    std::unique_ptr<Sarnith::DGC_TDGC> curve(
        Sarnith::ReadDgcFromBytes(bytes.get(), size, DgcFuzz::Library()));
    if (curve && curve->GetStatus() >= 0 && curve->NrOfMeasuredValues < 2000 && curve->NrOfSegments < 2000 &&
        curve->NrOfCompensationValues < 5000) {
        char* out = nullptr;
        Sarnith::WriteBinary(*curve, &out);
        std::free(out);
    }
    return 0;
}
