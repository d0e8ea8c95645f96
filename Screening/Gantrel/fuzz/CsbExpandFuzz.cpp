// Fuzz entry over the kernel's CSB header check and expansion: the input is a CSB tile file
// (256 header bytes, then the data) expanded with the normal and the accurate level maps, and a
// few rows are screened with it.
#include "SoftScreener.h"

#include <Dottavel/ErrorHandler.h>
#include <Kovaterm/ScrResMgr.h>

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 256)
        return 0;
    CQN_ErrorHandler handler("FUZZ");
    CQN_CreateSCRDES maker(&handler);
    screntry entry;
    ResetScrEntry(entry);
    for (int accurate = 0; accurate < 2; ++accurate) {
        screen_descr* d = nullptr;
        if (maker.ExpandScreenToGrayTiles(2400.0, 3, 5, 255, entry, data, data + 256, size - 256, &d, nullptr,
                                          accurate ? 0.2 : -1.0, accurate ? 0.8 : -1.0) != 0) {
            handler.ClearErrors();
            continue;
        }
        std::vector<unsigned char> row(80, 0);
        std::vector<unsigned char> samples(300);
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<unsigned char>(i * 7);
        softscr_row r;
        r.bytes = row.data();
        softscr_layer layer;
        layer.data = samples.data();
        layer.xStart = 2;
        layer.sourceCount = layer.sourceLength = 300;
        layer.outputLength = 600;
        softscr_scan scan;
        scan.descr = d;
        scan.layer = &layer;
        maker.Screener().SetBitsPerPixel(1);
        for (int y = 0; y < 4; ++y) {
            maker.Screener().softscr_newscan(&r, y, 0);
            maker.Screener().softscr_ct(scan, 2, 600);
        }
        maker.CleanupNewScreen(d);
        handler.ClearErrors();
    }
    return 0;
}
