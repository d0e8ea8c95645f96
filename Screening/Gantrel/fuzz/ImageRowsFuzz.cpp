// Fuzz entry over the sample images that read files: the input is painted into a small sheet
// as a contone file (screened with a small tile), as a BMP file and as a pattern script, every
// pixel row included.
#include "FileMapping.h"
#include "Image.h"
#include "PatternScript.h"
#include "SampleContents_Priv.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

void Paint(CQN_ErrorHandler& handler, const std::filesystem::path& path, int boundType, int kind)
{
    CSampleContents_Priv sample(&handler, "fuzz");
    sample.LoadImageInfo(path.parent_path().string().c_str(), path.filename().string().c_str(), false, 254.0, -1);
    sample.SetImageBound_mm(0.3, 3.1, 0.2, 2.5);
    sample.SetBoundType(boundType);
    sample.SetMirror(boundType == 0, 0);
    CQN_FileMapping sheet(&handler);
    if (sheet.InitOutputMapping(nullptr, 5, 40) != 0)
        return;
    if (kind == 1) {
        CQN_CTImage image(&handler, &sample, 254.0);
        auto maker = std::make_unique<CQN_CreateSCRDES>(&handler);
        csbheader h;
        std::memset(&h, 0, sizeof h);
        h.tileKind = CSB_KIND_SINGLE;
        h.flags = 1;
        h.height = 1;
        h.width = 7;
        h.maxlevel = 255;
        h.thresholdsPerPixel = 1;
        const unsigned char data[7] = {1, 40, 80, 120, 160, 200, 240};
        h.dataLength = sizeof data;
        unsigned char header[CSB_HEADER_SIZE];
        csbheader_encode(&h, header);
        screntry entry;
        ResetScrEntry(entry);
        screen_descr* d = nullptr;
        if (maker->ExpandScreenToGrayTiles(254.0, 0, 0, 255, entry, header, data, sizeof data, &d, nullptr, -1, -1) != 0)
            std::abort();
        image.UseScreen(std::move(maker), d);
        image.SetTilingFlags(boundType == 0 ? 3 : 0);
        image.OutputImage(sheet.GetRowLength(), &sheet, 40, 40, 1);
    } else if (kind == 4) {
        CQN_MetaFileImage image(&handler, &sample, 254.0);
        image.OutputImage(sheet.GetRowLength(), &sheet, 40, 40, 0);
    } else {
        CQN_BMPFileImage image(&handler, &sample, 254.0);
        if (boundType != 0)
            image.SetTilingFlags(0);
        image.OutputImage(sheet.GetRowLength(), &sheet, 40, 40, 0);
    }
    handler.ClearErrors();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile ct("gantrel/rows.ct");
    static const TestSupport::FuzzInputFile bmp("gantrel/rows.bmp");
    static const TestSupport::FuzzInputFile met("gantrel/rows.met");
    CQN_ErrorHandler handler("FUZZ");
    for (int boundType : {0, 2}) {
        Paint(handler, ct.write(data, size), boundType, 1);
        Paint(handler, bmp.write(data, size), boundType, 3);
        Paint(handler, met.write(data, size), boundType, 4);
    }
    return 0;
}
