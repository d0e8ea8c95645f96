// CEffectGroup: applying the effects to a tile. The tile is first enlarged and given its output
// level count, then the effects run in index order in two passes (an effect that works on single
// thresholds of a tile that already has flips is merged back over its level range), and finally
// the record's press curve maps every threshold.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/Vindral.h>

#include "EffectRealValues.h"
#include "Wendrill_Priv.h"

#include <PressCurves/CorvaneCurve.h>
#include <PressCurves/CorvaneCurveParameters.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace {

const char* const kApply = "CEffectGroup::ApplyEffectsOnScreen";

// Whether the tile prints the same number of pixels at every level from 1 to maxlevel - 1: a tile
// without a tone scale. A pixel prints at level L above its threshold, or, with flips, after an
// odd number of its flips at or below L; the count changes only at the levels where a pixel turns.
bool printsTheSameAtEveryLevel(const Vindral& tile)
{
    const int top = tile.getMaxlevel();
    if (top < 3 || tile.Pixel(0, 0) == nullptr)
        return false;
    std::vector<std::pair<int, int>> turns; // (level, +1 on / -1 off)
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h) {
            const int t = tile.Pixel(v, h)->thr;
            if (t == -3)
                continue;
            if (const flippix* f = tile.Flips(v, h)) {
                for (int k = 0; k < f->nflips; ++k)
                    turns.emplace_back(f->flips[k], k % 2 == 0 ? 1 : -1);
            } else if (t >= 0) {
                turns.emplace_back(t + 1, 1);
            }
        }
    std::sort(turns.begin(), turns.end());
    for (std::size_t i = 0; i < turns.size();) {
        const int level = turns[i].first;
        int change = 0;
        for (; i < turns.size() && turns[i].first == level; ++i)
            change += turns[i].second;
        if (change != 0 && level >= 2 && level <= top - 1)
            return false;
    }
    return true;
}

} // namespace

int CEffectGroup::failFrom(const char* where, CEffect& effect, const char* message)
{
    SetError(where, effect, 0);
    return AppendError(where, 0, message);
}

void CEffectGroup::warningsFrom(const char* where, CQN_ErrorHandler& source, const char* message)
{
    if (!source.InWarning())
        return;
    SetWarning(where, source, 0);
    if (message != nullptr)
        AppendWarning(where, 0, message);
}

int CEffectGroup::RefuseUnusableValues(const char* where)
{
    const EffectRealValues::Parameter* p = EffectRealValues::FirstUnusable(record);
    if (p == nullptr)
        return 0;
    return SetError(where, -1, "%s", EffectRealValues::RefusalText(*p, record).c_str());
}

int CEffectGroup::ChangeRequiredTileProperties(Vindral* tile, int rotation, int mirror, double ruling,
                                               int& multiplier, int& levels)
{
    static const char* const kWhere = "CEffectGroup::ChangeRequiredTileProperties";
    if (tile == nullptr)
        return SetError(kWhere, -1, "Invalid Screen Handle");
    if (RefuseUnusableValues(kWhere) != 0)
        return GetErrorNr();
    int kept = 0;
    for (int i = 0; i < kEffectCount; ++i) {
        if (!validAt(i))
            continue;
        int m = 1;
        int l = tile->getMaxlevel();
        if (effects[i]->CalcRequiredTileChanges(tile, rotation, mirror, ruling, m, l) != 0)
            return failFrom(kWhere, *effects[i], "Error in pEffect->CalcRequiredTileChanges()");
        warningsFrom(kWhere, *effects[i], nullptr);
        kept = std::max(kept, l);
    }
    if (qorPlusMode())
        kept = 5000;
    levels = kept;
    if (ChangeTileGeometry(tile, multiplier, levels) != 0)
        return AppendError(kWhere, 0, "Error in ChangeTileGeometry");
    return GetErrorNr();
}

int CEffectGroup::ChangeTileGeometry(Vindral* tile, int& multiplier, int& levels)
{
    static const char* const kWhere = "CEffectGroup::ChangeTileGeometry";
    if (tile == nullptr)
        return SetError(kWhere, -1, "Invalid Original Screen handle");
    const advanced_parameters_t& a = record.advanced;
    const int64_t minPix = a.min_super_size_cell_pix > 0 ? a.min_super_size_cell_pix : 0;
    const int64_t maxPix = a.max_super_size_cell_pix > 0 ? a.max_super_size_cell_pix : 1000000;
    const int64_t minDot = a.min_super_size_cell_dot > 0 ? a.min_super_size_cell_dot : 0;
    const int64_t maxDot = a.max_super_size_cell_dot > 0 ? a.max_super_size_cell_dot : 0;
    const int64_t P = tile->getTileArea();
    const int64_t dots = int64_t{tile->getM()} * tile->getM() + int64_t{tile->getN()} * tile->getN();

    // K: the largest multiplier whose tile stays within the pixel limit (k * k * P <= maximum).
    int64_t K = 1;
    if (P > 0) {
        K = static_cast<int64_t>(std::floor(std::sqrt(static_cast<double>(maxPix) / static_cast<double>(P))));
        while (K > 1 && K * K * P > maxPix)
            --K;
        while ((K + 1) * (K + 1) * P <= maxPix)
            ++K;
        K = std::max<int64_t>(K, 1);
    }
    int64_t k = 1;
    int64_t Pk = P;
    auto required = [&](int index) -> int64_t {
        return validAt(index) ? effects[index]->getRequiredTileMultiplier() : 1;
    };
    if (const int64_t r = required(kEffectWendrill); r > 1) {
        k = std::min(r, K);
        Pk = k * k * P;
    }
    if (const int64_t r = required(kEffectPlateCell); r > 1) {
        const int64_t g = std::gcd(k, r);
        if (g < r) {
            const int64_t l = k * r / g;
            if (l <= K) {
                k = l;
                Pk = l * l * P;
            }
        }
    }
    if (validAt(kEffectTavernel)) {
        const int64_t t = std::min(K, required(kEffectTavernel));
        if (t > k && t / k > 1) {
            k *= t / k;
            Pk = k * k * P;
        }
    }
    if (minPix > 0 && Pk > 0 && Pk < minPix) {
        const int64_t f = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(minPix) / Pk)));
        if (f * k <= K)
            k *= f;
    }
    if (minDot > 0 && dots > 0) {
        const int64_t D = dots * k * k;
        if (D < minDot) {
            const int64_t f = static_cast<int64_t>(std::ceil(std::sqrt(static_cast<double>(minDot) / D)));
            if (f * k <= K)
                k *= f;
        }
    }
    // The dot limit lowers the multiplier until the enlarged tile's dot count fits.
    if (maxDot > 0)
        while (k > 1 && dots * k * k > maxDot)
            --k;

    multiplier = static_cast<int>(k);
    levels = a.output_max_level > 0 ? a.output_max_level : std::max(tile->getMaxlevel(), levels);
    if (tile->getStatus() >= Ssb::kStatusInitialised) {
        if (tile->Duplicate(multiplier, 1) != 0) {
            SetError(kWhere, *tile, 0);
            return AppendError(kWhere, 0, "Error in pOriginalScreen->Duplicate(()");
        }
        if (tile->SetNewMaxlevel(levels, 1) != 0) {
            SetError(kWhere, *tile, 0);
            return AppendError(kWhere, 0, "Error in pOriginalScreen->SetNewMaxlevel()");
        }
    }
    return 0;
}

int CEffectGroup::ApplyEffectsOnScreen(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier)
{
    if (tile == nullptr)
        return SetError(kApply, -1, "Invalid screen handle");
    if (RefuseUnusableValues(kApply) != 0)
        return GetErrorNr();
    if (tile->Pixel(0, 0) != nullptr) {
        const int side = tile->getA() + tile->getB();
        for (int v = 0; v < side; ++v)
            for (int h = 0; h < side; ++h)
                tile->Pixel(v, h)->secondary = tile->Pixel(v, h)->thr;
    }
    // Effects change a screen's dots, never its tone scale away: a result that prints the same at
    // every level (a groove whose start lies beyond every level gives one) is refused.
    const bool flatBefore = printsTheSameAtEveryLevel(*tile);
    if (effects[kEffectWendrill] != nullptr && qorPlusMode())
        plusModeSequence(tile, rotation, mirror, ruling, appliedMultiplier);
    else
        generalSequence(tile, rotation, mirror, ruling, appliedMultiplier);
    if (!InError() && !flatBefore && printsTheSameAtEveryLevel(*tile))
        return SetError(kApply, -1, "The effects left a tile that prints the same at every level");
    if (!InError())
        applyPressCurve(tile);
    return GetErrorNr();
}

int CEffectGroup::generalSequence(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier)
{
    double highlightLimit = -1;
    if (effects[kEffectWendrill] != nullptr && effects[kEffectWendrill]->GetResultValue() > 0)
        highlightLimit = effects[kEffectWendrill]->GetResultValue();
    std::vector<int> deferred;
    for (int i = 0; i < kEffectCount; ++i) {
        if (!validAt(i))
            continue;
        CEffect& e = *effects[i];
        std::string message;
        if (HasConstrains(i, message)) {
            SetError(kApply, -1, "%s", message.c_str());
            return AppendError(kApply, 0, "Error in HasConstrains()");
        }
        if (e.setOriginalScreen(tile, rotation, mirror, ruling, appliedMultiplier) != 0)
            return failFrom(kApply, e, "Error in pEffect->setOriginalScreen()");
        if (!e.IsActive())
            continue;
        if ((highlightLimit > 0 && i != kEffectWendrill) || e.IsDirectEffect() || tile->HasFlips()) {
            deferred.push_back(i);
            continue;
        }
        if (e.ApplyEffect() != 0)
            return failFrom(kApply, e, "Error in pEffect->ApplyEffect(pass 1)");
        warningsFrom(kApply, e, "Warning in pEffect->ApplyEffect(pass 1)");
    }
    for (int i : deferred)
        if (!effects[i]->IsDirectEffect() && mergePass(tile, *effects[i], i, highlightLimit) != 0)
            return GetErrorNr();
    for (int i : deferred) {
        CEffect& e = *effects[i];
        if (!e.IsDirectEffect())
            continue;
        if (e.ApplyEffect() != 0)
            return failFrom(kApply, e, "Error in pEffect->ApplyEffect(pass 1)");
        warningsFrom(kApply, e, "Warning in pEffect->ApplyEffect(pass 1)");
    }
    return 0;
}

int CEffectGroup::mergePass(Vindral* tile, CEffect& e, int index, double highlightLimit)
{
    // A tile deferred for the highlight limit may have no flips yet: its single thresholds are the
    // table the effect's result is merged into.
    if (!tile->HasFlips() && tile->ConvertToFlips() != 0) {
        SetError(kApply, *tile, 0);
        return AppendError(kApply, 0, "Error in pscreen->ConvertToFlips()");
    }
    const int flag = tile->getMultithresholdFlag();
    flippix** saved = tile->ReleaseFlipArray();
    tile->setMultithresholdFlag(0);
    auto restore = [&]() {
        tile->AdoptFlipArray(saved);
        tile->setMultithresholdFlag(flag);
    };
    if (e.ApplyEffect() != 0) {
        restore();
        return failFrom(kApply, e, "Error in pEffect->ApplyEffect(pass 3)");
    }
    warningsFrom(kApply, e, "Error in pEffect->ApplyEffect(pass 3)");
    int start = -1, end = -1;
    e.GetLevelRange(start, end);
    if (!tile->HasFlips() && tile->ConvertToFlips() != 0) {
        restore();
        SetError(kApply, *tile, 0);
        return AppendError(kApply, 0, "Error in pscreen->ConvertToFlips()");
    }
    tile->setMultithresholdFlag(flag);
    const int A = tile->getA(), B = tile->getB();
    int rc = 0;
    if (start < 1) {
        const double limit = highlightLimit > 0 && index != kEffectWendrill ? highlightLimit : -1.0;
        flippix** fresh = tile->ReleaseFlipArray();
        tile->AdoptFlipArray(saved);
        rc = tile->MergeFlips_AMHighlightRange(fresh, end, limit);
        CMultithresholdSsb::FreeFlips(A, B, fresh);
        if (rc != 0) {
            SetError(kApply, *tile, 0);
            return AppendError(kApply, 0, "Error in pscreen->MergeFlips_AMHighlightRange(end)");
        }
    } else if (end >= tile->getMaxlevel()) {
        if (effects[kEffectTavernel] != nullptr && effects[kEffectTavernel] != &e) {
            int hs = -1, he = -1;
            effects[kEffectTavernel]->GetLevelRange(hs, he);
            start = std::max(start, he);
        }
        rc = tile->MergeFlips_AMHighlightRange(saved, start, -1.0);
        CMultithresholdSsb::FreeFlips(A, B, saved);
        if (rc != 0) {
            SetError(kApply, *tile, 0);
            return AppendError(kApply, 0, "Error in pscreen->MergeFlips_AMHighlightRange(start)");
        }
    } else {
        flippix** fresh = tile->ReleaseFlipArray();
        tile->AdoptFlipArray(saved);
        rc = tile->MergeFlips(fresh, start, end);
        CMultithresholdSsb::FreeFlips(A, B, fresh);
        if (rc != 0) {
            SetError(kApply, *tile, 0);
            return AppendError(kApply, 0, "Error in pscreen->MergeFlips()");
        }
    }
    warningsFrom(kApply, *tile, nullptr);
    return 0;
}

int CEffectGroup::plusModeSequence(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier)
{
    CEffect* highlight = effects[kEffectTavernel];
    CEffect& groove = *effects[kEffectWendrill];
    const bool grooveOnly = highlight == nullptr || !highlight->HasValidParams() || amTransition();
    if (grooveOnly) {
        tile->AssignClusterIdx(nullptr, 0);
    } else {
        if (highlight->setOriginalScreen(tile, rotation, mirror, ruling, appliedMultiplier) != 0)
            return failFrom(kApply, *highlight, "Error in pTavernelEffect->setOriginalScreen()");
        if (highlight->ApplyEffect() != 0)
            return failFrom(kApply, *highlight, "Error in pTavernelEffect->ApplyEffect(pass 1)");
        warningsFrom(kApply, *highlight, "Warning in pTavernelEffect->ApplyEffect(pass 1)");
    }
    if (groove.setOriginalScreen(tile, rotation, mirror, ruling, appliedMultiplier) != 0)
        return failFrom(kApply, groove, "Error in pWendrillEffect->setOriginalScreen()");
    if (groove.ApplyEffect() != 0)
        return failFrom(kApply, groove, "Error in pWendrillEffect->ApplyEffect(pass 1)");
    warningsFrom(kApply, groove, "Warning in pWendrillEffect->ApplyEffect(pass 1)");
    return 0;
}

int CEffectGroup::applyPressCurve(Vindral* tile)
{
    if (!curveNamed())
        return 0;
    const std::string name(record.advanced.curve, strnlen(record.advanced.curve, sizeof record.advanced.curve));
    CorvaneCurveParameters parameters(5.0, 85.0);
    if (parameters.SetCorvaneParameters(name.c_str()) != 0)
        return SetError(kApply, -1, "Invalid Curve %s", name.c_str());
    if (!parameters.defined)
        return 0;
    CCorvaneCurve curve;
    const int rc = curve.ConstructCurve(parameters);
    if (rc != 0)
        return SetError(kApply, -1, "Error %d in theCorvaneCurve->ConstructCurve(%s)", rc,
                        parameters.toString().c_str());
    if (tile->ApplyCurve(&curve) != 0) {
        SetError(kApply, *tile, 0);
        return AppendError(kApply, 0, "Error in pscreen->ApplyCurve()");
    }
    return 0;
}

int CEffectGroup::SetEffectParamsForSimulatedScreen(Vindral* tile, int rotation, int mirror, double ruling)
{
    static const char* const kWhere = "CEffectGroup::SetEffectParamsForSimulatedScreen";
    if (tile == nullptr)
        return SetError(kWhere, -1, "Invalid screen handle");
    int m = 1, l = tile->getMaxlevel();
    if (ChangeRequiredTileProperties(tile, rotation, mirror, ruling, m, l) != 0)
        return AppendError(kWhere, 0, "Error in ChangeRequiredTileProperties()");
    if (qorPlusMode()) {
        CEffect* highlight = effects[kEffectTavernel];
        if (highlight != nullptr && highlight->HasValidParams() && !amTransition()) {
            if (highlight->setOriginalScreen(tile, rotation, mirror, ruling, 1) != 0)
                return failFrom(kWhere, *highlight, "Error in pTavernelEffect->setOriginalScreen()");
            warningsFrom(kWhere, *highlight, "Warning in pTavernelEffect->ApplyEffect(pass 1)");
        }
        CEffect& groove = *effects[kEffectWendrill];
        if (groove.setOriginalScreen(tile, rotation, mirror, ruling, 1) != 0)
            return failFrom(kWhere, groove, "Error in pWendrillEffect->setOriginalScreen()");
        warningsFrom(kWhere, groove, "Warning in pWendrillEffect->ApplyEffect(pass 1)");
        return 0;
    }
    for (int i = 0; i < kEffectCount; ++i) {
        if (!validAt(i))
            continue;
        std::string message;
        if (HasConstrains(i, message))
            return AppendError(kWhere, 0, message.c_str());
        if (effects[i]->setOriginalScreen(tile, rotation, mirror, ruling, 1) != 0)
            return failFrom(kWhere, *effects[i], "Error in pEffect->setOriginalScreen()");
        warningsFrom(kWhere, *effects[i], nullptr);
    }
    return 0;
}
