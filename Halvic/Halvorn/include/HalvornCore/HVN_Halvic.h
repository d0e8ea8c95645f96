// The printing-condition database as the program sees it: the server proxy with every failure
// turned into an error box, and the wizard state file beside each record.
#pragma once

#include <Bellimont/PrintingConditionRecord.h>

#include <QStringList>

#include <memory>
#include <string>
#include <vector>

class XJ_TDict;

namespace Halvic {

class HVN_PrintingCondition;
class HVN_ServerProxy;

class HVN_Halvic {
public:
    // Connects to the server of XJ_SERVER ("localhost" when unset). A failed connection shows
    // the box "hvn.error_connecting_hvn_server" and throws HVN_StartupFailure (exit code 1).
    HVN_Halvic();
    ~HVN_Halvic();
    HVN_Halvic(const HVN_Halvic&) = delete;
    HVN_Halvic& operator=(const HVN_Halvic&) = delete;

    // Each database operation shows "hvn.error_connecting_hvn_server" when the server fails,
    // with the server's reason as detail (untranslated; "hvn.unknown_error" for a failure
    // without one), and then returns normally; the steps after the failure are skipped.
    //
    // Fills the record from the server, then reads its wizard state file.
    void getPrintingCondition(std::string key, HVN_PrintingCondition& printingCondition);
    // Adds (updates) the record on the server, then writes its wizard state file. False, and
    // no state file, when the server call failed.
    bool addPrintingCondition(const HVN_PrintingCondition& printingCondition);
    bool updatePrintingCondition(const HVN_PrintingCondition& printingCondition);
    // Removes the record on the server; its measurement folder stays. False on failure.
    bool removePrintingCondition(std::string key);
    // Removes the record's measurement folder with all it holds. Refuses an empty name, "."
    // and "..", names with control characters, and anything but a strict child of the
    // measurements folder. A failure shows "hvn.error_deleting_hvn".
    static void deleteMeasurementFolder(const std::string& printingConditionName);

    // The overview rows with the named fields; the same list object on every call, valid until
    // the next fetch (unchanged or partly filled after a failure).
    const std::vector<PrintingConditionRecord::RecordOverview>& getOverviewParametersTable(
        const std::vector<std::string>& fieldNames, unsigned int firstRow, unsigned int rowCount);
    // The server's answer; false, with a box, when the server fails.
    bool isValidPrintingConditionName(const std::string& name);
    // The allowed values of a record field, in the server's order.
    QStringList getKeyValues(const std::string& fieldKey);
    // The property dictionary of a record field; a failure shows "hvn.hvn_server_error" with
    // "hvn.unknown_param" followed by the key.
    void getKeyProperties(const std::string& fieldKey, XJ_TDict& properties);

    // The number of database operations asked of the server so far, by every wrapper of the
    // process (measurements).
    static unsigned long long serverCallCount();

private:
    std::shared_ptr<HVN_ServerProxy> serverProxy;
    std::vector<PrintingConditionRecord::RecordOverview> overviewRows;
};

}  // namespace Halvic
