// The groove effect as far as the group needs it today: bound to its block, never switched on,
// so the group skips it. It is replaced by its own implementation when that effect is built.
#pragma once

#include <Dottavel/Effect.h>

// Shared form of an effect that is not available yet.
class DOTTAVEL_EXPORT CPendingEffect_Priv : public CEffect {
public:
    CPendingEffect_Priv(const CQN_ErrorHandler* parent, const char* name);
    int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) override;
    bool HasValidParams() override { return false; }
    int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) override;
    int WriteSpecificEffectParams(rdb_db* handle, int parent) override;
    int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    bool IsDirectEffect() override { return false; }
    void BindParameters() override { InvalidateScreen(); }
    void SetDefaults() override {}
    void Reset() override {}
    int setOriginalScreenForEffect() override { return 0; }
    int ApplySpecificEffect() override;

private:
    const char* m_name;
};

class DOTTAVEL_EXPORT CWendrill_Priv : public CPendingEffect_Priv {
public:
    explicit CWendrill_Priv(const CQN_ErrorHandler* parent) : CPendingEffect_Priv(parent, "Wendrill") {}
    bool IsQORMode() { return false; }
    bool IsQORPlusMode() { return false; }
    bool HasAMTransition() { return false; }
    // Valid parameters with a transition.
    bool HasConstrains();
};
