#include <Bellimont/ServerProxy.h>

#include "ProxyImpl.h"
#include "RecordJson.h"

#include <Kindovar/TypedValues.h>

#include <algorithm>
#include <ctime>
#include <random>

namespace Halvic {

// A random 128-bit key as 32 lower-case hex digits.
std::string newKey()
{
    static thread_local std::random_device device;
    static const char digits[] = "0123456789abcdef";
    std::string key;
    for (int word = 0; word < 4; ++word) {
        std::uint32_t bits = device();
        for (int i = 0; i < 8; ++i, bits >>= 4)
            key += digits[bits & 0xF];
    }
    return key;
}

std::string utcNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

namespace {

const char* typeName(FieldType type)
{
    switch (type) {
    case FieldType::String: return "String";
    case FieldType::Float: return "Float";
    case FieldType::Integer: return "Integer";
    }
    return "String";
}

} // namespace

std::string bodyText(const PrintingConditionRecord& record)
{
    try {
        return recordToJson(record).dump();
    } catch (const std::exception& error) {
        throw HVN_ServerProxyException(error.what());
    }
}

void checkName(const std::string& name)
{
    if (!isWellFormedPrintingConditionName(name))
        throw HVN_ServerProxyException("not a valid printing-condition name: \"" + name + "\"");
}

HVN_ServerProxyException::HVN_ServerProxyException(const std::string& message) : std::runtime_error(message) {}
HVN_ServerProxyException::~HVN_ServerProxyException() = default;

HVN_ServerProxy::HVN_ServerProxy(const std::string& host) : m_impl(std::make_unique<Impl>())
{
    if (host != "localhost")
        throw HVN_ServerProxyException("cannot connect to the printing-condition server on \"" + host +
                                       "\": only \"localhost\" is served");
    std::string error;
    m_impl->catalogue = serverCatalogue(&error);
    if (!m_impl->catalogue)
        throw HVN_ServerProxyException("the printing-condition server has no field catalogue: " + error);
    m_impl->store = std::make_unique<Store>(serverFolder() / "printingconditions.sqlite");
}

HVN_ServerProxy::~HVN_ServerProxy() = default;

void HVN_ServerProxy::setStoreWaitNotice(std::function<void(const std::string& storeFile)> notice)
{
    m_impl->store->setWaitNotice(std::move(notice));
}

void HVN_ServerProxy::getPrintingCondition(std::string key, PrintingConditionRecord& record)
{
    const auto body = m_impl->store->get(key);
    if (!body)
        throw HVN_ServerProxyException("no printing condition has the key \"" + key + "\"");
    const nlohmann::json parsed = nlohmann::json::parse(*body, nullptr, false);
    if (parsed.is_discarded())
        throw HVN_ServerProxyException("the stored body of \"" + key + "\" is not JSON");
    PrintingConditionRecord result;
    try {
        recordFromJson(parsed, result);
    } catch (const std::exception& error) {
        throw HVN_ServerProxyException("the stored body of \"" + key + "\" is damaged: " + error.what());
    }
    result.key = key;
    record = std::move(result);
}

std::string HVN_ServerProxy::addPrintingCondition(const PrintingConditionRecord& record)
{
    checkName(record.name);
    PrintingConditionRecord stored = record;
    if (stored.creationDate.empty())
        stored.creationDate = utcNow();
    const std::string key = newKey();
    m_impl->store->add(key, stored.name, sanitizedPrintingConditionName(stored.name), bodyText(stored));
    return key;
}

void HVN_ServerProxy::updatePrintingCondition(const PrintingConditionRecord& record)
{
    checkName(record.name);
    if (!m_impl->store->update(record.key, record.name, sanitizedPrintingConditionName(record.name),
                               bodyText(record)))
        throw HVN_ServerProxyException("no printing condition has the key \"" + record.key + "\"");
}

void HVN_ServerProxy::removePrintingCondition(std::string key)
{
    if (!m_impl->store->remove(key))
        throw HVN_ServerProxyException("no printing condition has the key \"" + key + "\"");
}

void HVN_ServerProxy::getOverviewParametersTable(const std::vector<std::string>& fieldNames,
                                                 std::vector<PrintingConditionRecord::RecordOverview>& rows,
                                                 int firstRow, int rowCount)
{
    for (const auto& name : fieldNames)
        if (!findField(name))
            throw HVN_ServerProxyException("unknown printing-condition field \"" + name + "\"");
    auto fromBody = [&fieldNames](const std::string& key, const std::string& body) {
        const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
        PrintingConditionRecord::RecordOverview row;
        row.key = key;
        try {
            for (const auto& name : fieldNames)
                row.values[name] = overviewText(parsed, name);
        } catch (const std::exception& error) {
            throw HVN_ServerProxyException("the stored body of \"" + key + "\" is damaged: " + error.what());
        }
        return row;
    };
    std::vector<PrintingConditionRecord::RecordOverview> result;
    const bool allOfTheRecord = std::none_of(fieldNames.begin(), fieldNames.end(),
                                             [](const std::string& name) { return findField(name)->perInk; });
    std::vector<Store::MemberRow> members;
    bool membersRead = false;
    if (allOfTheRecord) {
        try {
            members = m_impl->store->memberRows(fieldNames, firstRow, rowCount);
            membersRead = true;
        } catch (const HVN_ServerProxyException&) {
            // A body that is no JSON: the bodies are read one by one below, which names it.
        }
    }
    if (membersRead) {
        // Members of the record itself are read by the store; a body whose member is missing or
        // no text is parsed here as before, which gives its number text or its damage.
        for (Store::MemberRow& member : members) {
            if (member.body) {
                result.push_back(fromBody(member.key, *member.body));
                continue;
            }
            PrintingConditionRecord::RecordOverview row;
            row.key = std::move(member.key);
            for (std::size_t i = 0; i < fieldNames.size(); ++i)
                row.values[fieldNames[i]] = std::move(member.texts[i]);
            result.push_back(std::move(row));
        }
    } else {
        for (const auto& [key, body] : m_impl->store->rows(firstRow, rowCount))
            result.push_back(fromBody(key, body));
    }
    rows = std::move(result);
}

int HVN_ServerProxy::getRecordCount()
{
    return m_impl->store->count();
}

void HVN_ServerProxy::getKeyValues(const std::string& fieldKey, std::vector<std::string>& values)
{
    values = m_impl->field(fieldKey).values;
}

void HVN_ServerProxy::getKeyProperties(const std::string& fieldKey, XJ_TDict& properties)
{
    const CatalogueField& field = m_impl->field(fieldKey);
    properties.set("Type", std::make_shared<XJ_TString>(typeName(field.type)));
    properties.set("Mandatory", std::make_shared<XJ_TBool>(field.mandatory));
    properties.set("Fixed", std::make_shared<XJ_TBool>(field.fixed));
}

bool HVN_ServerProxy::isValidPrintingConditionName(const std::string& name)
{
    return isWellFormedPrintingConditionName(name) &&
           !m_impl->store->isTaken(name, sanitizedPrintingConditionName(name));
}

} // namespace Halvic

extern "C" bool __XJ_INITIALIZATION_FUNCTION_HVNServerProxy__()
{
    try {
        return Halvic::serverCatalogue() != nullptr;
    } catch (...) {
        return false;
    }
}
