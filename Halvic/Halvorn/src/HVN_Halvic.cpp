// The printing-condition database: the server proxy with every failure shown in an error box.
#include <HalvornCore/HVN_Halvic.h>

#include <HalvornCore/HVN_Exception.h>
#include <HalvornCore/HVN_Localization.h>
#include <HalvornCore/HVN_MeasurementFiles.h>
#include <HalvornCore/HVN_PrintingCondition.h>
#include <HalvornCore/HVN_StoreWait.h>

#include "HVN_Environment.h"

#include <Bellimont/ServerProxy.h>
#include <Kindovar/TypedValues.h>

#include <boost/filesystem.hpp>

#include <atomic>
#include <climits>

namespace Halvic {
namespace {

std::atomic<unsigned long long> serverCalls{0};

// Ends the sign of a wait for the store, if one began, when the call returns.
struct StoreCall {
    ~StoreCall() { endStoreWait(); }
};

// Runs a server call; any exception shows the one server box, whose detail is the server's own
// reason where it gives one (SQLite's, with the store's file). True when the call went through.
template <typename Call>
bool guarded(Call&& call)
{
    ++serverCalls;
    try {
        const StoreCall storeCall;
        call();
        return true;
    } catch (const HVN_ServerProxyException& failure) {
        showErrorMessage("hvn.error_connecting_hvn_server", failure.what(), false);
    } catch (...) {
        showErrorMessage("hvn.error_connecting_hvn_server", "hvn.unknown_error", true);
    }
    return false;
}

// A name that cannot leave the measurements folder as a folder of its own.
bool isSafeFolderName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return false;
    return true;
}

}  // namespace

unsigned long long HVN_Halvic::serverCallCount() { return serverCalls; }

HVN_Halvic::HVN_Halvic()
{
    const auto host = environmentValue("XJ_SERVER");
    try {
        serverProxy = std::make_shared<HVN_ServerProxy>(host ? *host : std::string("localhost"));
        serverProxy->setStoreWaitNotice(&beginStoreWait);
    } catch (const HVN_ServerProxyException& failure) {
        showErrorMessage("hvn.error_connecting_hvn_server", failure.what(), false);
        throw HVN_StartupFailure(std::string("printing-condition server: ") + failure.what());
    } catch (...) {
        showErrorMessage("hvn.error_connecting_hvn_server", "hvn.unknown_error", true);
        throw HVN_StartupFailure("printing-condition server: unknown failure");
    }
}

HVN_Halvic::~HVN_Halvic()
{
    overviewRows.clear();
    serverProxy.reset();
}

void HVN_Halvic::getPrintingCondition(std::string key, HVN_PrintingCondition& printingCondition)
{
    guarded([&] {
        serverProxy->getPrintingCondition(key, printingCondition);
        printingCondition.readWizardState();
    });
}

bool HVN_Halvic::addPrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const bool added = guarded([&] { serverProxy->addPrintingCondition(printingCondition); });
    if (added)
        printingCondition.writeWizardState();
    return added;
}

bool HVN_Halvic::updatePrintingCondition(const HVN_PrintingCondition& printingCondition)
{
    const bool updated = guarded([&] { serverProxy->updatePrintingCondition(printingCondition); });
    if (updated)
        printingCondition.writeWizardState();
    return updated;
}

bool HVN_Halvic::removePrintingCondition(std::string key)
{
    return guarded([&] { serverProxy->removePrintingCondition(key); });
}

void HVN_Halvic::deleteMeasurementFolder(const std::string& printingConditionName)
{
    if (!isSafeFolderName(printingConditionName) || !isSafeFolderName(sanitizeFileName(printingConditionName)))
        return;
    const std::string folderText = getMeasurementsFolder(printingConditionName);
    if (folderText.empty())
        return;
    try {
        namespace fs = boost::filesystem;
        const fs::path folder = fs::canonical(fs::path(folderText));
        const fs::path measurements = fs::canonical(fs::path(getMondavelRoot() + "measurements"));
        // Only a folder directly inside the measurements folder is removed.
        if (folder.parent_path() != measurements || folder == measurements)
            return;
        if (fs::status(folder).type() == fs::directory_file)
            fs::remove_all(folder);
    } catch (...) {
        showErrorMessage("hvn.error_deleting_hvn", "hvn.error_deleting_tmp_files", true);
    }
}

const std::vector<PrintingConditionRecord::RecordOverview>& HVN_Halvic::getOverviewParametersTable(
    const std::vector<std::string>& fieldNames, unsigned int firstRow, unsigned int rowCount)
{
    guarded([&] {
        const int first = firstRow > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(firstRow);
        const int count = rowCount > static_cast<unsigned int>(INT_MAX) ? -1 : static_cast<int>(rowCount);
        serverProxy->getOverviewParametersTable(fieldNames, overviewRows, first, count);
    });
    return overviewRows;
}

bool HVN_Halvic::isValidPrintingConditionName(const std::string& name)
{
    bool valid = false;
    guarded([&] { valid = serverProxy->isValidPrintingConditionName(name); });
    return valid;
}

QStringList HVN_Halvic::getKeyValues(const std::string& fieldKey)
{
    QStringList list;
    guarded([&] {
        std::vector<std::string> values;
        serverProxy->getKeyValues(fieldKey, values);
        for (const std::string& value : values)
            list.append(QString::fromUtf8(value.data(), static_cast<int>(value.size())));
    });
    return list;
}

void HVN_Halvic::getKeyProperties(const std::string& fieldKey, XJ_TDict& properties)
{
    try {
        serverProxy->getKeyProperties(fieldKey, properties);
    } catch (...) {
        const std::string detail = translateKey("hvn.unknown_param") + fieldKey;
        showErrorMessage("hvn.hvn_server_error", detail.c_str(), false);
    }
}

}  // namespace Halvic
