// The effects that are not available yet: bound, never valid, refusing to be applied.
#include "PendingEffects_Priv.h"

CPendingEffect_Priv::CPendingEffect_Priv(const CQN_ErrorHandler* parent, const char* name)
    : CEffect(parent), m_name(name)
{
}

int CPendingEffect_Priv::GetEffectInfo(const char*, int, double, std::string& text)
{
    text.clear();
    return 0;
}

int CPendingEffect_Priv::LoadSpecificEffectParams(scrinfo_handle*, const char*)
{
    Invalidate();
    return 0;
}

int CPendingEffect_Priv::WriteSpecificEffectParams(rdb_db*, int)
{
    return 0; // never valid: nothing to write
}

int CPendingEffect_Priv::LoadSpecificEffectParams_FromSample(rdb_db*, const char*, double)
{
    Reset();
    return 0;
}

int CPendingEffect_Priv::WriteSpecificEffectParams_FromSample(rdb_db*, const char*, double)
{
    return 0;
}

int CPendingEffect_Priv::ApplySpecificEffect()
{
    return SetError("CEffect::ApplySpecificEffect", -1, "%s effect not available", m_name);
}

bool CWendrill_Priv::HasConstrains()
{
    return HasValidParams() && params != nullptr && params->wendrill.hastransition == 1;
}
