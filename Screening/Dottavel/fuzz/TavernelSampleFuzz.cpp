// Fuzz entry point of the highlight effect's sample keys: the input is a sample file's text; the
// keys of its topic "Sample" are read into a record, the values derived from it for a small tile,
// the record described and written again.
#include "../src/effects/Tavernel_Priv.h"

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rdb_db* db = rdb_open();
    if (db == nullptr)
        return 0;
    if (rdb_push_rdata_n(db, reinterpret_cast<const char*>(data), size)) {
        scrparams record{};
        CTavernel_Priv effect;
        if (effect.Init(&record) != 0 || effect.LoadSpecificEffectParams_FromSample(db, "Sample", 150.0) != 0)
            std::abort();
        if (!std::isfinite(record.quillon.dist_h) || !std::isfinite(record.quillon.dist_s))
            std::abort();
        std::string text;
        effect.GetEffectInfo("", 512, 4000.0, text);
        effect.GetEffectInfo("", 4096, 4000.0, text);
        int supportSize = 0;
        effect.getSupportDot(supportSize);
        if (effect.HasValidParams()) {
            // The derived values only: the fills run on tiles the caller made for the record.
            Vindral tile; // 36 dots of 10 x 10 pixels, 1000 levels
            if (tile.Init(0, 60, 0, 6, 1000, 1) == 0) {
                tile.setResolution(4000);
                if (effect.setOriginalScreen(&tile, 0, 0, 150.0, 1) == 0) {
                    effect.GetEffectInfo("", 1, 4000.0, text);
                    effect.GetEffectInfo("", 0x102, 4000.0, text);
                }
            }
        }
        rdb_db* out = rdb_open();
        if (out != nullptr) {
            effect.WriteSpecificEffectParams(out, 1);
            effect.WriteSpecificEffectParams_FromSample(out, "Sample", 150.0);
            rdb_close(out);
        }
    }
    rdb_close(db);
    return 0;
}
