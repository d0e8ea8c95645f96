// Vindral: applying the screen effects and the press curve of a screen-parameter record, and the
// customisation of a classic CSB tile held in memory.
#include <Dottavel/EffectGroup.h>
#include <Dottavel/StringFormatter.h>
#include <Dottavel/Vindral.h>

#include <cstdlib>
#include <cstring>
#include <string>

using Screening::CStringFormatter;

int Vindral::impApplyEffects(int intent, CEffectGroup& group, int rotation, int mirror, double ruling,
                             int& multiplier, int& levels)
{
    static const char* const kWhere = "Vindral::impApplyEffects";
    multiplier = 1;
    levels = maxlevel;
    // A value the record cannot hold is refused before the group is asked whether it has an
    // effect: an effect whose value is NaN has no valid parameters and would be left out.
    if (group.RefuseUnusableValues(kWhere) != 0) {
        SetError(kWhere, group, 0);
        return GetErrorNr();
    }
    if (!group.HasAnEffect())
        return 0;
    if (GetDebugLevel() > 1)
        std::printf("DBG: Applying Effects...\n");
    if (ruling <= 0)
        ruling = Calculate_Ruling(m_A, m_B, m_M, m_N, 4000.0);
    std::string screenText;
    auto screenLine = [&]() {
        CStringFormatter::Format(screenText, "=> Screen %.0fo %.0fLPI at %.0fPPI", angle, this->ruling, resolution);
        return screenText.c_str();
    };
    int m = 1, l = maxlevel;
    if (group.ChangeRequiredTileProperties(this, rotation, mirror, ruling, m, l) != 0) {
        SetError(kWhere, group, 0);
        return AppendError(kWhere, 0, screenLine(), true);
    }
    if (intent == kIntentViewing && group.changeEffectsToViewVersion(0) != 0) {
        SetError(kWhere, group, 0);
        return AppendError(kWhere, 0, "Error in theEffectGroupForViewing.changeEffectsToViewVersion()");
    }
    if (group.ApplyEffectsOnScreen(this, rotation, mirror, ruling, m) != 0) {
        SetError(kWhere, group, 0);
        return AppendError(kWhere, 0, screenLine(), true);
    }
    if (group.InWarning())
        SetWarning(kWhere, group, 0);
    ShowInfo(2, "\tEffects Applied (A=%d, B=%d, M=%d, N=%d, Maxlevel=%d (Multi=%d))\n", m_A, m_B, m_M, m_N, l, m);
    multiplier = m;
    levels = l;
    return GetErrorNr();
}

int Vindral::ApplyEffects(const scrparams* record, int rotation, int mirror, int* multiplier, int* levels,
                          double ruling)
{
    if (record == nullptr)
        return SetError("Vindral::ApplyEffects", -1, "Invalid Screen Parameters");
    CEffectGroup group(record, this);
    int m = 1, l = maxlevel;
    const int rc = impApplyEffects(kIntentGeneration, group, rotation, mirror, ruling, m, l);
    if (rc == 0) {
        if (multiplier != nullptr)
            *multiplier = m;
        if (levels != nullptr)
            *levels = l;
    }
    return rc;
}

int Vindral::ApplyEffectsForViewing(const scrparams* record, int rotation, int mirror, double ruling, int* multiplier,
                                    int* levels)
{
    if (record == nullptr)
        return SetError("Vindral::ApplyEffectsForViewing", -1, "Invalid Screen Parameters");
    CEffectGroup group(record, this);
    int m = 1, l = maxlevel;
    const int rc = impApplyEffects(kIntentViewing, group, rotation, mirror, ruling, m, l);
    if (multiplier != nullptr)
        *multiplier = m;
    if (levels != nullptr)
        *levels = l;
    return rc;
}

int Vindral::CustomizeClassicScreen(CEffectGroup& group, csbheader* header, unsigned char* data, double ruling,
                                    csbheader* outHeader, unsigned char** outData)
{
    return CustomizeClassicScreen_IncludeRotation(group, header, data, ruling, 0, 0, outHeader, outData);
}

int Vindral::CustomizeClassicScreen_IncludeRotation(CEffectGroup& group, csbheader* header, unsigned char* data,
                                                    double ruling, int rotation, int mirror, csbheader* outHeader,
                                                    unsigned char** outData)
{
    static const char* const kWhere = "Vindral::CustomizeClassicScreen_IncludeRotation";
    if (header == nullptr || data == nullptr || outHeader == nullptr || outData == nullptr)
        return SetError(kWhere, -1, "Invalid CSB header or data");
    *outData = nullptr;
    if (LoadCsb(nullptr, *header, -1, 1, data) != 0)
        return AppendError(kWhere, 0, "Error in LoadCsb()");
    if (ruling <= 0)
        ruling = Calculate_Ruling(m_A, m_B, m_M, m_N, 4000.0);
    int m = 1, l = maxlevel;
    if (ApplyEffects(&group.getScreenEffectParams(), rotation, mirror, &m, &l, ruling) != 0)
        return AppendError(kWhere, 0, "Error in ApplyEffects()");
    std::string name;
    CStringFormatter::Format(name, "%s - Cust",
                             std::string(header->tileName, strnlen(header->tileName, sizeof header->tileName))
                                 .c_str());
    if (name.size() > 63)
        name.resize(63);
    int bytes = 0, samples = 0;
    if (MakeCsbHeader(outHeader, &bytes, &samples, name.c_str(), 0, l, 0, 9999) != 0)
        return AppendError(kWhere, 0, "Error in MakeCsbHeader()");
    const int length = outHeader->dataLength;
    unsigned char* block = length > 0 ? static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length))) : nullptr;
    if (block == nullptr)
        return SetError(kWhere, -1, "Not enough memory to allocate csbd ata");
    if (MakeCsbData(block, outHeader, length) != 0) {
        std::free(block);
        return AppendError(kWhere, 0, "Error in MakeCsbData()");
    }
    *outData = block;
    return 0;
}
