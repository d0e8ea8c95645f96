// Defaults of a new record and print unit: the built-in values, then the catalogue's.
#include "Catalogue.h"

namespace Halvic {
namespace {

constexpr int kDefaultResolution = 4000; // ppi, the imager's resolution

} // namespace

void makePrintingConditionRecordDefaults(PrintingConditionRecord& record)
{
    PrintingConditionRecord result;
    result.outputResolution = kDefaultResolution;
    result.imagingResolution = kDefaultResolution;
    if (const auto catalogue = serverCatalogue()) {
        nlohmann::json body = recordToJson(result);
        catalogue->applyDefaults(body, false);
        recordFromJson(body, result);
    }
    record = std::move(result);
}

void makePrintingConditionRecordDefaults(PrintingConditionRecord& record, const PrintingConditionRecord& from)
{
    // A new record with the settings of another: no key, no creation date, not yet begun.
    PrintingConditionRecord result = from;
    result.key.clear();
    result.creationDate.clear();
    result.completenessData = CompletenessData();
    record = std::move(result);
}

void makePrintUnitDefaults(PrintingConditionPrintUnit& unit)
{
    PrintingConditionPrintUnit result;
    if (const auto catalogue = serverCatalogue()) {
        nlohmann::json body = unitToJson(result);
        catalogue->applyDefaults(body, true);
        unitFromJson(body, result);
    }
    unit = std::move(result);
}

} // namespace Halvic
