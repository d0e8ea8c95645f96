// Screen description texts: the effect description (or the screen generation parameters), the
// basic line with dot, angle and ruling, and the tile line of a screen entry.
#include "ScreenDescription.h"

#include "Paths.h"
#include "ScrResMgr_Priv.h"

#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/Vindral.h>

#include <string>

using namespace Kovaterm;

namespace {

constexpr int kNoBasicLine = 0x20;
constexpr int kTileLine = 0x40;
constexpr int kLongForm = 0x100;
constexpr int kNoEffects = 0x400;
constexpr int kScreenGenParameters = 0x800;

// The degree sign in UTF-8, like the effect texts joined to these lines.
#define KOVATERM_DEGREE "\xC2\xB0"

} // namespace

int ScrResMgr::getScreenInfo(int filtered, int ruling, double resolution, const std::string& unit, int flags,
                             std::string& text)
{
    // With a dynamic cell the screen described is the customised one built from it.
    const screntry* entry =
        IsMorvilex() ? &m_priv->customScreenEntry : GetFilteredScrEntry(filtered, ruling, nullptr);
    if (entry == nullptr) {
        text = "Invalid screen angle or ruling index";
        return 1;
    }
    return getScreenInfo(entry, resolution, unit, flags, text);
}

int ScrResMgr::getScreenInfo(const screntry* entry, double resolution, const std::string& unit, int flags,
                             std::string& text)
{
    static const char* const where = "ScrResMgr::getScreenInfo";
    text.clear();
    if (entry == nullptr) {
        text = "Invalid screen angle or ruling index";
        return 1;
    }
    int pieces = 0;
    if ((flags & kNoEffects) == 0) {
        Vindral vnd(&m_errorHandler);
        vnd.setResolution(resolution);
        vnd.init_simulate(entry->A, entry->B, entry->M, entry->N, entry->levels, 1);
        CEffectGroup& group = m_priv->effectGroup;
        // Quiet while describing: no debug lines, warnings stay warnings.
        const int errorDetail = group.SetErrorMessageDetail(0);
        const int warningDetail = group.SetWarningMessageDetail(0);
        const int treatment = group.SetWarningTreatment(3);
        const int debug = group.SetDebugLevel(0, 0, 0, 3);
        auto restore = [&] {
            group.InvalidateScreenAllEffects();
            group.SetDebugLevel(debug, errorDetail, warningDetail, treatment);
        };
        if (group.SetEffectParamsForSimulatedScreen(&vnd, entry->reverse, entry->swap,
                                                    entry->nominalRuling) != 0) {
            restore();
            m_errorHandler.SetError(where, group, 1);
            return m_errorHandler.AppendError(where, 0,
                                              "Error in m_EffectGroup.SetEffectParamsForSimulatedScreen()");
        }
        std::string piece;
        if ((flags & kScreenGenParameters) != 0) {
            const CFilter off;
            screengendatarecord record;
            int kinds[screengendatarecord::kNumParameters] = {0};
            const int count = CScreenGenDB::ScreenParams2ScreenGenDBParameters(&group.getScreenEffectParams(),
                                                                               off, &record, kinds);
            piece = ScreenGenParametersPiece(count, record.parameters, kinds);
            pieces = 1;
        } else {
            pieces = group.GetScreenEffectsInfo("", resolution, flags, piece);
        }
        text += piece;
        restore();
    }
    if ((flags & kNoBasicLine) == 0) {
        std::string basic;
        if (getBasicScreenInfo(entry, resolution, unit, flags, basic) > 0) {
            if (pieces > 0)
                text += "\n";
            text += basic;
            ++pieces;
        }
    }
    if ((flags & kTileLine) != 0) {
        if (pieces > 0)
            text += "\n";
        text += NumberText::format("Tile: A=%d B=%d M=%d N=%d Lvls=%d", entry->A, entry->B, entry->M,
                                   entry->N, entry->levels);
        ++pieces;
    }
    return pieces;
}

int ScrResMgr::getBasicScreenInfo(const screntry* entry, double resolution, const std::string& unit,
                                  int flags, std::string& text) const
{
    text.clear();
    if (entry == nullptr)
        return 0;
    std::string dotCode = GetOriginalDot();
    std::string dotName = GetOriginalDotName();
    double angle = entry->nominalAngle + (CFilter::IsOffsetAngle(entry->nominalAngle) ? 0.0 : 0.5);
    double ruling = entry->nominalRuling;
    // A dynamic cell names its own dot, angle and ruling (a CSB cell has neither angle nor ruling: -1).
    if (m_priv->morvilex.HasValidProperties())
        m_priv->morvilex.getMorvilexScreenInfo(dotCode, dotName, angle, ruling);
    return getBasicScreenInfo(dotCode, dotName, angle, ruling, resolution, unit, flags, text);
}

int ScrResMgr::getBasicScreenInfo(const std::string& dotCode, const std::string& dotName, double angle,
                                  double ruling, double resolution, const std::string& unit, int flags,
                                  std::string& text)
{
    int level = flags & 15;
    if (level < 1 || level > 3)
        level = 3;
    const bool perCm = EqualsNoCase(unit, "lpcm");
    const char* u = perCm ? "lpcm" : "lpi";
    double value = ruling * resolution / 4000.0;
    if (perCm)
        value /= 2.54;
    std::string dot = dotCode;
    if (StartsWithNoCase(dotCode, "conporvell"))
        dot = "Quorvex";
    else if (StartsWithNoCase(dotCode, "conostrum"))
        dot = "Ostrum";
    const char* d = dot.c_str();
    const char* n = dotName.c_str();
    if ((flags & kLongForm) != 0) {
        if (level == 1)
            text =
                NumberText::format("Dot=%s (%s), Angle=%.1f" KOVATERM_DEGREE ", Ruling=%.0f%s (at %.0fppi)",
                                   d, n, angle, value, u, resolution);
        else if (level == 2)
            text = NumberText::format("Dot=%s, Angle=%.1f" KOVATERM_DEGREE ", Ruling=%.0f%s", d, angle, value,
                                      u);
        else
            text = NumberText::format("Angle=%.1f" KOVATERM_DEGREE ", Ruling=%.0f%s", angle, value, u);
    } else {
        if (level == 1)
            text = NumberText::format("Dot=%s (%s), %.1f" KOVATERM_DEGREE ", %.0f%s (at %.0fppi)", d, n,
                                      angle, value, u, resolution);
        else if (level == 2)
            text = NumberText::format("Dot=%s, %.1f" KOVATERM_DEGREE ", %.0f%s", d, angle, value, u);
        else
            text = NumberText::format("%.1f" KOVATERM_DEGREE " %.0f%s", angle, value, u);
    }
    return 1;
}

#undef KOVATERM_DEGREE
