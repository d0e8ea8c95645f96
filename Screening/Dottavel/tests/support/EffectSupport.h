// Test helpers for screen effects: classic Vindral tiles and a recording effect that logs every
// call of its contract and does what the test sets up (multiplier, level range, flips).
#pragma once

#include <Dottavel/Effect.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include <memory>
#include <string>
#include <vector>

namespace EffectSupport {

// A classic round-dot tile at a resolution.
inline std::unique_ptr<Vindral> ClassicTile(int A, int B, int M, int N, int maxlevel, double resolution = 2540.0)
{
    auto tile = std::make_unique<Vindral>();
    if (tile->Init(A, B, M, N, 0, 1) != 0 || tile->FillWithStandardHeight(0, nullptr, nullptr, 0, 0, maxlevel) != 0)
        return nullptr;
    tile->setResolution(resolution);
    return tile;
}

// A record with every effect switched off, the default advanced parameters and no curve.
inline scrparams EmptyRecord()
{
    CEffectGroup group(nullptr, nullptr);
    return group.getScreenEffectParams();
}

class RecordingEffect : public CEffect {
public:
    RecordingEffect(std::vector<std::string>& log, int index) : m_log(log), m_index(index) {}

    bool valid = true;
    bool direct = false;
    int multiplier = 1;      // what CalcRequiredTileChanges asks for
    int levelsNeeded = 0;    // raised into the level count when larger
    int rangeStart = 0;      // level range taken with the screen
    int rangeEnd = 0;        // negative: the screen's maxlevel
    int onLevel = -1;        // >= 0: ApplySpecificEffect gives every inside pixel the flips [onLevel]
    int failWith = 0;        // non-zero: ApplySpecificEffect fails with this code
    bool throwText = false;  // ApplySpecificEffect throws its message text

    int GetEffectInfo(const char*, int, double, std::string& text) override
    {
        text = "fake line 1\nfake line 2\nfake line 3";
        return 3;
    }
    bool HasValidParams() override { return valid; }
    int LoadSpecificEffectParams(scrinfo_handle*, const char*) override { return 0; }
    int WriteSpecificEffectParams(rdb_db*, int) override { return 0; }
    int LoadSpecificEffectParams_FromSample(rdb_db*, const char*, double) override { return 0; }
    int WriteSpecificEffectParams_FromSample(rdb_db*, const char*, double) override { return 0; }
    int CalcRequiredTileChanges(Vindral*, int, int, double, int& m, int& levels) override
    {
        m_log.push_back("calc" + std::to_string(m_index));
        required_multiplier = m = multiplier;
        if (levelsNeeded > levels)
            levels = levelsNeeded;
        return 0;
    }
    bool IsDirectEffect() override { return direct; }
    void BindParameters() override { InvalidateScreen(); }
    void SetDefaults() override {}
    void Reset() override { valid = false; }
    int setOriginalScreenForEffect() override
    {
        m_log.push_back("set" + std::to_string(m_index));
        level_start = rangeStart;
        level_end = rangeEnd >= 0 ? rangeEnd : original->getMaxlevel();
        return 0;
    }
    int ApplySpecificEffect() override
    {
        // "single": the effect sees single thresholds only; "flips": the tile carries flips.
        const bool flips = original->HasFlips();
        m_log.push_back("apply" + std::to_string(m_index) + (flips ? ":flips" : ":single"));
        if (throwText)
            throw "step failed in the fake effect";
        if (failWith != 0)
            return SetError("RecordingEffect::ApplySpecificEffect", failWith, "fake failure");
        if (onLevel >= 0 && !flips) {
            if (original->AllocateFlips() != 0)
                return -1;
            const int side = original->getA() + original->getB();
            for (int v = 0; v < side; ++v)
                for (int h = 0; h < side; ++h)
                    if (original->Pixel(v, h)->thr >= 0)
                        original->UpdateFlips(v, h, onLevel, 1);
        }
        return 0;
    }

private:
    std::vector<std::string>& m_log;
    int m_index;
};

// Installs recording effects at the given indexes; the pointers stay owned by the group.
inline std::vector<RecordingEffect*> Install(CEffectGroup& group, std::vector<std::string>& log,
                                             const std::vector<int>& indexes)
{
    std::vector<RecordingEffect*> out;
    for (int i : indexes) {
        auto e = std::make_unique<RecordingEffect>(log, i);
        out.push_back(e.get());
        group.ReplaceEffect(i, std::move(e));
    }
    return out;
}

} // namespace EffectSupport
