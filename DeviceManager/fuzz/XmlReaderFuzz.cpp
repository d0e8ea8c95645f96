// Fuzz entry: any bytes as an archive file of the XML form.
#include "ArchiveWalk.h"

#include <Kastrel/IOMode.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return KastrelFuzz::WalkArchive(data, size, TDM::kIOXML);
}
