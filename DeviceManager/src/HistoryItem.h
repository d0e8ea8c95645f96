// One entry of a device's history: the action done to the device, when, under which device,
// profile and refinement names, with optional linearization and ink-limit info and comments.
// Refine items add refine statistics and thresholds, restore items the restored date.
#pragma once

#include "HistoryRecords.h"

#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace Kastrel {

constexpr int kActionCount = 11;

// What tells the kinds apart: action index, end marker and read messages.
struct THistoryItemKind {
    int action;
    const char* marker;
    const char* badlyFormatted;
    const char* readError;
};

class THistoryItem {
public:
    // The eleven action names in index order; count receives 11 when given.
    static const char* const* GetActionList(int* count);
    // The index of the name (exact, case matters), or -1.
    static int FindAction(const char* name);

    virtual ~THistoryItem() = default;
    THistoryItem& operator=(const THistoryItem&) = delete;

    virtual const TRefineStatistics* GetRefineStatistics() const { return nullptr; }
    virtual const TRefineThresholds* GetRefineThresholds() const { return nullptr; }
    virtual int GetRestoreDate(int* minute, int* hour, int* day, int* weekday, int* month, int* year) const
    {
        return GetDate(minute, hour, day, weekday, month, year);
    }
    // The format version stored beside the item in the device file.
    virtual int GetVersion() const;
    virtual THistoryItem* Clone() const = 0;
    // The item record "@ENDITEMFIELD"; the kinds write their own record around it.
    virtual int Write(TWriter& writer) const;
    virtual void Read(TReader& reader);

    // The action name, or null for none.
    const char* GetActionName() const;
    // 1 when the item is faulty or has no date; outputs that are null are skipped.
    int GetDate(int* minute, int* hour, int* day, int* weekday, int* month, int* year) const;
    int SetComments(const char* comments);
    int SaveTo(TWriter& writer);
    int ExportTo(TWriter& writer) const;

    int ActionIndex() const { return m_action; }
    int SessionKey() const { return m_sessionKey; }
    const char* DeviceName() const { return m_deviceName; }
    const char* RefinementName() const { return m_refinementName; }
    const char* ProfileName() const { return m_profileName; }
    // Null when the item has no comments.
    const char* Comments() const { return m_comments ? m_comments->c_str() : nullptr; }
    const TLinearizationInfo* LinearizationInfo() const { return m_linearization.get(); }
    const TInkLimitInfo* InkLimitInfo() const { return m_inkLimit.get(); }
    const std::tm* Date() const { return m_date.get(); }
    // With 0: whether the item is faulty. Otherwise sets the flag and gives false.
    bool Error(int value) const;
    bool Changed() const { return m_changed; }

protected:
    // From values: the first failure logs, sets the error flag and ends the construction.
    THistoryItem(int action, int sessionKey, const char* deviceName, const char* profileName,
                 const char* refinementName, const TLinearizationInfo* linearization,
                 const TInkLimitInfo* inkLimit, const char* comments);
    // A copy without comments; newAction -1 keeps the source's action.
    THistoryItem(const THistoryItem& source, int newAction, bool keepDate);
    // Empty, to be read.
    THistoryItem(int action, int sessionKey);

    // Reads the record of a kind around the item record; extra handles the kind's own fields
    // (false: not one of them). Gives 0, or 1 after logging.
    template <class Extra>
    int ReadKindRecord(TReader& reader, const THistoryItemKind& kind, bool stopOnItemError, Extra extra);
    int WriteKindRecordStart(TWriter& writer, const char* marker) const;
    int Fail(const char* message) const;
    static std::unique_ptr<std::tm> Now();

    int m_action = -1;
    int m_sessionKey = -1;
    char m_deviceName[kRecordTextSize] = {};
    char m_refinementName[kRecordTextSize] = {};
    char m_profileName[kRecordTextSize] = {};
    std::optional<std::string> m_comments;
    std::unique_ptr<std::tm> m_date;
    mutable int m_error = 0;
    bool m_changed = false;
    std::unique_ptr<TLinearizationInfo> m_linearization;
    std::unique_ptr<TInkLimitInfo> m_inkLimit;
};

// The eight kinds that add no fields to the item.
class THistoryItemPlain : public THistoryItem {
public:
    THistoryItem* Clone() const override;
    int Write(TWriter& writer) const override;
    void Read(TReader& reader) override;

protected:
    THistoryItemPlain(const THistoryItemKind& kind, int sessionKey, const char* deviceName, const char* profileName,
                      const char* refinementName, const TLinearizationInfo* linearization,
                      const TInkLimitInfo* inkLimit, const char* comments);
    THistoryItemPlain(const THistoryItemPlain& source);
    THistoryItemPlain(const THistoryItemKind& kind, int sessionKey, TReader& reader);

private:
    const THistoryItemKind& m_kind;
};

#define KASTREL_PLAIN_HISTORY_ITEM(Name)                                                                      \
    class Name : public THistoryItemPlain {                                                                   \
    public:                                                                                                   \
        Name(int sessionKey, const char* deviceName, const char* profileName, const char* refinementName,     \
             const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit, const char* comments);   \
        Name(const Name& source) : THistoryItemPlain(source) {}                                               \
        Name(int sessionKey, TReader& reader);                                                                \
        THistoryItem* Clone() const override { return new Name(*this); }                                      \
    }

KASTREL_PLAIN_HISTORY_ITEM(THistoryItemCalibrate);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemCreate);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemChangeProfile);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemChangeSettings);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemRelinearize);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemResetRefinement);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemDuplicate);
KASTREL_PLAIN_HISTORY_ITEM(THistoryItemInkLimit);

class THistoryItemRefine : public THistoryItem {
public:
    THistoryItemRefine(int action, int sessionKey, const char* deviceName, const char* profileName,
                       const char* refinementName, const TLinearizationInfo* linearization,
                       const TInkLimitInfo* inkLimit, const TRefineStatistics* statistics,
                       const TRefineThresholds* thresholds, const char* comments);
    THistoryItemRefine(const THistoryItemRefine& source);
    THistoryItemRefine(int action, int sessionKey, TReader& reader);

    const TRefineStatistics* GetRefineStatistics() const override { return m_statistics.get(); }
    const TRefineThresholds* GetRefineThresholds() const override { return m_thresholds.get(); }
    int GetVersion() const override { return m_thresholds ? 3 : 1; }
    THistoryItem* Clone() const override { return new THistoryItemRefine(*this); }
    int Write(TWriter& writer) const override;
    void Read(TReader& reader) override;

private:
    std::unique_ptr<TRefineStatistics> m_statistics;
    std::unique_ptr<TRefineThresholds> m_thresholds;
};

class THistoryItemRestore : public THistoryItem {
public:
    THistoryItemRestore(int sessionKey, const char* deviceName, const char* profileName,
                        const char* refinementName, const TLinearizationInfo* linearization,
                        const TInkLimitInfo* inkLimit, const char* comments);
    // Clone: keeps the source's action, date and restore date.
    THistoryItemRestore(const THistoryItemRestore& source);
    // Restoring the device to the state of source: "Restored", dated now, without comments.
    explicit THistoryItemRestore(const THistoryItem* source);
    THistoryItemRestore(int sessionKey, TReader& reader);

    int GetRestoreDate(int* minute, int* hour, int* day, int* weekday, int* month, int* year) const override;
    THistoryItem* Clone() const override { return new THistoryItemRestore(*this); }
    int Write(TWriter& writer) const override;
    void Read(TReader& reader) override;
    const std::tm* RestoreDate() const { return m_restoreDate.get(); }

private:
    std::unique_ptr<std::tm> m_restoreDate;
};

} // namespace Kastrel
