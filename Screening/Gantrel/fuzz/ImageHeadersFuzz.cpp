// Fuzz entry over the header readers of sample images: the input is read as a contone file, a
// BMP file and a pattern script, and the script's texts are made.
#include "ImageHeaders.h"

#include <Dottavel/ErrorHandler.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile ct("gantrel/x.ct");
    static const TestSupport::FuzzInputFile bmp("gantrel/x.bmp");
    static const TestSupport::FuzzInputFile met("gantrel/x.met");
    CQN_ErrorHandler handler("FUZZ");

    Gantrel::CtHeader header;
    Gantrel::GetCTImageInfo(handler, ct.write(data, size).string(), header);
    handler.ClearErrors();

    int columns = 0;
    int rows = 0;
    Gantrel::GetBMPFileImageInfo(handler, bmp.write(data, size).string(), columns, rows);
    handler.ClearErrors();

    Gantrel::MetScript script;
    int width = 0;
    int height = 0;
    std::string text;
    if (Gantrel::GetMETAFileImageInfo(handler, met.write(data, size).string(), 2540.0, script, width, height, text) == 0) {
        Gantrel::SetMetMiddleValues(script, 45.0, 240.0, 2540.0, nullptr);
        Gantrel::GetMETAShortImageInfo(script, text);
        Gantrel::GetMETAExtendedImageInfo(script, 1, "\t", text);
    }
    return 0;
}
