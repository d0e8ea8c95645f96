// CEffect: the contract of a screen effect. An effect is bound to the parameter block of its group,
// takes an original screen (a Vindral tile it does not own), states the tile size and level
// count it needs and changes the screen. Every operation reports through the effect's own handler.
#pragma once

#include <Dottavel/EffectParameters.h>
#include <Dottavel/ErrorHandler.h>

#include <string>

class Vindral;
struct rdb_db;

class DOTTAVEL_EXPORT CEffect : public CQN_ErrorHandler {
public:
    explicit CEffect(const CQN_ErrorHandler* parent = nullptr);
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // The seventeen operations, in slot order.
    ~CEffect() override;
    virtual void InvalidateScreen();
    // Sets or appends a description of the parameters; the number of lines written.
    virtual int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) = 0;
    virtual double GetResultValue();
    // The cheaper preview form; the base switches the effect off.
    virtual int changeEffectToViewVersion(int mode);
    virtual bool HasValidParams() = 0;
    virtual int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) = 0;
    virtual int WriteSpecificEffectParams(rdb_db* handle, int parent) = 0;
    virtual int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) = 0;
    virtual int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) = 0;
    // The tile multiplier (kept as the required multiplier) and the level count the effect needs.
    virtual int CalcRequiredTileChanges(Vindral* screen, int rotation, int mirror, double ruling, int& multiplier,
                                        int& levels);
    // True: applied straight onto the screen after all others; false: merged over its level range
    // when the screen already has flips.
    virtual bool IsDirectEffect() = 0;
    virtual void BindParameters() = 0;
    virtual void SetDefaults() = 0;
    // The switched-off record: HasValidParams answers false.
    virtual void Reset() = 0;
    virtual int setOriginalScreenForEffect() = 0;
    virtual int ApplySpecificEffect() = 0;

    int Init(scrparams* block);
    void Invalidate();
    bool IsActive() const { return active && original != nullptr; }
    void GetLevelRange(int& start, int& end) const;
    int setOriginalScreen(Vindral* screen, int rotation, int mirror, double ruling, int appliedMultiplier);
    void setOriginalScreenData(Vindral* screen, int rotation, int mirror, double ruling, int appliedMultiplier);
    int ApplyEffect();

    Vindral* getOriginalScreen() const { return original; }
    scrparams* getParameterBlock() const { return params; }
    int getRequiredTileMultiplier() const { return required_multiplier; }
    int getAppliedTileMultiplier() const { return applied_multiplier; }
    double getResolution() const { return resolution; }
    double getScreenAngle() const { return screen_angle; }
    double getNominalAngle() const { return nominal_angle; }
    double getRuling4000() const { return ruling4000; }
    double getNominalRuling() const { return nominal_ruling; }
    double getMinDotStrip() const { return mindot_strip; }

protected:
    Vindral* original = nullptr;
    scrparams* params = nullptr;
    bool active = false;
    double resolution = 0;
    double screen_angle = 0;
    double nominal_angle = 0;
    double ruling4000 = 0;
    double nominal_ruling = 0;
    int rotation = 0;
    int mirror = 0;
    int level_start = 0;
    int level_end = 0;
    int required_multiplier = 1;
    int applied_multiplier = 1;
    double result_value = -1.0;
    double mindot_strip = 0;
};
