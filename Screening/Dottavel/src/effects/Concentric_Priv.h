// CConcentric_Priv: the Concentric effect. Every dot of the original screen becomes a set of
// alternating black and white rings of given pixel widths; the screen is left as a multi-threshold
// tile whose single thresholds are the first flips. Tiles built from a K, L, M description with
// the round-to-diamond dot take the pixel-wise ring generator; all others keep their own dot
// growth order and get ring curves laid over it.
#pragma once

#include <Dottavel/Effect.h>

#include <string>
#include <vector>

struct RingCurveSet;

class DOTTAVEL_EXPORT CConcentric_Priv : public CEffect {
public:
    explicit CConcentric_Priv(const CQN_ErrorHandler* parent = nullptr);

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
    int setOriginalScreenForEffect() override { return 0; }
    int ApplySpecificEffect() override;

    int GetConcentricResults(double& ring, double& space, int& grade);
    int MakeConcentricScreenUsingPorvellCurves(double ring, double space, int grade);

    static concentric_properties_t Defaults();
    // The angle in degrees (plus 360 when negative) modulo 90 is below 0.5.
    static bool IsOrthogonalAngle(double angle);
    // The level count of the curve path: maxlevel, or CONCENTRIC_MAX_NUMLEVELS when set, at most 4095.
    static int CurveLevelCount(int maxlevel);
    // The flip list of every screen step 0 .. levels-1 from the ring curves: each step lists the
    // tone levels at which it turns black, white again, and so on.
    static std::vector<std::vector<int>> StepFlipLists(int levels, const RingCurveSet& set, int pixelAreaLin);
    // Gives every inside pixel of the screen the flips of its step; an empty list fails.
    int AssignStepFlips(const std::vector<std::vector<int>>& steps);

private:
    int applyGenerator(double ring, double space);
    // Linearisation and conversion to single thresholds; a failure is thrown as its text.
    void finishScreen();

    concentric_properties_t* m_props = nullptr;
};
