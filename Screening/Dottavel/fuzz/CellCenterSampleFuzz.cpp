// Fuzz entry point of the CellCenter sample keys: the input is a sample file's text; the keys of
// its topic "Sample" are read into a record, described and written again, or refused.
#include "../src/effects/CellCenter_Priv.h"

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
        CCellCenter_Priv effect;
        if (effect.Init(&record) != 0 || effect.LoadSpecificEffectParams_FromSample(db, "Sample", 150.0) != 0)
            std::abort();
        const cellcenter_properties_t& p = record.cellcenter;
        for (double v : {p.start_point, p.start_size, p.end_point, p.end_size, p.quanta_end})
            if (!std::isfinite(v))
                std::abort();
        std::string text;
        effect.GetEffectInfo("", 512, 4000.0, text);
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
