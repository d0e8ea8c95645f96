#include "DeviceHistory.h"

#include "Archives.h"
#include "Session.h"

#include <cstdio>
#include <cstring>

namespace Kastrel {

namespace {

const char kHistoryMarker[] = "@ENDHISTORYFIELD";
const char kItemField[] = "historyitem";
constexpr int kNewestVersion = 3;

bool ValidHistoryAction(int action) { return action >= 0 && action < kActionCount; }

// The item kind of an action index, read from the archive.
THistoryItem* ReadItemOfAction(int action, int sessionKey, TReader& reader)
{
    switch (action) {
    case 0:
    case 1: return new THistoryItemRefine(action, sessionKey, reader);
    case 2: return new THistoryItemRestore(sessionKey, reader);
    case 3: return new THistoryItemChangeProfile(sessionKey, reader);
    case 4: return new THistoryItemDuplicate(sessionKey, reader);
    case 5: return new THistoryItemInkLimit(sessionKey, reader);
    case 6: return new THistoryItemCreate(sessionKey, reader);
    case 7: return new THistoryItemCalibrate(sessionKey, reader);
    case 9: return new THistoryItemRelinearize(sessionKey, reader);
    case 10: return new THistoryItemResetRefinement(sessionKey, reader);
    default: return new THistoryItemChangeSettings(sessionKey, reader);
    }
}

// Closes a reader of a merge; the writer is abandoned or finished by the caller.
struct ReaderCloser {
    void operator()(TReader* reader) const { DeleteReader(reader); }
};

} // namespace

TDeviceHistory::TDeviceHistory(int deviceId, int sessionKey, int ioMode)
    : m_deviceId(deviceId), m_sessionKey(sessionKey), m_ioMode(ioMode)
{
}

TDeviceHistory::TDeviceHistory(int deviceId, int sessionKey, const char* fileName, int ioMode)
    : m_deviceId(deviceId), m_sessionKey(sessionKey), m_ioMode(ioMode)
{
    if (!fileName || !*fileName) {
        ErrorLine(m_sessionKey, "Couldn't load device history for device %03d: bad filename.", m_deviceId);
        m_error = 1;
        return;
    }
    m_fileName = fileName;
    TReader* reader = CreateReader(fileName, ioMode);
    if (!reader) {
        ErrorLine(m_sessionKey, "Couldn't load device history for device %03d: couldn't open file %s for reading.",
                  m_deviceId, fileName);
        m_error = 1;
        return;
    }
    ReadItems(*reader);
    DeleteReader(reader);
    if (!m_error) m_loaded = true;
}

TDeviceHistory::TDeviceHistory(int deviceId, const TDeviceHistory* source) : m_deviceId(deviceId)
{
    if (!source || source->m_error) {
        ErrorLine(source ? source->m_sessionKey : -1, "Error creating device %03d: source device contains errors.",
                  deviceId);
        m_error = 1;
        return;
    }
    m_sessionKey = source->m_sessionKey;
    m_ioMode = source->m_ioMode;
    m_changed = true;
    for (std::size_t i = 0; i < source->m_items.size(); ++i) {
        std::unique_ptr<THistoryItem> clone(source->m_items[i]->Clone());
        if (!clone || clone->Error(0)) {
            ErrorLine(m_sessionKey, "Error creating device %03d: error copying history item %d.", deviceId,
                      static_cast<int>(i));
            m_error = 1;
            return;
        }
        m_items.push_back(std::move(clone));
    }
}

bool TDeviceHistory::Error(int value)
{
    if (value == 0) return m_error != 0;
    m_error = value;
    return false;
}

TReader* TDeviceHistory::CreateReader(const char* fileName, int ioMode)
{
    TReader* reader = OpenReader(fileName, ioMode);
    if (reader && reader->IsBad()) {
        DeleteReader(reader);
        return nullptr;
    }
    return reader;
}

TWriter* TDeviceHistory::CreateWriter(const char* fileName, int ioMode)
{
    TWriter* writer = OpenWriter(fileName, ioMode);
    if (writer && writer->IsBad()) {
        AbandonWriter(writer);
        return nullptr;
    }
    return writer;
}

void TDeviceHistory::ReadItems(TReader& reader)
{
    if (!reader.OpenBracket(kHistoryMarker)) {
        ErrorLine(m_sessionKey, "Badly formatted device history file.");
        m_error = 1;
        return;
    }
    int action = -1, version = 1;
    char name[kNameBufferSize];
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0) {
            ErrorLine(m_sessionKey, "Badly formatted device history file.");
            m_error = 1;
            return;
        }
        if (!std::strcmp(name, "type")) {
            int value = -1;
            if (reader.ReadInt(&value) == 0 && ValidHistoryAction(value)) action = value;
        } else if (!std::strcmp(name, "version")) {
            reader.ReadInt(&version);
        } else if (!std::strcmp(name, kItemField)) {
            if (!ValidHistoryAction(action) || version > kNewestVersion || version < 1) {
                reader.SkipField();
            } else {
                std::unique_ptr<THistoryItem> item(ReadItemOfAction(action, m_sessionKey, reader));
                if (item->Error(0)) {
                    ErrorLine(m_sessionKey, "History item %03d contains errors.", GetNrItems());
                    m_error = 1;
                    return;
                }
                m_items.push_back(std::move(item));
                reader.SkipField();
            }
            action = -1;
            version = 1;
        } else {
            reader.SkipField();
        }
    }
    if (reader.IsBad()) {
        ErrorLine(m_sessionKey, "Badly formatted device history file.");
        m_error = 1;
    }
}

int TDeviceHistory::WriteOneItem(TWriter& writer, THistoryItem& item, int position, bool exporting)
{
    writer.BeginGroup(kItemField);
    const int result = exporting ? item.ExportTo(writer) : item.SaveTo(writer);
    writer.EndGroup();
    if (result != 0) ErrorLine(m_sessionKey, "Error writing history item %03d to file.", position);
    return result;
}

int TDeviceHistory::WriteItems(TWriter& writer, bool exporting)
{
    writer.OpenBracket(kHistoryMarker);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        writer.WriteInt("type", m_items[i]->ActionIndex());
        writer.WriteInt("version", m_items[i]->GetVersion());
        if (WriteOneItem(writer, *m_items[i], static_cast<int>(i), exporting) != 0) return 1;
    }
    writer.CloseBracket();
    return writer.IsBad() ? 1 : 0;
}

int TDeviceHistory::MergeItems(TReader& reader, TWriter& writer, bool exporting)
{
    writer.OpenBracket(kHistoryMarker);
    std::size_t position = 0;
    if (reader.OpenBracket(kHistoryMarker)) {
        int action = -1, version = 1;
        char name[kNameBufferSize];
        while (!reader.CloseBracket()) {
            if (reader.ReadName(name) != 0) return -1;
            if (!std::strcmp(name, "type")) {
                int value = -1;
                if (reader.ReadInt(&value) != 0) return -1;
                if (ValidHistoryAction(value)) action = value;
                writer.WriteInt("type", value);
            } else if (!std::strcmp(name, "version")) {
                if (reader.ReadInt(&version) != 0) return -1;
                writer.WriteInt("version", version);
            } else if (!std::strcmp(name, kItemField)) {
                const bool known = ValidHistoryAction(action) && version >= 1 && version <= kNewestVersion;
                if (!known) {
                    if (exporting) {
                        ErrorLine(m_sessionKey,
                                  "Cannot export device manager: contains items not supported in this version.");
                        return -1;
                    }
                    if (writer.CopyField(kItemField, &reader) != 0) return -1;
                } else if (position < m_items.size() && (exporting || m_items[position]->Changed())) {
                    if (WriteOneItem(writer, *m_items[position], static_cast<int>(position), exporting) != 0)
                        return -1;
                    reader.SkipField();
                    ++position;
                } else {
                    // Unchanged, or an item of the old file beyond those in memory: kept as it is.
                    if (writer.CopyField(kItemField, &reader) != 0) {
                        if (!exporting) return -1;
                        reader.SkipField();
                    }
                    if (position < m_items.size()) ++position;
                }
                action = -1;
                version = 1;
            } else {
                // Fields the other form cannot hold are left out of an export.
                if (writer.CopyField(name, &reader) != 0) {
                    if (!exporting) return -1;
                    reader.SkipField();
                }
            }
        }
        if (reader.IsBad()) return -1;
    }
    for (; position < m_items.size(); ++position) {
        writer.WriteInt("type", m_items[position]->ActionIndex());
        writer.WriteInt("version", m_items[position]->GetVersion());
        if (WriteOneItem(writer, *m_items[position], static_cast<int>(position), exporting) != 0) return -1;
    }
    writer.CloseBracket();
    return writer.IsBad() ? -1 : 0;
}

int TDeviceHistory::WriteToFile(const char* fileName, int ioMode)
{
    LogLine(m_sessionKey, "Saving device %03d to file.", m_deviceId);
    const bool exporting = ioMode != m_ioMode;
    if (m_error) {
        ErrorLine(m_sessionKey, "Couldn't save device %03d to file: device has errors.", m_deviceId);
        return 1;
    }
    const std::string given = fileName ? fileName : "";
    std::string target, source;
    if (!m_loaded) {
        if (given.empty()) {
            ErrorLine(m_sessionKey, "WriteToFile: bad filename.");
            return 1;
        }
        target = given;
    } else {
        // The merge reads the history's own file; the writer replaces the target only when
        // the whole merge succeeded, so the old file is never harmed and no backup is needed.
        target = given.empty() ? m_fileName : given;
        source = m_fileName;
    }
    TWriter* writer = CreateWriter(target.c_str(), ioMode);
    if (!writer) {
        ErrorLine(m_sessionKey, "WriteToFile: couldn't open file %s for writing.", target.c_str());
        return 1;
    }
    int result = 0;
    if (!source.empty()) {
        std::unique_ptr<TReader, ReaderCloser> reader(CreateReader(source.c_str(), m_ioMode));
        if (!reader) {
            AbandonWriter(writer);
            ErrorLine(m_sessionKey, "WriteToFile: couldn't open file %s for reading.", source.c_str());
            return 1;
        }
        result = MergeItems(*reader, *writer, exporting);
    } else {
        result = WriteItems(*writer, exporting);
    }
    if (result != 0) {
        AbandonWriter(writer);
        ErrorLine(m_sessionKey, "WriteToFile failed.");
        return 1;
    }
    if (DeleteWriter(writer) != 0) {
        ErrorLine(m_sessionKey, "WriteToFile failed.");
        return 1;
    }
    if (exporting) return 0;
    // A save under a new name in the own form moves the history there.
    if (!source.empty() && source != target) std::remove(source.c_str());
    m_fileName = target;
    m_loaded = true;
    m_changed = false;
    return 0;
}

int TDeviceHistory::Append(THistoryItem* item, const char* failure)
{
    std::unique_ptr<THistoryItem> owned(item);
    if (owned->Error(0)) {
        ErrorLine(m_sessionKey, "%s", failure);
        return 1;
    }
    m_items.push_back(std::move(owned));
    m_changed = true;
    return 0;
}

int TDeviceHistory::AddItem(const char* actionName, const char* deviceInfo, const char* profileInfo,
                            const char* refinementInfo, const TLinearizationInfo* linearization,
                            const TInkLimitInfo* inkLimit, const char* comments)
{
    const int k = m_sessionKey;
    THistoryItem* item = nullptr;
    switch (THistoryItem::FindAction(actionName)) {
    case 3: item = new THistoryItemChangeProfile(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 4: item = new THistoryItemDuplicate(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 5: item = new THistoryItemInkLimit(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 6: item = new THistoryItemCreate(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 7: item = new THistoryItemCalibrate(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 9: item = new THistoryItemRelinearize(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    case 10: item = new THistoryItemResetRefinement(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    default: item = new THistoryItemChangeSettings(k, deviceInfo, profileInfo, refinementInfo, linearization, inkLimit, comments); break;
    }
    return Append(item, "AddItem failed - item contains errors.");
}

int TDeviceHistory::AddItemRefine(const char* actionName, const char* deviceInfo, const char* profileInfo,
                                  const char* refinementInfo, const TLinearizationInfo* linearization,
                                  const TInkLimitInfo* inkLimit, const TRefineStatistics* statistics,
                                  const TRefineThresholds* thresholds, const char* comments)
{
    const int action = THistoryItem::FindAction(actionName);
    if (action < 0) {
        ErrorLine(m_sessionKey, "AddItem failed - unknown action name.");
        return 1;
    }
    return Append(new THistoryItemRefine(action, m_sessionKey, deviceInfo, profileInfo, refinementInfo,
                                         linearization, inkLimit, statistics, thresholds, comments),
                  "AddItem failed - item contains errors.");
}

int TDeviceHistory::RestoreItem(int index)
{
    if (!ValidIndex(index)) {
        ErrorLine(m_sessionKey, "RestoreItem failed - illegal item index.");
        return 1;
    }
    return Append(new THistoryItemRestore(m_items[index].get()), "RestoreItem failed - item contains errors.");
}

int TDeviceHistory::RestoreItemFrom(const THistoryItem* item)
{
    if (!item || item->Error(0)) {
        ErrorLine(m_sessionKey, "RestoreItem failed - source item contains errors.");
        return 1;
    }
    return Append(new THistoryItemRestore(item), "RestoreItem failed - destination item contains errors.");
}

int TDeviceHistory::Clear()
{
    m_items.clear();
    m_fileName.clear();
    m_loaded = false;
    m_changed = true;
    return 0;
}

const THistoryItem* TDeviceHistory::GetItem(int index) const
{
    return ValidIndex(index) ? m_items[index].get() : nullptr;
}

int TDeviceHistory::ItemGetActionName(int index, const char** name) const
{
    if (!ValidIndex(index)) return 1;
    if (name) *name = m_items[index]->GetActionName();
    return 0;
}

int TDeviceHistory::ItemGetLinearizationInfo(int index, const TLinearizationInfo** info) const
{
    if (!ValidIndex(index)) return 1;
    if (info) *info = m_items[index]->LinearizationInfo();
    return 0;
}

int TDeviceHistory::ItemGetInkLimitName(int index, const TInkLimitInfo** info) const
{
    if (!ValidIndex(index)) return 1;
    if (info) *info = m_items[index]->InkLimitInfo();
    return 0;
}

int TDeviceHistory::ItemGetRefineStatistics(int index, const TRefineStatistics** statistics) const
{
    if (!ValidIndex(index)) return 1;
    if (statistics) *statistics = m_items[index]->GetRefineStatistics();
    return 0;
}

int TDeviceHistory::ItemGetRefineThresholds(int index, const TRefineThresholds** thresholds) const
{
    if (!ValidIndex(index)) return 1;
    if (thresholds) *thresholds = m_items[index]->GetRefineThresholds();
    return 0;
}

int TDeviceHistory::ItemGetDeviceInfo(int index, const char** deviceInfo, const char** profileInfo,
                                      const char** refinementInfo) const
{
    if (!ValidIndex(index)) return 1;
    if (deviceInfo) *deviceInfo = m_items[index]->DeviceName();
    if (profileInfo) *profileInfo = m_items[index]->ProfileName();
    if (refinementInfo) *refinementInfo = m_items[index]->RefinementName();
    return 0;
}

int TDeviceHistory::ItemGetComments(int index, const char** comments) const
{
    if (!ValidIndex(index)) return 1;
    if (comments) *comments = m_items[index]->Comments();
    return 0;
}

int TDeviceHistory::ItemGetDate(int index, int* minute, int* hour, int* day, int* weekday, int* month,
                                int* year) const
{
    if (!ValidIndex(index)) return 1;
    return m_items[index]->GetDate(minute, hour, day, weekday, month, year);
}

int TDeviceHistory::ItemGetRestoreDate(int index, int* minute, int* hour, int* day, int* weekday, int* month,
                                       int* year) const
{
    if (!ValidIndex(index)) return 1;
    return m_items[index]->GetRestoreDate(minute, hour, day, weekday, month, year);
}

int TDeviceHistory::ItemSetComments(int index, const char* comments)
{
    if (!ValidIndex(index)) {
        ErrorLine(m_sessionKey, "ItemSetComments failed - illegal item index.");
        return 1;
    }
    if (m_items[index]->SetComments(comments) != 0) {
        ErrorLine(m_sessionKey, "ItemSetComments failed.");
        return 1;
    }
    m_changed = true;
    return 0;
}

} // namespace Kastrel
