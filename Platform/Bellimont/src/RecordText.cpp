// Record bodies and catalogue texts through the exported calls.
#include <Bellimont/RecordText.h>
#include <Bellimont/ServerProxy.h>

#include "Catalogue.h"
#include "RecordJson.h"

namespace Halvic {

std::string printingConditionRecordToText(const PrintingConditionRecord& record)
{
    try {
        return recordToJson(record).dump();
    } catch (const std::exception& error) {
        throw HVN_ServerProxyException(std::string("the record cannot be stored: ") + error.what());
    }
}

PrintingConditionRecord printingConditionRecordFromText(const std::string& text)
{
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded())
        throw HVN_ServerProxyException("the record body is not JSON");
    PrintingConditionRecord record;
    try {
        recordFromJson(body, record);
    } catch (const std::exception& error) {
        throw HVN_ServerProxyException(std::string("the record body is damaged: ") + error.what());
    }
    return record;
}

void checkFieldCatalogueText(const std::string& text)
{
    try {
        Catalogue::parse(text);
    } catch (const std::exception& error) {
        throw HVN_ServerProxyException(error.what());
    }
}

} // namespace Halvic
