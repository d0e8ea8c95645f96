// CEffectGroup: where the effect parameters come from and where they are written to. Dots'
// screen-information files, catalogue records, the "perfo_*" keys of sample topics, and the
// resolution of a customised screen code into its own effects merged with its base screen's.
#include <Dottavel/EffectGroup.h>

#include <Dottavel/Filter.h>
#include <Dottavel/ScreenGenDB.h>
#include <Dottavel/StringFormatter.h>

#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include "EffectCommon.h"
#include "EffectRealValues.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

using Screening::CStringFormatter;

namespace {

bool sourceStartsWithIgnoringCase(const char* text, const char* prefix)
{
    if (text == nullptr)
        return false;
    for (; *prefix != '\0'; ++text, ++prefix) {
        if (*text == '\0')
            return false;
        const auto a = static_cast<unsigned char>(*text);
        const auto b = static_cast<unsigned char>(*prefix);
        const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (lower(a) != lower(b))
            return false;
    }
    return true;
}

// The version of a catalogue record as reported to callers: the importance level stripped.
int reportedVersion(int stamp)
{
    return stamp > 1000000 ? stamp % 1000000 : stamp;
}

// The advanced parameters in the order of their keys, with both key names and formats.
struct AdvancedKey {
    const char* topicKey;
    const char* sampleKey;
    int advanced_parameters_t::*intField;
    double advanced_parameters_t::*realField;
};

const AdvancedKey kTopicOrder[] = {
    {"PreventCloseto45", "perfo_advanced_preventCloseto45", &advanced_parameters_t::prevent_close_to_45, nullptr},
    {"DistanceFrom45_deg", "perfo_advanced_distanceFrom45", nullptr, &advanced_parameters_t::distance_from_45_deg},
    {"FollowChain", "perfo_advanced_followchain", &advanced_parameters_t::follow_chain, nullptr},
    {"CopyComplAnglesApprox", "perfo_advanced_copyComplAngles_approx",
     &advanced_parameters_t::copy_compl_angles_approx, nullptr},
    {"CopyComplAnglesExact", "perfo_advanced_copyComplAngles_exact", &advanced_parameters_t::copy_compl_angles_exact,
     nullptr},
    {"ScreenEndsAtPatternStart", "perfo_advanced_stopScreenEqualStartPattern",
     &advanced_parameters_t::screen_ends_at_pattern_start, nullptr},
    {"MinSuperSizeCell_dot", "perfo_advanced_MinSupercellSize_dot", &advanced_parameters_t::min_super_size_cell_dot,
     nullptr},
    {"MinSuperSizeCell_pix", "perfo_advanced_MinSupercellSize_pix", &advanced_parameters_t::min_super_size_cell_pix,
     nullptr},
    {"MaxSuperSizeCell_dot", "perfo_advanced_MaxSupercellSize_dot", &advanced_parameters_t::max_super_size_cell_dot,
     nullptr},
    {"MaxSuperSizeCell_pix", "perfo_advanced_MaxSupercellSize_pix", &advanced_parameters_t::max_super_size_cell_pix,
     nullptr},
    {"MaxAngleFault_deg", "perfo_advanced_MaxAngleFault_deg", nullptr, &advanced_parameters_t::max_angle_fault_deg},
    {"MaxRulingFault_lpi", "perfo_advanced_MaxRulingFault_lpi", nullptr, &advanced_parameters_t::max_ruling_fault_lpi},
    {"OutputMaxLevel", "perfo_advanced_OutputMaxLevel", &advanced_parameters_t::output_max_level, nullptr},
};

// The sample keys in their own table order (the two supercell pairs by pixels first).
const char* const kSampleOrder[] = {
    "perfo_advanced_preventCloseto45",     "perfo_advanced_distanceFrom45",
    "perfo_advanced_followchain",          "perfo_advanced_copyComplAngles_approx",
    "perfo_advanced_copyComplAngles_exact", "perfo_advanced_stopScreenEqualStartPattern",
    "perfo_advanced_MinSupercellSize_pix", "perfo_advanced_MaxSupercellSize_pix",
    "perfo_advanced_MinSupercellSize_dot", "perfo_advanced_MaxSupercellSize_dot",
    "perfo_advanced_MaxAngleFault_deg",    "perfo_advanced_MaxRulingFault_lpi",
    "perfo_advanced_OutputMaxLevel",
};

const AdvancedKey& keyOfSample(const char* sampleKey)
{
    for (const AdvancedKey& k : kTopicOrder)
        if (std::strcmp(k.sampleKey, sampleKey) == 0)
            return k;
    return kTopicOrder[0];
}

std::string valueText(const advanced_parameters_t& a, const AdvancedKey& k)
{
    std::string v;
    if (k.intField != nullptr)
        CStringFormatter::Format(v, "%d", a.*k.intField);
    else
        CStringFormatter::Format(v, "%f", a.*k.realField);
    return v;
}

} // namespace

int CEffectGroup::LoadEffectParameters(scrinfo_handle* handle, const char* dot, std::string& original)
{
    static const char* const kWhere = "CEffectGroup::LoadEffectParameters";
    InvalidateAllEffects();
    const char* message = nullptr;
    if (scrinfo_get_advanced_parameters(handle, dot, &record.advanced) != 1) {
        message = "Error in scrinfo_get_advanced_parameters()";
    } else {
        for (int i = 0; i < kEffectCount && message == nullptr; ++i) {
            CEffect* e = effects[i];
            if (e == nullptr)
                continue;
            if (e->LoadSpecificEffectParams(handle, dot) != 0) {
                SetError(kWhere, *e, 0);
                message = "Error in pEffect->LoadSpecificEffectParams()";
            }
            warningsFrom(kWhere, *e, nullptr);
        }
    }
    if (message == nullptr) {
        char buffer[64] = {0};
        if (scrinfo_get_original_dot(handle, dot, buffer, sizeof buffer) == 1)
            original.assign(buffer, strnlen(buffer, sizeof buffer));
        else
            message = "Original dot not specified in .DAT file";
    }
    if (message != nullptr) {
        InvalidateAllEffects();
        return AppendError(kWhere, 0, message);
    }
    // The reader refuses a number that is not finite; one too large for the effects is refused here.
    if (RefuseUnusableValues(kWhere) != 0) {
        InvalidateAllEffects();
        return GetErrorNr();
    }
    return GetErrorNr();
}

int CEffectGroup::LoadEffectParametersFromPath(const char* folder, const char* dot, std::string& original)
{
    if (dot != nullptr && sourceStartsWithIgnoringCase(dot, "con")) {
        InvalidateAllEffects();
        original = dot;
        return 0;
    }
    const char* path = folder != nullptr && folder[0] != '\0' ? folder : "%XJ_DATA_SCREENS%";
    scrinfo_handle* handle = scrinfo_open(path);
    if (handle == nullptr)
        return SetError("CEffectGroup::LoadEffectParametersFromPath", -1, "Error in opening screen path: %s", path);
    LoadEffectParameters(handle, dot, original);
    scrinfo_close(handle);
    return GetErrorNr();
}

int CEffectGroup::LoadEffectParametersFromDBRecord(CScreenGenDB* database, const screengendatakey& key,
                                                   const screengendatarecord& dbRecord, CFilter& filter)
{
    static const char* const kWhere = "CEffectGroup::LoadEffectParametersFromDBRecord";
    if (database == nullptr || !database->IsLoaded())
        return SetError(kWhere, -1, "Invalid ScreenGenDB handle");
    CFilter target;
    const char* targetName = nullptr;
    const char* image = nullptr;
    double bumpRuling = 0;
    double bumpPercent = 0;
    if (CScreenGenDB::ParseScreenTargetString(key.targetTemplate, &targetName, &image, bumpRuling, bumpPercent,
                                              target) != 0)
        return SetError(kWhere, -1, "Error in parssing application target key %s", key.targetTemplate);
    filter.SetFilterUnion(target);
    auto local = std::make_unique<scrparams>();
    if (CScreenGenDB::ScreenGenDBParameters2ScreenParams(&dbRecord, local.get(), filter, 0, 0) != 0) {
        SetError(kWhere, *database, 0);
        return AppendError(kWhere, 0, "Error in CScreenGenDB::ScreenGenDBParameters2ScreenParams()");
    }
    if (SetEffectsParameter(local.get()) != 0)
        return AppendError(kWhere, 0, "Error in SetEffectsParameter()");
    return 0;
}

int CEffectGroup::LoadAndMergeEffectParameters(CScreenGenDB* database, const char* customisedFolder,
                                               const char* baseFolder, const char* code, std::string& baseCode,
                                               std::string& screenName, std::string& basedOnDot, CFilter& filter,
                                               int* version, std::string* info)
{
    static const char* const kWhere = "CEffectGroup::LoadAndMergeEffectParameters";
    baseCode.clear();
    screenName.clear();
    basedOnDot.clear();
    if (info != nullptr)
        info->clear();
    if (version != nullptr)
        *version = 0;
    const char* const codeText = code != nullptr ? code : "";
    std::string line;

    auto loadCatalogue = [&]() {
        if (database->LoadScreenGenDB() != 0) {
            SetError(kWhere, *database, 0);
            AppendError(kWhere, 0, "Error in inScreenGenDB->LoadScreenGenDB()");
            return false;
        }
        return true;
    };
    auto effectsText = [](CEffectGroup& group) {
        std::string text;
        group.GetScreenEffectsInfo("\t", 4000.0, 4096, text);
        return text;
    };

    if (database != nullptr && sourceStartsWithIgnoringCase(codeText, "QV")) {
        if (!loadCatalogue())
            return GetErrorNr();
        auto key = std::make_unique<screengendatakey>();
        auto rec = std::make_unique<screengendatarecord>();
        CQN_ErrorHandler lookup("EFFECTGRP", this);
        if (database->GetScreenGenDBRecord_FromCode(codeText, *key, *rec, &lookup) != 0) {
            CStringFormatter::Format(line, "Screen %s not found in ScreenDatabase", codeText);
            return AppendError(kWhere, 0, line.c_str());
        }
        if (LoadEffectParametersFromDBRecord(database, *key, *rec, filter) != 0) {
            CStringFormatter::Format(line, "Error in LoadEffectParametersFromDBDot() for dot=%s", codeText);
            return AppendError(kWhere, 0, line.c_str());
        }
        baseCode.assign(rec->basicDotCode, strnlen(rec->basicDotCode, sizeof rec->basicDotCode));
        screenName.assign(rec->longName, strnlen(rec->longName, sizeof rec->longName));
        basedOnDot = baseCode;
        const int v = reportedVersion(rec->versionStamp);
        if (version != nullptr)
            *version = v;
        if (info != nullptr) {
            CStringFormatter::Format(*info, "\tScreen name: %s\n\tBased on dot: %s\n\tDatabase version: %d\n",
                                     screenName.c_str(), basedOnDot.c_str(), v);
            *info += effectsText(*this);
        }
        return 0;
    }

    if (LoadEffectParametersFromPath(customisedFolder, codeText, baseCode) != 0) {
        CStringFormatter::Format(line, "Error in LoadEffectParametersFromPath() for dot=%s", codeText);
        return AppendError(kWhere, 0, line.c_str());
    }
    CEffectGroup base(this);
    if (info != nullptr) {
        std::string own;
        if (GetScreenEffectsInfo("\t", 4000.0, 4096, own) != 0)
            *info = "Screen effects:\n" + own;
        else
            *info = "No screen effects\n";
    }

    if (database != nullptr && sourceStartsWithIgnoringCase(baseCode.c_str(), "QV")) {
        if (!loadCatalogue())
            return GetErrorNr();
        auto key = std::make_unique<screengendatakey>();
        auto rec = std::make_unique<screengendatarecord>();
        CQN_ErrorHandler lookup("EFFECTGRP", this);
        if (database->GetScreenGenDBRecord_FromCode(baseCode.c_str(), *key, *rec, &lookup) != 0) {
            CStringFormatter::Format(line, "Screen %s not found in ScreenDatabase", codeText);
            return AppendError(kWhere, 0, line.c_str());
        }
        basedOnDot.assign(rec->basicDotCode, strnlen(rec->basicDotCode, sizeof rec->basicDotCode));
        if (base.LoadEffectParametersFromDBRecord(database, *key, *rec, filter) != 0) {
            SetError(kWhere, base, 0);
            CStringFormatter::Format(line, "Error in LoadEffectParametersFromDBDot() for screen code %s", codeText);
            return AppendError(kWhere, 0, line.c_str());
        }
        screenName.assign(rec->longName, strnlen(rec->longName, sizeof rec->longName));
        const int v = reportedVersion(rec->versionStamp);
        if (version != nullptr)
            *version = v;
        if (info != nullptr) {
            CStringFormatter::AppendFormat(*info,
                                           "\nCustomized screen based on Velbrant screen:\n\tScreen code: %s\n\tScreen "
                                           "name: %s\n\tBased on dot: %s\n\tDatabase version: %d\n",
                                           baseCode.c_str(), screenName.c_str(), basedOnDot.c_str(), v);
            *info += effectsText(base);
        }
    } else {
        if (base.LoadEffectParametersFromPath(baseFolder, baseCode.c_str(), basedOnDot) != 0) {
            SetError(kWhere, base, 0);
            CStringFormatter::Format(line, "Error in LoadEffectParametersFromPath() for screen code %s",
                                     baseCode.c_str());
            return AppendError(kWhere, 0, line.c_str());
        }
        screenName.clear();
        if (!base.HasAnEffect()) {
            basedOnDot = baseCode;
            if (info != nullptr)
                CStringFormatter::AppendFormat(*info, "\nCustomized screen based on classic screen:\n\tCode: %s",
                                               baseCode.c_str());
            return 0;
        }
        if (info != nullptr) {
            CStringFormatter::AppendFormat(*info, "\nCustomized screen based on screen with effects:\n\tCode: %s",
                                           baseCode.c_str());
            *info += "\nOriginal screen effects: " + effectsText(base);
        }
    }
    MergeEffects(base);
    return 0;
}

int CEffectGroup::LoadAdvancedParameters_FromSample(rdb_db* handle, const char* topic)
{
    scrinfo_get_default_advanced_parameters(&record.advanced);
    InvalidateScreenAllEffects();
    advanced_parameters_t& a = record.advanced;
    for (const AdvancedKey& k : kTopicOrder) {
        if (k.intField != nullptr)
            EffectCommon::ReadSampleInt(handle, topic, k.sampleKey, a.*k.intField);
        else
            EffectCommon::ReadSampleReal(handle, topic, k.sampleKey, a.*k.realField);
    }
    char* curve = nullptr;
    if (rdb_search(handle, topic, "perfo_advanced_Curve", &curve) && curve != nullptr) {
        std::memset(a.curve, 0, sizeof a.curve);
        std::strncpy(a.curve, curve, sizeof a.curve - 1);
    }
    return 0;
}

int CEffectGroup::LoadEffectParameters_FromSample(rdb_db* handle, const char* topic, double ruling)
{
    static const char* const kWhere = "CEffectGroup::LoadEffectParameters_FromSample";
    InvalidateAllEffects();
    if (LoadAdvancedParameters_FromSample(handle, topic) != 0)
        return SetError(kWhere, -1, "Error in LoadAdvancedParameters_FromSample()");
    for (CEffect* e : effects) {
        if (e == nullptr)
            continue;
        if (e->LoadSpecificEffectParams_FromSample(handle, topic, ruling) != 0) {
            InvalidateAllEffects();
            SetError(kWhere, *e, 0);
            return AppendError(kWhere, -1, "Error in pEffect->LoadSpecificEffectParams_FromSample()");
        }
        warningsFrom(kWhere, *e, nullptr);
    }
    // A value the effects cannot use leaves every effect off, named as the sample holds it. The
    // groove's resolution, which comes with the call, is checked with the record.
    std::string refused;
    if (EffectRealValues::FirstUnusableSample(handle, topic, record, refused) != nullptr) {
        InvalidateAllEffects();
        return SetError(kWhere, -1, "%s", refused.c_str());
    }
    if (RefuseUnusableValues(kWhere) != 0) {
        InvalidateAllEffects();
        return GetErrorNr();
    }
    return GetErrorNr();
}

int CEffectGroup::WriteAdvancedParameters(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CEffectGroup::WriteAdvancedParameters";
    static const char* const kTopic = "AdvancedParameters";
    if (handle == nullptr)
        return SetError(kWhere, -1, "invalid rdb handle");
    if (parent == 0)
        return SetError(kWhere, -1, "invalid datfile");
    if (!rdb_add_topic(handle, parent, kTopic, nullptr))
        return SetError(kWhere, rdb_err, "Error %d in rdb_add_topic('%s')", rdb_err, kTopic);
    for (const AdvancedKey& k : kTopicOrder) {
        const std::string v = valueText(record.advanced, k);
        if (!rdb_add_item(handle, kTopic, k.topicKey, v.c_str(), nullptr))
            return SetError(kWhere, rdb_err, "Error %d in rdb_add_item([%s] %s='%s')", rdb_err, kTopic, k.topicKey,
                            v.c_str());
    }
    if (!rdb_add_item(handle, kTopic, nullptr, nullptr, " "))
        return SetError(kWhere, rdb_err, "Error %d in end of topic '%s'", rdb_err, kTopic);
    const std::string curve(record.advanced.curve, strnlen(record.advanced.curve, sizeof record.advanced.curve));
    if (!rdb_add_item(handle, kTopic, "Curve", curve.c_str(), nullptr))
        return SetError(kWhere, rdb_err, "Error %d in rdb_add_item([%s] Curve='%s')", rdb_err, kTopic, curve.c_str());
    return 0;
}

int CEffectGroup::WriteEffectParameters(rdb_db* handle, int parent)
{
    static const char* const kWhere = "CEffectGroup::WriteEffectParameters";
    if (RefuseUnusableValues(kWhere) != 0)
        return GetErrorNr();
    if (WriteAdvancedParameters(handle, parent) != 0)
        return AppendError(kWhere, 0, "Error in WriteAdvancedParameters()");
    for (CEffect* e : effects) {
        if (e == nullptr)
            continue;
        if (e->WriteSpecificEffectParams(handle, parent) != 0) {
            SetError(kWhere, *e, 0);
            return GetErrorNr();
        }
        warningsFrom(kWhere, *e, nullptr);
    }
    return GetErrorNr();
}

int CEffectGroup::WriteAdvancedParameters_FromSample(rdb_db* handle, const char* topic)
{
    static const char* const kWhere = "CEffectGroup::WriteAdvancedParameters_FromSample";
    for (const char* sampleKey : kSampleOrder) {
        const std::string v = valueText(record.advanced, keyOfSample(sampleKey));
        if (!rdb_add_item(handle, topic, sampleKey, v.c_str(), nullptr))
            return SetError(kWhere, -1, "Error %d in rdb_add_item(<%s> <%s> %s)", rdb_err, topic, sampleKey,
                            v.c_str());
    }
    if (curveNamed()) {
        const std::string curve(record.advanced.curve, strnlen(record.advanced.curve, sizeof record.advanced.curve));
        if (!rdb_add_item(handle, topic, "perfo_advanced_Curve", curve.c_str(), nullptr))
            return SetError(kWhere, -1, "Error %d in rdb_add_item(<%s> <perfo_advanced_Curve> %s)", rdb_err, topic,
                            curve.c_str());
    }
    return 0;
}

int CEffectGroup::WriteEffectParameters_FromSample(rdb_db* handle, const char* topic, double ruling)
{
    static const char* const kWhere = "CEffectGroup::WriteEffectParameters_FromSample";
    // A value the effects cannot use is refused before anything reaches the file.
    if (RefuseUnusableValues(kWhere) != 0)
        return GetErrorNr();
    if (!HasAnEffect())
        return 0;
    if (WriteAdvancedParameters_FromSample(handle, topic) != 0)
        return SetError(kWhere, -1, "Error in WriteAdvancedParameters_FromSample()");
    for (CEffect* e : effects) {
        if (e == nullptr || !e->HasValidParams())
            continue;
        if (e->WriteSpecificEffectParams_FromSample(handle, topic, ruling) != 0) {
            SetError(kWhere, *e, 0);
            return AppendError(kWhere, -1, "Error in pEffect->WriteSpecificEffectParams_FromSample()");
        }
        warningsFrom(kWhere, *e, nullptr);
    }
    return GetErrorNr();
}
