// CEffectGroup: the results of the Concentric, groove, highlight and PlateCell effects after they
// were applied or given a screen, and the seamless tile multiplier of the surface patterns.
#include <Dottavel/EffectGroup.h>

#include "Concentric_Priv.h"
#include "PlateCell_Priv.h"
#include "Tavernel_Priv.h"
#include "Wendrill_Priv.h"

#include <algorithm>

int CEffectGroup::GetConcentricResults(double& ring, double& space, int& grade)
{
    static const char* const kWhere = "CEffectGroup::GetConcentricResults";
    auto* effect = dynamic_cast<CConcentric_Priv*>(effects[kEffectConcentric]);
    if (effect == nullptr || !effect->IsActive())
        return SetError(kWhere, -1, "Concentric not active");
    if (effect->GetConcentricResults(ring, space, grade) != 0) {
        SetError(kWhere, *effect, 1);
        effect->ClearErrors();
        return AppendError(kWhere, 0, "Error in pConcentric->GetConcentricResults()");
    }
    warningsFrom(kWhere, *effect, nullptr);
    return GetErrorNr();
}

int CEffectGroup::GetWendrillResults(int& copyComplement, double& angle, double& ruling)
{
    static const char* const kWhere = "CEffectGroup::GetWendrillResults";
    auto* effect = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
    if (effect == nullptr || !effect->IsActive())
        return SetError(kWhere, -1, "Wendrill not active");
    if (effect->GetWendrillResults(copyComplement, angle, ruling) != 0) {
        SetError(kWhere, *effect, 1);
        effect->ClearErrors();
        return AppendError(kWhere, 0, "Error in pWendrill->GetWendrillResults()");
    }
    warningsFrom(kWhere, *effect, nullptr);
    return GetErrorNr();
}

int CEffectGroup::GetTavernelResults(int& highlight, int& shadow)
{
    static const char* const kWhere = "CEffectGroup::GetTavernelResults";
    auto* effect = dynamic_cast<CTavernel_Priv*>(effects[kEffectTavernel]);
    if (effect == nullptr || !effect->IsActive())
        return SetError(kWhere, -1, "Tavernel not active");
    if (effect->GetTavernelResults(&highlight, &shadow) != 0) {
        SetError(kWhere, *effect, 1);
        effect->ClearErrors();
        return AppendError(kWhere, 0, "Error in pTavernel->GetTavernelResults()");
    }
    warningsFrom(kWhere, *effect, nullptr);
    return GetErrorNr();
}

int CEffectGroup::GetPlateCellEffectResult(int& first, int& second, double& third, double& fourth)
{
    static const char* const kWhere = "CEffectGroup::GetPlateCellEffectResult";
    auto* effect = dynamic_cast<CPlateCell_Priv*>(effects[kEffectPlateCell]);
    if (effect == nullptr || !effect->IsActive())
        return SetError(kWhere, -1, "PlateCell not active");
    effect->GetPlateCellResults(second, first, third, fourth);
    first = 1;
    warningsFrom(kWhere, *effect, nullptr);
    return GetErrorNr();
}

int CEffectGroup::calculateRequiredTileMultiplierForSeamless()
{
    if (validAt(kEffectWendrill)) {
        auto* groove = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
        if (groove != nullptr)
            return groove->calculateRequiredTileMultiplierForSeamless();
    }
    auto* plate = dynamic_cast<CPlateCell_Priv*>(effects[kEffectPlateCell]);
    if (plate == nullptr || !plate->HasValidParams())
        return 1;
    return plate->calculateRequiredTileMultiplierForSeamless();
}
