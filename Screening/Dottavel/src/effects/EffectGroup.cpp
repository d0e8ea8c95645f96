// CEffectGroup: construction, the record and its blocks, access to the five effects, the queries of
// the screen manager (screen mode, support dot, smallest printable dot, transition points), the
// rules on combining them, the description texts and the merge of another group's effects.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/StringFormatter.h>

#include "CellCenter_Priv.h"
#include "Concentric_Priv.h"
#include "PlateCell_Priv.h"
#include "Tavernel_Priv.h"
#include "Wendrill_Priv.h"

#include <cmath>
#include <cstring>
#include <new>

using Screening::CStringFormatter;

CEffectGroup::CEffectGroup(const CQN_ErrorHandler* parent) : CQN_ErrorHandler("EFFECTGRP", parent)
{
    Init(nullptr, parent);
}

CEffectGroup::CEffectGroup(const scrparams* rec, const CQN_ErrorHandler* parent) : CQN_ErrorHandler("EFFECTGRP", parent)
{
    Init(rec, parent);
}

CEffectGroup::~CEffectGroup()
{
    DestroyEffects();
}

CEffectGroup& CEffectGroup::operator=(const CEffectGroup& other)
{
    if (this != &other)
        SetEffectsParameter(&other.record);
    return *this;
}

int CEffectGroup::Init(const scrparams* rec, const CQN_ErrorHandler* parent)
{
    InitErrorHandler("EFFECTGRP", parent);
    // A record given from this group's own copy must survive the clearing below.
    const scrparams copy = rec != nullptr ? *rec : scrparams{};
    DestroyEffects();
    record = scrparams{};
    return CreateEffects(rec != nullptr ? &copy : nullptr);
}

int CEffectGroup::CreateEffects(const scrparams* rec)
{
    static const char* const kWhere = "CEffectGroup::CreateEffects";
    struct Creation {
        int index;
        CEffect* (*make)(const CQN_ErrorHandler*);
        const char* message;
    };
    static const Creation kCreations[] = {
        {kEffectConcentric, [](const CQN_ErrorHandler* p) -> CEffect* { return new (std::nothrow) CConcentric_Priv(p); },
         "Not enough memory to create CConcentric_Priv"},
        {kEffectTavernel, [](const CQN_ErrorHandler* p) -> CEffect* { return new (std::nothrow) CTavernel_Priv(p); },
         "Not enough memory to create CTavernel_Priv"},
        {kEffectWendrill, [](const CQN_ErrorHandler* p) -> CEffect* { return new (std::nothrow) CWendrill_Priv(p); },
         "Not enough memory to create CWendrill_Priv"},
        {kEffectCellCenter,
         [](const CQN_ErrorHandler* p) -> CEffect* { return new (std::nothrow) CCellCenter_Priv(p); },
         "Not enough memory to create CCellCenter"},
        {kEffectPlateCell, [](const CQN_ErrorHandler* p) -> CEffect* { return new (std::nothrow) CPlateCell_Priv(p); },
         "Not enough memory to create CPlateCell_Priv"},
    };
    for (const Creation& c : kCreations) {
        if (effects[c.index] != nullptr)
            continue;
        effects[c.index] = c.make(this);
        if (effects[c.index] == nullptr)
            return SetError(kWhere, -1, "%s", c.message);
        effects[c.index]->Init(&record);
    }
    if (SetEffectsParameter(rec) != 0)
        return SetError(kWhere, -1, "Error in SetEffectsParameter()");
    return 0;
}

void CEffectGroup::DestroyEffects()
{
    for (CEffect*& e : effects) {
        delete e;
        e = nullptr;
    }
}

int CEffectGroup::SetEffectsParameter(const scrparams* rec)
{
    if (rec == nullptr) {
        InvalidateAllEffects();
        return 0;
    }
    if (rec != &record)
        record = *rec;
    struct Step {
        int index;
        const char* message;
    };
    static const Step kSteps[] = {
        {kEffectConcentric, "Could not initialise parameters for Concentric screen"},
        {kEffectTavernel, "Could not initialise parameters for Tavernel screen"},
        {kEffectWendrill, "Could not initialise parameters for Wendrill screen"},
        {kEffectCellCenter, "Could not initialise parameters for CellCentered screen"},
        {kEffectPlateCell, "Could not initialise parameters for Placell Patterning"},
    };
    for (const Step& s : kSteps)
        if (effects[s.index] == nullptr || effects[s.index]->Init(&record) != 0)
            return SetError("CEffectGroup::SetEffectsParameter", -1, "%s", s.message);
    return 0;
}

int CEffectGroup::ReplaceEffect(int index, std::unique_ptr<CEffect> effect)
{
    if (!validIndex("CEffectGroup::ReplaceEffect", index))
        return GetErrorNr();
    delete effects[index];
    effects[index] = effect.release();
    if (effects[index] != nullptr && effects[index]->Init(&record) != 0)
        return SetError("CEffectGroup::ReplaceEffect", *effects[index], 0);
    return 0;
}

bool CEffectGroup::validIndex(const char* where, int index)
{
    if (index >= 0 && index < kEffectCount)
        return true;
    SetError(where, -1, "Invalid Effect Index %d", index);
    return false;
}

CEffect* CEffectGroup::getEffect(int index)
{
    return validIndex("CEffectGroup::getEffect", index) ? effects[index] : nullptr;
}

const CEffect* CEffectGroup::getEffect(int index) const
{
    return index >= 0 && index < kEffectCount ? effects[index] : nullptr;
}

bool CEffectGroup::HasValidParams(int index)
{
    return validIndex("CEffectGroup::HasValidParams", index) && validAt(index);
}

bool CEffectGroup::hasEffect(int index)
{
    return validIndex("CEffectGroup::hasEffect", index) && validAt(index);
}

bool CEffectGroup::curveNamed() const
{
    return strnlen(record.advanced.curve, sizeof record.advanced.curve) >= 2;
}

bool CEffectGroup::HasAnEffect()
{
    for (int i = 0; i < kEffectCount; ++i)
        if (validAt(i))
            return true;
    return curveNamed();
}

bool CEffectGroup::hasSurfaceEffect()
{
    return validAt(kEffectWendrill) || validAt(kEffectPlateCell) || validAt(kEffectCellCenter);
}

void CEffectGroup::InvalidateEffect(int index)
{
    if (validIndex("CEffectGroup::InvalidateEffect", index) && effects[index] != nullptr)
        effects[index]->Invalidate();
}

void CEffectGroup::InvalidateAllEffects()
{
    for (CEffect* e : effects)
        if (e != nullptr)
            e->Invalidate();
    scrinfo_get_default_advanced_parameters(&record.advanced);
}

void CEffectGroup::InvalidateScreenAllEffects()
{
    for (CEffect* e : effects)
        if (e != nullptr)
            e->InvalidateScreen();
}

namespace {

template <class Block>
bool changeBlock(CEffect* effect, Block& target, const Block* block)
{
    if (effect == nullptr)
        return false;
    if (block == nullptr) {
        effect->Invalidate();
    } else {
        target = *block;
        effect->BindParameters();
    }
    return effect->HasValidParams();
}

} // namespace

bool CEffectGroup::ChangeConcentricEffectParameter(const concentric_properties_t* block)
{
    return changeBlock(effects[kEffectConcentric], record.concentric, block);
}

bool CEffectGroup::ChangeTavernelEffectParameter(const quillon_properties_t* block)
{
    return changeBlock(effects[kEffectTavernel], record.quillon, block);
}

bool CEffectGroup::ChangeCellCenterEffectParameter(const cellcenter_properties_t* block)
{
    return changeBlock(effects[kEffectCellCenter], record.cellcenter, block);
}

bool CEffectGroup::ChangeWendrillEffectParameter(const wendrill_properties_t* block)
{
    return changeBlock(effects[kEffectWendrill], record.wendrill, block);
}

bool CEffectGroup::ChangePlateCellEffectParameter(const platecell_properties_t* block)
{
    return changeBlock(effects[kEffectPlateCell], record.platecell, block);
}

bool CEffectGroup::ChangeTavernelEffectParameter_Highlights(const quillon_properties_t* block)
{
    CTavernel_Priv* effect = highlightEffect();
    if (effect == nullptr)
        return false;
    if (block != nullptr)
        effect->setHighlightParameters(block); // rebinds the effect
    return effect->hasHighlightEffect();
}

bool CEffectGroup::ChangeTavernelEffectParameter_Shadows(const quillon_properties_t* block)
{
    CTavernel_Priv* effect = highlightEffect();
    if (effect == nullptr)
        return false;
    if (block != nullptr)
        effect->setShadowParameters(block);
    return effect->hasShadowEffect();
}

void CEffectGroup::ChangeAdvancedParameter(const advanced_parameters_t* block)
{
    if (block == nullptr)
        scrinfo_get_default_advanced_parameters(&record.advanced);
    else
        record.advanced = *block;
    InvalidateScreenAllEffects();
}

int CEffectGroup::changeEffectsToViewVersion(int mode)
{
    for (CEffect* e : effects)
        if (e != nullptr && e->changeEffectToViewVersion(mode) != 0) {
            SetError("CEffectGroup::changeEffectsToViewVersion", *e, 0);
            return AppendError("CEffectGroup::changeEffectsToViewVersion", 0,
                               "Error in pEffect->changeEffectToViewVersion()");
        }
    return 0;
}

CEffectGroup::FennimaxScreenMode CEffectGroup::getFennimaxScreenMode()
{
    if (validAt(kEffectWendrill)) {
        auto* groove = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
        if (groove == nullptr || !groove->IsQORMode())
            return kFennimaxAM;
        if (!groove->IsQORPlusMode())
            return kFennimaxQOR;
        return groove->HasAMTransition() ? kFennimaxQOR : kFennimaxQORPlus;
    }
    if (validAt(kEffectPlateCell) || validAt(kEffectCellCenter) || validAt(kEffectConcentric))
        return kFennimaxAM;
    return kFennimaxNone;
}

CTavernel_Priv* CEffectGroup::highlightEffect() const
{
    return dynamic_cast<CTavernel_Priv*>(effects[kEffectTavernel]);
}

CWendrill_Priv* CEffectGroup::qorPlusGroove() const
{
    auto* groove = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
    return groove != nullptr && groove->HasValidParams() && groove->IsQORPlusMode() ? groove : nullptr;
}

CEffectGroup::SupportDotTypes CEffectGroup::getSupportDot(int& size)
{
    size = 0;
    int type = kSupportDotNone;
    if (CWendrill_Priv* groove = qorPlusGroove())
        type = groove->GetAMMindotMode(size);
    else if (CTavernel_Priv* effect = highlightEffect())
        type = effect->getSupportDot(size);
    switch (type) {
    case kSupportDot:
        return kSupportDot;
    case kSupportDotDoubleRuling:
        return kSupportDotDoubleRuling;
    default:
        size = 0;
        return kSupportDotNone;
    }
}

int CEffectGroup::getSmallestPrintableDot(double ruling)
{
    CTavernel_Priv* effect = highlightEffect();
    return effect != nullptr ? effect->getSmallestPrintableDot(ruling) : 0;
}

bool CEffectGroup::getHLTransitionPoint(double ruling, double resolution, int& pixels, double& size,
                                        double& coverage)
{
    pixels = 0;
    coverage = 0;
    CTavernel_Priv* effect = highlightEffect();
    if (effect == nullptr || !effect->HasValidParams())
        return false;
    if (effect->getHLTransitionPoint(ruling, resolution, pixels, size, coverage) < 0)
        return false;
    if (pixels < 1)
        return false;
    if (CWendrill_Priv* groove = qorPlusGroove()) {
        int a = 0, b = 0, c = 0;
        double d = 1.0;
        if (groove->GetAMTransitionParams(a, b, c, d)) {
            // The AM part of the tile runs on its own level scale.
            coverage /= d;
        } else {
            // Without AM transition every dot starts as a block of eight cells of the rebuilt tile:
            // a round dot of eight times the pixels (counted in double, it may not fit an int).
            const double m = 8.0 * pixels;
            size = coverage = 0;
            if (ruling > 1 && resolution > 1) {
                const double q = 25400.0 / resolution;
                const double cell = resolution / ruling;
                size = 2 * std::sqrt(m * q * q / 3.14159265358979323846);
                coverage = m / (cell * cell);
            }
        }
    }
    return true;
}

bool CEffectGroup::getSHTransitionPoint(double ruling, double resolution, int& pixels, double& size,
                                        double& coverage)
{
    pixels = 0;
    coverage = 0;
    CTavernel_Priv* effect = highlightEffect();
    if (effect == nullptr || !effect->HasValidParams())
        return false;
    if (effect->getSHTransitionPoint(ruling, resolution, pixels, size, coverage) < 0)
        return false;
    return pixels > 0;
}

bool CEffectGroup::grooveTransition() const
{
    auto* groove = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
    return groove != nullptr && groove->HasConstrains();
}

bool CEffectGroup::qorPlusMode() const
{
    return qorPlusGroove() != nullptr;
}

bool CEffectGroup::amTransition() const
{
    auto* groove = dynamic_cast<CWendrill_Priv*>(effects[kEffectWendrill]);
    return groove != nullptr && groove->HasAMTransition();
}

bool CEffectGroup::HasConstrains(int index, std::string& message)
{
    message.clear();
    if (index < 0 || index >= kEffectCount || effects[index] == nullptr) {
        message = "Invalid Effect Index";
        return true;
    }
    if (!validAt(index))
        return false;
    const bool transition = grooveTransition();
    switch (index) {
    case kEffectConcentric:
        if (transition)
            message = "Concentric screen can not be combined with Wendrill screen transition ";
        if (validAt(kEffectCellCenter))
            message += "Concentric screen can not be combined with CellCenter screening ";
        break;
    case kEffectCellCenter:
        if (transition)
            message += "CellCenter screening can not be combined with Wendrill screen with transition ";
        if (validAt(kEffectConcentric))
            message += "CellCentered screening con not be combined with Concentric Screening";
        break;
    case kEffectWendrill:
        if (transition && validAt(kEffectCellCenter))
            message += "Wendrill screen with transistion can not be combined with CellCenter screening ";
        if (validAt(kEffectPlateCell))
            message += "Wendrill screen can not be combined with PlateCell Patterning";
        break;
    case kEffectPlateCell:
        if (validAt(kEffectWendrill))
            message += "PlateCell can not be combined with Wendrill screen";
        break;
    default:
        break;
    }
    return !message.empty();
}

int CEffectGroup::GetScreenEffectsInfo(const char* indent, double resolution, int flags, std::string& text)
{
    text.clear();
    int count = 0;
    for (CEffect* e : effects) {
        if (e == nullptr || !e->HasValidParams())
            continue;
        std::string own;
        const int n = e->GetEffectInfo(indent, flags, resolution, own);
        count += n;
        if (n > 0) {
            text += own;
            text += "\n";
            count += n;
        }
    }
    if (curveNamed()) {
        text += indent != nullptr ? indent : "";
        text += "Screen curve: ";
        text.append(record.advanced.curve, strnlen(record.advanced.curve, sizeof record.advanced.curve));
        ++count;
    }
    return count;
}

int CEffectGroup::getEffectInfo(const char* indent, int index, int flags, double resolution, std::string& text)
{
    if (!validIndex("CEffectGroup::getEffectInfo", index) || effects[index] == nullptr)
        return 0;
    return effects[index]->GetEffectInfo(indent, flags, resolution, text);
}

int CEffectGroup::getAdvancedParamsInfo(int, std::string& text) const
{
    const advanced_parameters_t& a = record.advanced;
    const std::string curve(a.curve, strnlen(a.curve, sizeof a.curve));
    text.clear();
    const char* in = "";
    CStringFormatter::AppendFormat(text, "%s Screen Perforation - Advanced Parameters \n", in);
    CStringFormatter::AppendFormat(text, "%s\t Copy compl. angles (exact)\t%d \n", in, a.copy_compl_angles_exact);
    CStringFormatter::AppendFormat(text, "%s\t Copy compl. angles (approx)\t%d \n", in, a.copy_compl_angles_approx);
    CStringFormatter::AppendFormat(text, "%s\t Prevent angles close to 0/45/90:\t%d \n", in, a.prevent_close_to_45);
    CStringFormatter::AppendFormat(text, "%s\t Distance from 0/45/90 angle:\t%.1f \n", in, a.distance_from_45_deg);
    CStringFormatter::AppendFormat(text, "%s\t Wendrill follows screen chain:\t%d \n", in, a.follow_chain);
    CStringFormatter::AppendFormat(text, "%s\t Wendrill max angle fault (exact):\t%.1f \n", in, a.max_angle_fault_deg);
    CStringFormatter::AppendFormat(text, "%s\t Wendrill max ruling fault (exact):\t%.1f \n", in,
                                   a.max_ruling_fault_lpi);
    CStringFormatter::AppendFormat(text, "%s\t min supercell size pix:\t%d \n", in, a.min_super_size_cell_pix);
    CStringFormatter::AppendFormat(text, "%s\t max supercell size pix:\t%d \n", in, a.max_super_size_cell_pix);
    CStringFormatter::AppendFormat(text, "%s\t min supercell size dot:\t%d \n", in, a.min_super_size_cell_dot);
    CStringFormatter::AppendFormat(text, "%s\t max supercell size dot:\t%d \n", in, a.max_super_size_cell_dot);
    CStringFormatter::AppendFormat(text, "%s\t output maxlevel:\t%d \n", in, a.output_max_level);
    CStringFormatter::AppendFormat(text, "%s\t Screen end equals pattern start:\t%d \n", in,
                                   a.screen_ends_at_pattern_start);
    CStringFormatter::AppendFormat(text, "%s\t Curve:\t%s \n", in, curve.c_str());
    return 13;
}

int CEffectGroup::MergeEffects(CEffectGroup& other)
{
    if (!other.HasAnEffect())
        return 0;
    if (other.validAt(kEffectConcentric))
        ChangeConcentricEffectParameter(&other.record.concentric);
    if (other.validAt(kEffectTavernel)) {
        auto* theirs = dynamic_cast<CTavernel_Priv*>(other.effects[kEffectTavernel]);
        auto* ours = dynamic_cast<CTavernel_Priv*>(effects[kEffectTavernel]);
        if (theirs != nullptr && ours != nullptr) {
            if (theirs->hasHighlightEffect())
                ours->setHighlightParameters(&other.record.quillon);
            if (theirs->hasShadowEffect())
                ours->setShadowParameters(&other.record.quillon);
            ours->BindParameters();
        }
    }
    if (other.validAt(kEffectCellCenter))
        ChangeCellCenterEffectParameter(&other.record.cellcenter);
    if (other.validAt(kEffectWendrill) && effects[kEffectWendrill] != nullptr) {
        record.wendrill = other.record.wendrill;
        effects[kEffectWendrill]->BindParameters();
    }
    if (other.validAt(kEffectPlateCell))
        ChangePlateCellEffectParameter(&other.record.platecell);
    return 0;
}
