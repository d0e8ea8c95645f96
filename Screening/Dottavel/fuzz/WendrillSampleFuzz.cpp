// Fuzz entry point of the groove effect's sample keys: the input is a sample file's text; the keys
// of its topic "Sample" are read into a record, its scheme searched on a small tile, the record
// described and written again.
#include "../src/effects/Wendrill_Priv.h"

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
        record.advanced.max_super_size_cell_pix = 40000;
        CWendrill_Priv effect;
        if (effect.Init(&record) != 0 ||
            effect.LoadSpecificEffectParams_FromSample(db, "Sample", 2540.0) != 0)
            std::abort();
        const wendrill_properties_t& w = record.wendrill;
        for (double v :
             {w.stop_original_screen, w.start_percentage, w.solid_pattern_percentage, w.protection_distance,
              w.perfoshift, w.perfoexc, w.approximate_ruling, w.approximate_angle})
            if (!std::isfinite(v))
                std::abort();
        std::string text;
        effect.GetEffectInfo("", 512, 4000.0, text);
        effect.GetEffectInfo("", 4096, 4000.0, text);
        effect.calculateRequiredTileMultiplierForSeamless();
        if (effect.HasValidParams()) {
            // The search only: the application runs on tiles the caller made for the record.
            Vindral tile; // 36 dots of 10 x 10 pixels
            if (tile.Init(0, 60, 0, 6, 255, 1) == 0) {
                tile.setResolution(2540);
                int multiplier = 1, levels = 0;
                effect.CalcRequiredTileChanges(&tile, 0, 0, 150.0, multiplier, levels);
                if (!effect.InError() && multiplier < 1)
                    std::abort();
                effect.GetEffectInfo("", 0, 4000.0, text);
            }
        }
        rdb_db* out = rdb_open();
        if (out != nullptr) {
            effect.WriteSpecificEffectParams(out, 1);
            effect.WriteSpecificEffectParams_FromSample(out, "Sample", 2540.0);
            rdb_close(out);
        }
    }
    rdb_close(db);
    return 0;
}
