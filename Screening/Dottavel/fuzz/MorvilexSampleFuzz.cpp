// Fuzz entry point of the sample file of a dot without shape number: four 32-bit values, then
// height rows of width 16-bit heights. The file is read or refused; a read matrix fits the
// 300 x 300 sample matrix.
#include "../src/exports/ScrGenBlocks.h"

#include <TestSupport/FuzzInputFile.h>

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    static TestSupport::FuzzInputFile file("morvilex_samples_fuzz");
    file.write(input, size);
    std::unique_ptr<fdbtyp, void (*)(fdbtyp*)> fd(fdbset(0, "stream"), fdbfree);
    if (!fd || fopenr(fd.get(), file.path().c_str(), "", 0) != 0)
        return 0;
    std::vector<uint16_t> matrix(300 * 300);
    int width = 0;
    int height = 0;
    if (ScrGen::ReadSamples(fd.get(), 300 * 300, matrix, width, height) &&
        (width <= 0 || height <= 0 || static_cast<long>(width) * height > 300 * 300 || matrix.size() != 300 * 300))
        std::abort();
    return 0;
}
