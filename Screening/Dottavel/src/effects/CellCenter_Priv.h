// CCellCenter_Priv: the CellCenter perforation. From a start tone on, every dot of the original
// screen gets a hole in its centre from a finer perforation screen centred on the original cells;
// the result is a multi-threshold tile (black at the original threshold, white when the hole
// reaches the pixel, black again at the end of the tone range).
#pragma once

#include <Dottavel/Effect.h>

class Ssb;

class DOTTAVEL_EXPORT CCellCenter_Priv : public CEffect {
public:
    explicit CCellCenter_Priv(const CQN_ErrorHandler* parent = nullptr);

    int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) override;
    bool HasValidParams() override;
    int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) override;
    int WriteSpecificEffectParams(rdb_db* handle, int parent) override;
    int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    bool IsDirectEffect() override { return false; }
    void BindParameters() override;
    void SetDefaults() override;
    void Reset() override;
    int setOriginalScreenForEffect() override;
    int ApplySpecificEffect() override;

    // The flips of the original screen from a filled perforation tile of the same A and B.
    int Perforate_CellCenters(Ssb& perforation);

    static cellcenter_properties_t Defaults();
    // KOVATERM_CELLCENTER_MODE: sizes relative to an original cell instead of a perforation cell.
    static bool SizesPerOriginalCell();

private:
    cellcenter_properties_t* m_props = nullptr;
};
