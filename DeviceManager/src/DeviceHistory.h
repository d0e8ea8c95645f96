// The history of one device: its items, oldest first, read from and saved to one device file
// in either storage form. Saving merges from the device's own file so that items and fields
// this release does not understand survive.
#pragma once

#include "HistoryItem.h"

#include <memory>
#include <string>
#include <vector>

namespace Kastrel {

class TDeviceHistory {
public:
    TDeviceHistory(int deviceId, int sessionKey, int ioMode);
    TDeviceHistory(int deviceId, int sessionKey, const char* fileName, int ioMode);
    TDeviceHistory(int deviceId, const TDeviceHistory* source);
    virtual ~TDeviceHistory() = default;
    TDeviceHistory(const TDeviceHistory&) = delete;
    TDeviceHistory& operator=(const TDeviceHistory&) = delete;

    // Saves in ioMode; a mode other than the history's own is an export, which changes no
    // state of the history. 0, or 1 with its message logged; a failure never harms the old file.
    int WriteToFile(const char* fileName, int ioMode);

    int AddItem(const char* actionName, const char* deviceInfo, const char* profileInfo, const char* refinementInfo,
                const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit, const char* comments);
    int AddItemRefine(const char* actionName, const char* deviceInfo, const char* profileInfo,
                      const char* refinementInfo, const TLinearizationInfo* linearization,
                      const TInkLimitInfo* inkLimit, const TRefineStatistics* statistics,
                      const TRefineThresholds* thresholds, const char* comments);
    int RestoreItem(int index);
    int RestoreItemFrom(const THistoryItem* item);
    int Clear();
    int GetNrItems() const { return static_cast<int>(m_items.size()); }
    const THistoryItem* GetItem(int index) const;

    int ItemGetActionName(int index, const char** name) const;
    int ItemGetLinearizationInfo(int index, const TLinearizationInfo** info) const;
    int ItemGetInkLimitName(int index, const TInkLimitInfo** info) const;
    int ItemGetRefineStatistics(int index, const TRefineStatistics** statistics) const;
    int ItemGetRefineThresholds(int index, const TRefineThresholds** thresholds) const;
    int ItemGetDeviceInfo(int index, const char** deviceInfo, const char** profileInfo,
                          const char** refinementInfo) const;
    int ItemGetComments(int index, const char** comments) const;
    int ItemGetDate(int index, int* minute, int* hour, int* day, int* weekday, int* month, int* year) const;
    int ItemGetRestoreDate(int index, int* minute, int* hour, int* day, int* weekday, int* month,
                           int* year) const;
    int ItemSetComments(int index, const char* comments);

    void MarkChanged() { m_changed = true; }
    bool Error(int value);
    bool Loaded() const { return m_loaded; }
    bool Changed() const { return m_changed; }
    const char* FileName() const { return m_fileName.empty() ? nullptr : m_fileName.c_str(); }
    int IOMode() const { return m_ioMode; }

protected:
    virtual int WriteItems(TWriter& writer, bool exporting);
    virtual int MergeItems(TReader& reader, TWriter& writer, bool exporting);
    virtual void ReadItems(TReader& reader);
    virtual TReader* CreateReader(const char* fileName, int ioMode);
    virtual TWriter* CreateWriter(const char* fileName, int ioMode);

private:
    int WriteOneItem(TWriter& writer, THistoryItem& item, int position, bool exporting);
    int Append(THistoryItem* item, const char* failure);
    bool ValidIndex(int index) const { return index >= 0 && index < GetNrItems(); }

    int m_error = 0;
    int m_deviceId = 0;
    int m_sessionKey = -1;
    std::vector<std::unique_ptr<THistoryItem>> m_items;
    std::string m_fileName;
    bool m_loaded = false;
    bool m_changed = false;
    int m_ioMode = 0;
};

} // namespace Kastrel
