// The order in which the effects' pattern results are collected into a screen entry. A template
// over the answering group, so that the rule where two effects write the same fields is shown
// with a group of any kind.
#pragma once

#include <Kovaterm/ScrResMgr.h>

#include <Dottavel/EffectParameters.h>

#include <string>

namespace Kovaterm {

// Asks each effect with valid parameters for its results: groove, highlight, concentric, plate
// cell. The groove and the plate cell write the same fields (complement, values 1 and 2); the
// plate cell, asked last, stays. Returns false with the failed step in stop; the group's own
// error text stays in the group.
template <class Group> bool CollectPatternResults(Group& group, screntry& entry, std::string& stop)
{
    if (group.HasValidParams(kEffectWendrill)) {
        if (group.GetWendrillResults(entry.complement, entry.patternValue2, entry.patternValue1) != 0) {
            stop = "Error in (m_Private->m_EffectGroup.GetWendrillResults()";
            return false;
        }
    }
    if (group.HasValidParams(kEffectTavernel)) {
        if (group.GetTavernelResults(entry.patternInt2, entry.patternInt3) != 0) {
            stop = "Error in (m_Private->m_EffectGroup.GetTavernelResults()";
            return false;
        }
    }
    if (group.HasValidParams(kEffectConcentric)) {
        if (group.GetConcentricResults(entry.patternValue3, entry.patternValue4, entry.patternInt4) != 0) {
            stop = "Error in (m_Private->m_EffectGroup.GetConcentricResults()";
            return false;
        }
    }
    if (group.HasValidParams(kEffectPlateCell)) {
        if (group.GetPlateCellEffectResult(entry.complement, entry.patternInt5, entry.patternValue2,
                                           entry.patternValue1) != 0) {
            stop = "Error in (m_Private->m_EffectGroup.GetPlateCellEffectResult()";
            return false;
        }
    }
    return true;
}

} // namespace Kovaterm
