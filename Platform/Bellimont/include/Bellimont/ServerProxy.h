// The client of the printing-condition server. The host "localhost" is the embedded server:
// the SQLite store "halvic/printingconditions.sqlite" under the folder named by
// xj_data_mondavel, with the field catalogue "fields.json" beside it. Every failure arrives
// as an HVN_ServerProxyException; one of the store names SQLite's own reason and the store's
// file ("attempt to write a readonly database (printing-condition store /.../
// printingconditions.sqlite)").
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <Bellimont/Bellimont_export.h>
#include <Bellimont/PrintingConditionRecord.h>

class XJ_TDict;

namespace Halvic {

class BELLIMONT_EXPORT HVN_ServerProxyException : public std::runtime_error {
public:
    explicit HVN_ServerProxyException(const std::string& message);
    ~HVN_ServerProxyException() override;
};

class BELLIMONT_EXPORT HVN_ServerProxy {
public:
    // Connects to the server of host; another host than "localhost", a missing catalogue or a
    // store that cannot be opened (or has a newer schema) throws.
    explicit HVN_ServerProxy(const std::string& host);
    ~HVN_ServerProxy();
    HVN_ServerProxy(const HVN_ServerProxy&) = delete;
    HVN_ServerProxy& operator=(const HVN_ServerProxy&) = delete;

    // Fills record with the stored record of key; an unknown key throws.
    void getPrintingCondition(std::string key, PrintingConditionRecord& record);
    // Stores a new record under a new random key and returns that key; the name must be
    // valid and free (isValidPrintingConditionName).
    std::string addPrintingCondition(const PrintingConditionRecord& record);
    // Replaces the stored record of record.key; its new name must be valid and not taken by
    // another record.
    void updatePrintingCondition(const PrintingConditionRecord& record);
    // Deletes the record of key; an unknown key throws.
    void removePrintingCondition(std::string key);
    // One row per record in the order they were added, from firstRow (0-based), at most
    // rowCount rows (negative: all); each row holds the value texts of fieldNames. An unknown
    // field name throws.
    void getOverviewParametersTable(const std::vector<std::string>& fieldNames,
                                    std::vector<PrintingConditionRecord::RecordOverview>& rows,
                                    int firstRow, int rowCount);
    // The number of stored records.
    int getRecordCount();
    // The allowed values of a field in display order (empty when the field has no list); an
    // unknown field throws. Both key queries also take the field's other name where it has one
    // (kKeyName_ScreenRuling).
    void getKeyValues(const std::string& fieldKey, std::vector<std::string>& values);
    // "Type" ("String", "Float" or "Integer"), "Mandatory" and "Fixed" of a field, added to
    // properties; an unknown field throws.
    void getKeyProperties(const std::string& fieldKey, XJ_TDict& properties);
    // True when name is well-formed (non-blank, UTF-8 of at most 128 bytes, no control
    // characters, not "." or "..") and neither it nor its file-name form is used by a record.
    bool isValidPrintingConditionName(const std::string& name);

    // Maintenance of the store (the halvic-store tool). A record document is a JSON object
    // {"records": [...]}: each record its body (one member per field name, "PrintUnits" a list
    // of unit bodies) with its "Key".
    //
    // Every record, complete, in the order of adding.
    std::string exportPrintingConditions();
    // Adds the records of a document in one transaction, all or none, and returns how many. A
    // record may leave members out: they take the catalogue's defaults (a unit's: those of a new
    // print unit); without "Key" it gets a new key, without a creation date the current time. A
    // member the record does not have, a mistyped value, a key that is not 32 lower-case hex
    // digits, an invalid name, or a name, file-name form or key that is taken (in the store or
    // earlier in the document) throws and adds nothing.
    int importPrintingConditions(const std::string& document);
    // The faults of the store: SQLite's integrity check, bodies that do not read as records,
    // keys, names and file-name forms that are malformed or do not match the body. Empty when
    // the store is sound.
    std::vector<std::string> checkPrintingConditions();

    // Called on the calling thread, with the store's file, when a call begins to wait for the
    // write lock of another connection (it then waits up to the busy timeout, 30 s or
    // BELLIMONT_BUSY_TIMEOUT milliseconds); empty: nothing is called.
    void setStoreWaitNotice(std::function<void(const std::string& storeFile)> notice);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// The name check without the store: everything isValidPrintingConditionName asks except
// that the name is free.
BELLIMONT_EXPORT bool isWellFormedPrintingConditionName(const std::string& name);
// The file-name form of a name: the ten characters " \ / blank * : > < ? | become "_".
BELLIMONT_EXPORT std::string sanitizedPrintingConditionName(const std::string& name);

} // namespace Halvic

// The module initialiser run at start-up: true when the catalogue of the embedded server is
// readable.
extern "C" BELLIMONT_EXPORT bool __XJ_INITIALIZATION_FUNCTION_HVNServerProxy__();
