#include "RecordJson.h"

#include <Bellimont/FieldNames.h>

#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>

namespace Halvic {
namespace {

using nlohmann::json;

template <class T> constexpr FieldType typeOf();
template <> constexpr FieldType typeOf<std::string>() { return FieldType::String; }
template <> constexpr FieldType typeOf<float>() { return FieldType::Float; }
template <> constexpr FieldType typeOf<int>() { return FieldType::Integer; }

const json& member(const json& body, const char* name)
{
    if (!body.is_object())
        throw std::invalid_argument("record body is not an object");
    const auto it = body.find(name);
    if (it == body.end())
        throw std::invalid_argument(std::string("record body lacks \"") + name + "\"");
    return *it;
}

template <class T> T readValue(const json& body, const char* name)
{
    const json& value = member(body, name);
    if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string())
            return value.get<std::string>();
    } else if constexpr (std::is_same_v<T, int>) {
        if (value.is_number_integer()) {
            const auto wide = value.get<long long>();
            if (wide >= INT32_MIN && wide <= INT32_MAX)
                return static_cast<int>(wide);
        }
    } else {
        if (value.is_number()) {
            const double number = value.get<double>();
            if (std::isfinite(number) && std::fabs(number) <= 3.4e38)
                return static_cast<float>(number);
        }
    }
    throw std::invalid_argument(std::string("field \"") + name + "\" has a value of the wrong type");
}

template <class T> void writeValue(json& body, const char* name, const T& value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        if (!std::isfinite(value))
            throw std::invalid_argument(std::string("field \"") + name + "\" is not a finite number");
        // The shortest text that reads back as the same float, so that 0.1f is stored as 0.1.
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, value).ptr;
        double widened = 0.0;
        std::from_chars(text, end, widened);
        body[name] = widened;
        return;
    }
    body[name] = value;
}

template <class Owner> struct Field {
    const char* const* name;
    FieldType type;
    std::function<void(const Owner&, json&)> write;
    std::function<void(const json&, Owner&)> read;
};

#define HALVIC_FIELD(Owner, kName, T, path)                                                    \
    Field<Owner>{&kName, typeOf<T>(),                                                         \
                 [](const Owner& o, json& j) { writeValue<T>(j, kName, o.path); },            \
                 [](const json& j, Owner& o) { o.path = readValue<T>(j, kName); }}

using Rec = PrintingConditionRecord;
using Unit = PrintingConditionPrintUnit;

const std::vector<Field<Rec>>& recordFields()
{
    static const std::vector<Field<Rec>> fields = {
        HALVIC_FIELD(Rec, kFieldName_PrintingConditionName, std::string, name),
        HALVIC_FIELD(Rec, kFieldName_PrintingConditionDescription, std::string, description),
        HALVIC_FIELD(Rec, kFieldName_PrintingConditionCreationDate, std::string, creationDate),
        HALVIC_FIELD(Rec, kFieldName_Application, std::string, application),
        HALVIC_FIELD(Rec, kFieldName_CurveSetName, std::string, curveSetName),
        HALVIC_FIELD(Rec, kFieldName_CurveSetTemplateName, std::string, curveSetTemplateName),
        HALVIC_FIELD(Rec, kFieldName_InkSetName, std::string, inkSetName),
        HALVIC_FIELD(Rec, kFieldName_PressBrand, std::string, pressBrand),
        HALVIC_FIELD(Rec, kFieldName_PressType, std::string, pressType),
        HALVIC_FIELD(Rec, kFieldName_PrintingSpeed, float, printingSpeed),
        HALVIC_FIELD(Rec, kFieldName_SizeWidth, float, sizeWidth),
        HALVIC_FIELD(Rec, kFieldName_AniloxToPlateImpression, float, aniloxToPlateImpression),
        HALVIC_FIELD(Rec, kFieldName_PlateToSubstrateImpression, float, plateToSubstrateImpression),
        HALVIC_FIELD(Rec, kFieldName_ConsumableMaterial, std::string, substrateMaterial),
        HALVIC_FIELD(Rec, kFieldName_ConsumableName, std::string, consumableName),
        HALVIC_FIELD(Rec, kFieldName_ConsumableOpacity, std::string, consumableOpacity),
        HALVIC_FIELD(Rec, kFieldName_ConsumableThickness, int, consumableThickness),
        HALVIC_FIELD(Rec, kFieldName_ImagingDevice, std::string, imagingDevice),
        HALVIC_FIELD(Rec, kFieldName_ImagingOpticsType, std::string, imagingOpticsType),
        HALVIC_FIELD(Rec, kFieldName_ImagingOpticsFoldType, std::string, opticsFoldType),
        HALVIC_FIELD(Rec, kFieldName_ImagingResolution, int, imagingResolution),
        HALVIC_FIELD(Rec, kFieldName_ImagingTamriskParam, int, imagingTamriskParam),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingResolution, int, outputResolution),
        HALVIC_FIELD(Rec, kFieldName_UVExposure, std::string, uvExposure),
        HALVIC_FIELD(Rec, kFieldName_UVExposureDescription, std::string, uvExposureDescription),
        HALVIC_FIELD(Rec, kFieldName_UVExposureKVBParam1, float, uvExposureKVBParam1),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingPlateType, std::string, plateType),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingPlateThickness, float, plateThickness),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingPlateRelief, float, plateRelief),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingPlateHardness, int, plateHardness),
        HALVIC_FIELD(Rec, kFieldName_PlateMakingPlateDeveloper, std::string, plateDeveloper),
    };
    return fields;
}

const std::vector<Field<Unit>>& unitFields()
{
    static const std::vector<Field<Unit>> fields = {
        HALVIC_FIELD(Unit, kFieldName_InkName, std::string, inkData.inkName),
        HALVIC_FIELD(Unit, kFieldName_InkBrand, std::string, inkData.brand),
        HALVIC_FIELD(Unit, kFieldName_InkType, std::string, inkData.type),
        HALVIC_FIELD(Unit, kFieldName_InkViscosity, int, inkData.viscosity),
        HALVIC_FIELD(Unit, kFieldName_AniloxBrand, std::string, aniloxData.brand),
        HALVIC_FIELD(Unit, kFieldName_AniloxType, std::string, aniloxData.type),
        HALVIC_FIELD(Unit, kFieldName_AniloxLineScreen, float, aniloxData.lineScreen),
        HALVIC_FIELD(Unit, kFieldName_AniloxAngleOfCells, int, aniloxData.angleOfCells),
        HALVIC_FIELD(Unit, kFieldName_AniloxCellVolume, float, aniloxData.cellVolume),
        HALVIC_FIELD(Unit, kFieldName_TapeBrand, std::string, tapeData.brand),
        HALVIC_FIELD(Unit, kFieldName_TapeHardness, std::string, tapeData.hardness),
        HALVIC_FIELD(Unit, kFieldName_ScreenType, std::string, screenTechnologyData.screenType),
        HALVIC_FIELD(Unit, kFieldName_ScreenAngle, float, screenTechnologyData.screenAngle),
        HALVIC_FIELD(Unit, kFieldName_ScreenRuling, int, screenTechnologyData.screenRuling),
        HALVIC_FIELD(Unit, kFieldName_ScreenName, std::string, screenName),
    };
    return fields;
}


std::string numberText(const json& value)
{
    // nlohmann writes numbers locale-independently.
    return value.dump();
}

} // namespace

const char* const kPrintUnitsMember = "PrintUnits";

const FieldInfo* findField(const std::string& name)
{
    static const std::map<std::string, FieldInfo> table = [] {
        std::map<std::string, FieldInfo> result;
        for (const auto& field : recordFields())
            result[*field.name] = {field.type, false};
        for (const auto& field : unitFields())
            result[*field.name] = {field.type, true};
        result[kFieldName_PrintingConditionCompletenessState] = {FieldType::String, false};
        return result;
    }();
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

const std::vector<std::string>& allFieldNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result{kFieldName_PrintingConditionCompletenessState};
        for (const auto& field : recordFields())
            result.push_back(*field.name);
        for (const auto& field : unitFields())
            result.push_back(*field.name);
        return result;
    }();
    return names;
}

json unitToJson(const PrintingConditionPrintUnit& unit)
{
    json body = json::object();
    for (const auto& field : unitFields())
        field.write(unit, body);
    return body;
}

void unitFromJson(const json& body, PrintingConditionPrintUnit& unit)
{
    PrintingConditionPrintUnit result;
    for (const auto& field : unitFields())
        field.read(body, result);
    unit = std::move(result);
}

json recordToJson(const PrintingConditionRecord& record)
{
    json body = json::object();
    body[kFieldName_PrintingConditionCompletenessState] = record.completenessData.toString();
    for (const auto& field : recordFields())
        field.write(record, body);
    json units = json::array();
    for (const auto& unit : record.printUnits)
        units.push_back(unitToJson(unit));
    body[kPrintUnitsMember] = std::move(units);
    json files = json::object();
    for (const auto& [index, paths] : record.minDotMeasurementFiles)
        files[std::to_string(index)] = paths;
    body[kFieldName_MinDotMeasurementFiles] = std::move(files);
    return body;
}

void recordFromJson(const json& body, PrintingConditionRecord& record)
{
    PrintingConditionRecord result;
    result.key = record.key;
    result.completenessData =
        CompletenessData(readValue<std::string>(body, kFieldName_PrintingConditionCompletenessState));
    for (const auto& field : recordFields())
        field.read(body, result);
    const json& units = member(body, kPrintUnitsMember);
    if (!units.is_array())
        throw std::invalid_argument("field \"PrintUnits\" is not a list");
    for (const auto& unitBody : units) {
        result.printUnits.emplace_back();
        unitFromJson(unitBody, result.printUnits.back());
    }
    const json& files = member(body, kFieldName_MinDotMeasurementFiles);
    if (!files.is_object())
        throw std::invalid_argument("field \"MinDotMeasurementFiles\" is not an object");
    for (const auto& [indexText, paths] : files.items()) {
        std::size_t used = 0;
        int index = -1;
        try {
            index = std::stoi(indexText, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != indexText.size() || index < 0 || !paths.is_array())
            throw std::invalid_argument("field \"MinDotMeasurementFiles\" has a bad entry \"" + indexText + "\"");
        std::vector<std::string>& list = result.minDotMeasurementFiles[index];
        for (const auto& path : paths) {
            if (!path.is_string())
                throw std::invalid_argument("field \"MinDotMeasurementFiles\" holds a non-text path");
            list.push_back(path.get<std::string>());
        }
    }
    record = std::move(result);
}

std::string overviewText(const json& body, const std::string& field)
{
    const FieldInfo* info = findField(field);
    if (!info)
        throw std::invalid_argument("unknown field \"" + field + "\"");
    auto text = [](const json& value) {
        return value.is_string() ? value.get<std::string>() : numberText(value);
    };
    if (!info->perInk)
        return text(member(body, field.c_str()));
    std::string joined;
    for (const auto& unit : member(body, kPrintUnitsMember)) {
        if (!joined.empty())
            joined += ", ";
        joined += text(member(unit, field.c_str()));
    }
    return joined;
}

} // namespace Halvic
