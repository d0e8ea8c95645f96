// Fuzz entry point of the Concentric and PlateCell sample keys: the input is a sample file's
// text; the keys of its topic "Sample" are read into a record, described and written again.
#include "../src/effects/Concentric_Priv.h"
#include "../src/effects/PlateCell_Priv.h"

#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    rdb_db* db = rdb_open();
    if (db == nullptr)
        return 0;
    if (rdb_push_rdata_n(db, reinterpret_cast<const char*>(data), size)) {
        scrparams record{};
        CConcentric_Priv rings;
        CPlateCell_Priv plate;
        if (rings.Init(&record) != 0 || rings.LoadSpecificEffectParams_FromSample(db, "Sample", 150.0) != 0 ||
            plate.Init(&record) != 0 || plate.LoadSpecificEffectParams_FromSample(db, "Sample", 150.0) != 0)
            std::abort();
        if (!std::isfinite(record.concentric.ring_thickness_pix) ||
            !std::isfinite(record.concentric.space_thickness_pix) ||
            !std::isfinite(record.platecell.pattern_threshold) ||
            std::memchr(record.platecell.pattern, '\0', sizeof record.platecell.pattern) == nullptr)
            std::abort();
        // A pattern name that leads out of the pattern folder is never valid.
        if (plate.HasValidParams() && !CPlateCell_Priv::IsPlainPatternName(record.platecell.pattern))
            std::abort();
        std::string text;
        rings.GetEffectInfo("", 4096, 4000.0, text);
        plate.GetEffectInfo("", 512, 4000.0, text);
        rdb_db* out = rdb_open();
        if (out != nullptr) {
            rings.WriteSpecificEffectParams(out, 1);
            rings.WriteSpecificEffectParams_FromSample(out, "Sample", 150.0);
            plate.WriteSpecificEffectParams(out, 1);
            plate.WriteSpecificEffectParams_FromSample(out, "Sample", 150.0);
            rdb_close(out);
        }
    }
    rdb_close(db);
    return 0;
}
