// Pattern parameters of screen effects: what the effects would use on each entry's tile, and the
// validity switches of the groove and the highlight effect.
#include "PatternParameters.h"

#include "ScrResMgr_Priv.h"

#include <Dottavel/Filter.h>
#include <Dottavel/Vindral.h>

#include <string>

using namespace Kovaterm;

void ScrResMgr::InvalidateWendrill()
{
    m_priv->effectGroup.InvalidateEffect(kEffectWendrill);
}
bool ScrResMgr::HasValidWendrillParams()
{
    return m_priv->effectGroup.HasValidParams(kEffectWendrill);
}

bool ScrResMgr::HasValidWendrillParams(const screntry* entry)
{
    if (!HasValidWendrillParams() || entry == nullptr)
        return false;
    return !CFilter::InternalFilter(entry->nominalAngle, entry->nominalRuling);
}

void ScrResMgr::InvalidateQuillon()
{
    m_priv->effectGroup.InvalidateEffect(kEffectTavernel);
}
bool ScrResMgr::HasValidQuillonParams()
{
    return m_priv->effectGroup.HasValidParams(kEffectTavernel);
}

int ScrResMgr::CalculateAllPatternParams(double resolution)
{
    if (m_priv->state < kStateFiltered)
        return m_errorHandler.SetError("ScrResMgr::CalculateAllPatternParams", -1,
                                       "Tamblor in wrong state (list not filtered yet)");
    m_errorHandler.ShowInfo(2, "CalculateAllPatternParams(): num_angles=%d\n", GetNumFilteredAngles());
    for (int f = 0; f < GetNumFilteredAngles(); ++f) {
        const int count = GetNumFilteredRulings(f);
        for (int r = 0; r < count; ++r) {
            bool fromSource = false;
            screntry* entry = GetFilteredScrEntry(f, r, &fromSource);
            // An "idem" angle shares its source's entries, which its source computes.
            if (entry == nullptr || fromSource)
                continue;
            GetPatternParams(entry, resolution);
        }
    }
    m_priv->state = kStatePatterns;
    return 0;
}

int ScrResMgr::CalculatePatternParams(double angle, double ruling, double resolution)
{
    m_errorHandler.ShowInfo(2, "CalculatePatternParams(): num_angles=%d\n", GetNumFilteredAngles());
    bool fromSource = false;
    screntry* entry = GetScrEntry(angle, ruling, nullptr, nullptr, &fromSource);
    if (entry == nullptr || fromSource)
        return m_errorHandler.SetError("ScrResMgr::CalculatePatternParams", -1,
                                       "Angle or ruling not found or filtered out (angle=%.0f, ruling=%.0f",
                                       angle, ruling);
    GetPatternParams(entry, resolution);
    return 0;
}

int ScrResMgr::GetPatternParams(screntry* entry, double resolution)
{
    static const char* const where = "ScrResMgr::GetPatternParams";
    if (entry == nullptr)
        return 0;
    m_errorHandler.ShowInfo(2, "GetPatternParams(): Original screen angle=%.1f, ruling=%.1f\n",
                            entry->nominalAngle, entry->nominalRuling);
    CEffectGroup& group = m_priv->effectGroup;
    entry->flagged = false;
    group.ClearErrors();
    group.ClearWarnings();

    std::string stop;
    std::string text;
    {
        Vindral vnd(&m_errorHandler);
        vnd.setResolution(resolution);
        if (vnd.init_simulate(entry->A, entry->B, entry->M, entry->N, entry->levels, 1) != 0) {
            stop = "Error in vnd.init_simulate";
            text = vnd.GetErrorBuffer(true);
        } else if (group.SetEffectParamsForSimulatedScreen(&vnd, entry->reverse, entry->swap,
                                                           entry->nominalRuling) != 0) {
            stop = "Error in m_Private->m_EffectGroup.SetEffectParamsForSimulatedScreen()";
            text = group.GetErrorBuffer(true);
        } else if (!CollectPatternResults(group, *entry, stop)) {
            text = group.GetErrorBuffer(true);
        } else if (group.InWarning()) {
            stop = "Warning in on of the effects";
            text = group.GetWarningBuffer(true);
        }
        // The effects must drop the simulated tile before it goes.
        group.InvalidateScreenAllEffects();
    }
    if (!stop.empty()) {
        m_errorHandler.SetWarning(where, 1101, "%s", text.c_str());
        m_errorHandler.AppendWarning(where, 0, stop.c_str());
        entry->flagged = true;
    }
    return 0;
}
