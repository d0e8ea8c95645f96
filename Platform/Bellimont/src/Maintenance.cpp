// Export, import and check of the store for the halvic-store tool.
#include <Bellimont/ServerProxy.h>

#include "ProxyImpl.h"
#include "RecordJson.h"

#include <set>

namespace Halvic {
namespace {

using nlohmann::json;

const char* const kRecords = "records";
const char* const kKey = "Key";

bool isKey(const std::string& key)
{
    return key.size() == 32 && key.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// base with the members of given laid over it; a member base does not have throws.
void overlay(json& base, const json& given, const std::string& where)
{
    if (!given.is_object())
        throw HVN_ServerProxyException(where + " is not an object");
    for (const auto& [name, value] : given.items()) {
        if (name == kKey)
            continue;
        if (!base.contains(name))
            throw HVN_ServerProxyException(where + " has the unknown member \"" + name + "\"");
        if (name != kPrintUnitsMember) {
            base[name] = value;
            continue;
        }
        if (!value.is_array())
            throw HVN_ServerProxyException(where + ": \"PrintUnits\" is not a list");
        json units = json::array();
        for (std::size_t i = 0; i < value.size(); ++i) {
            PrintingConditionPrintUnit unit;
            makePrintUnitDefaults(unit);
            json unitBody = unitToJson(unit);
            overlay(unitBody, value[i], where + ", print unit " + std::to_string(i + 1));
            units.push_back(std::move(unitBody));
        }
        base[name] = std::move(units);
    }
}

} // namespace

std::string HVN_ServerProxy::exportPrintingConditions()
{
    json records = json::array();
    for (const Store::Row& row : m_impl->store->allRows()) {
        PrintingConditionRecord record;
        try {
            recordFromJson(json::parse(row.body), record);
        } catch (const std::exception& error) {
            throw HVN_ServerProxyException("the stored body of \"" + row.key + "\" is damaged: " + error.what());
        }
        json body = recordToJson(record);
        body[kKey] = row.key;
        records.push_back(std::move(body));
    }
    json document = json::object();
    document[kRecords] = std::move(records);
    return document.dump(1) + "\n";
}

int HVN_ServerProxy::importPrintingConditions(const std::string& document)
{
    const json parsed = json::parse(document, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains(kRecords) || !parsed[kRecords].is_array())
        throw HVN_ServerProxyException("the record document is not a JSON object with a \"records\" list");
    std::vector<Store::Row> rows;
    std::set<std::string> keys, names, fileNames;
    const json& records = parsed[kRecords];
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string where = "record " + std::to_string(i + 1);
        PrintingConditionRecord record;
        makePrintingConditionRecordDefaults(record);
        json body = recordToJson(record);
        overlay(body, records[i], where);
        try {
            recordFromJson(body, record);
        } catch (const std::exception& error) {
            throw HVN_ServerProxyException(where + ": " + error.what());
        }
        std::string key;
        if (records[i].contains(kKey)) {
            if (!records[i][kKey].is_string() || !isKey(records[i][kKey].get<std::string>()))
                throw HVN_ServerProxyException(where + ": the key is not 32 lower-case hex digits");
            key = records[i][kKey].get<std::string>();
        } else {
            key = newKey();
        }
        checkName(record.name);
        if (record.creationDate.empty())
            record.creationDate = utcNow();
        const std::string fileName = sanitizedPrintingConditionName(record.name);
        if (!keys.insert(key).second || !names.insert(record.name).second || !fileNames.insert(fileName).second)
            throw HVN_ServerProxyException(where + ": the name \"" + record.name + "\" or the key is used earlier in the document");
        rows.push_back({key, record.name, fileName, bodyText(record)});
    }
    m_impl->store->addAll(rows);
    return static_cast<int>(rows.size());
}

std::vector<std::string> HVN_ServerProxy::checkPrintingConditions()
{
    std::vector<std::string> faults;
    const std::vector<std::string> integrity = m_impl->store->integrityCheck();
    if (integrity.size() != 1 || integrity.front() != "ok")
        for (const std::string& line : integrity)
            faults.push_back("integrity: " + line);
    for (const Store::Row& row : m_impl->store->allRows()) {
        const std::string where = "record \"" + row.key + "\": ";
        if (!isKey(row.key))
            faults.push_back(where + "the key is not 32 lower-case hex digits");
        if (!isWellFormedPrintingConditionName(row.name))
            faults.push_back(where + "the name is not valid");
        if (row.fileName != sanitizedPrintingConditionName(row.name))
            faults.push_back(where + "the file-name form does not match the name");
        PrintingConditionRecord record;
        const json body = json::parse(row.body, nullptr, false);
        try {
            if (body.is_discarded())
                throw std::invalid_argument("the body is not JSON");
            recordFromJson(body, record);
        } catch (const std::exception& error) {
            faults.push_back(where + error.what());
            continue;
        }
        if (record.name != row.name)
            faults.push_back(where + "the body's name differs from the stored name");
    }
    return faults;
}

} // namespace Halvic
