#include "HistoryItem.h"

#include "Session.h"

#include <cstring>

namespace Kastrel {

namespace {

const char* const kActionNames[kActionCount] = {
    "Checked", "Recalibrated", "Restored", "Changed Profile", "Duplicated", "Set Ink Limits",
    "Created", "Set up", "Changed Settings", "Relinearized", "Recalibration Reset"};

const char kItemMarker[] = "@ENDITEMFIELD";
const char kRefineMarker[] = "@ENDREFINEITEMFIELD";
const char kRestoreMarker[] = "@ENDRESTOREITEMFIELD";
const char kCannotWrite[] = "Couldn't write history item to file - item contains errors.";

const THistoryItemKind kCalibrate{7, "@ENDCALIBRATIONITEMFIELD", "Badly formatted calibration item.",
                                  "Error reading calibration item from file."};
const THistoryItemKind kCreate{6, "@ENDCREATIONITEMFIELD", "Badly formatted creation item.",
                               "Error reading creation item from file."};
const THistoryItemKind kChangeProfile{3, "@ENDPROFILEITEMFIELD", "Badly formatted profile change item.",
                                      "Error reading profile change item from file."};
const THistoryItemKind kChangeSettings{8, "@ENDSETTINGSITEMFIELD", "Badly formatted settings change item.",
                                       "Error reading settings change item from file."};
const THistoryItemKind kRelinearize{9, "@ENDRELINEARIZEITEMFIELD", "Badly formatted relinearization item.",
                                    "Error reading relinearization item from file."};
const THistoryItemKind kResetRefinement{10, "@ENDRESETITEMFIELD", "Badly formatted refinement reset item.",
                                        "Error reading refinement reset item from file."};
const THistoryItemKind kDuplicate{4, "@ENDUPLICATEITEMFIELD", "Badly formatted duplicate item.",
                                  "Error reading duplicate item from file."};
const THistoryItemKind kInkLimit{5, "@ENDINKLIMITITEMFIELD", "Badly formatted ink limit item.",
                                 "Error reading ink limit item from file."};
const THistoryItemKind kRefine{0, kRefineMarker, "Badly formatted refine item.", "Error reading refine item from file."};
const THistoryItemKind kRestore{2, kRestoreMarker, "Badly formatted restore item.",
                                "Error reading restore item from file."};

bool ValidAction(int action) { return action >= 0 && action < kActionCount; }

bool CopyName(char (&field)[kRecordTextSize], const char* text)
{
    field[0] = '\0';
    if (!text) return true;
    const std::size_t length = std::strlen(text);
    if (length >= kRecordTextSize) return false;
    std::memcpy(field, text, length + 1);
    return true;
}

std::unique_ptr<std::tm> CopyDate(const std::tm* date)
{
    return date ? std::make_unique<std::tm>(*date) : nullptr;
}

int ReadNewDate(TReader& reader, std::unique_ptr<std::tm>& date)
{
    date = std::make_unique<std::tm>();
    return reader.ReadDate(date.get());
}

} // namespace

// ---- THistoryItem ----

const char* const* THistoryItem::GetActionList(int* count)
{
    if (count) *count = kActionCount;
    return kActionNames;
}

int THistoryItem::FindAction(const char* name)
{
    if (!name) return -1;
    for (int i = 0; i < kActionCount; ++i)
        if (std::strcmp(kActionNames[i], name) == 0) return i;
    return -1;
}

std::unique_ptr<std::tm> THistoryItem::Now()
{
    const std::time_t now = std::time(nullptr);
    auto date = std::make_unique<std::tm>();
    localtime_r(&now, date.get());
    return date;
}

int THistoryItem::Fail(const char* message) const
{
    ErrorLine(m_sessionKey, "%s", message);
    m_error = 1;
    return 1;
}

bool THistoryItem::Error(int value) const
{
    if (value == 0) return m_error != 0;
    m_error = value;
    return false;
}

THistoryItem::THistoryItem(int action, int sessionKey, const char* deviceName, const char* profileName,
                           const char* refinementName, const TLinearizationInfo* linearization,
                           const TInkLimitInfo* inkLimit, const char* comments)
    : m_action(action), m_sessionKey(sessionKey)
{
    if (!deviceName || !CopyName(m_deviceName, deviceName)) {
        Fail("History Item - illegal device name.");
        return;
    }
    if (!CopyName(m_profileName, profileName)) {
        Fail("History Item - illegal profile name.");
        return;
    }
    if (!CopyName(m_refinementName, refinementName)) {
        Fail("History Item - illegal refinement name.");
        return;
    }
    if (linearization) {
        if (linearization->Error()) {
            Fail("History Item - linearization info error.");
            return;
        }
        m_linearization = std::make_unique<TLinearizationInfo>(*linearization);
    }
    if (inkLimit) {
        if (inkLimit->Error()) {
            Fail("History Item - inklimit info error.");
            return;
        }
        m_inkLimit = std::make_unique<TInkLimitInfo>(*inkLimit);
    }
    if (comments) m_comments = comments;
    m_date = Now();
    m_changed = true;
}

THistoryItem::THistoryItem(const THistoryItem& source, int newAction, bool keepDate)
    : m_sessionKey(source.m_sessionKey)
{
    if (source.m_error) {
        Fail("History Item - copy error: original contains error.");
        return;
    }
    if (ValidAction(newAction))
        m_action = newAction;
    else if (ValidAction(source.m_action))
        m_action = source.m_action;
    std::memcpy(m_deviceName, source.m_deviceName, sizeof m_deviceName);
    std::memcpy(m_refinementName, source.m_refinementName, sizeof m_refinementName);
    std::memcpy(m_profileName, source.m_profileName, sizeof m_profileName);
    if (source.m_linearization) m_linearization = std::make_unique<TLinearizationInfo>(*source.m_linearization);
    if (source.m_inkLimit) m_inkLimit = std::make_unique<TInkLimitInfo>(*source.m_inkLimit);
    // A clone (same action, same date) is the same entry of a copied history and keeps its
    // comments; a new action made from the item starts without them.
    if (keepDate) {
        m_comments = source.m_comments;
        m_date = CopyDate(source.m_date.get());
    } else {
        m_date = Now();
    }
}

THistoryItem::THistoryItem(int action, int sessionKey) : m_action(action), m_sessionKey(sessionKey) {}

int THistoryItem::GetVersion() const { return m_inkLimit && *m_inkLimit->InkLimitName() ? 2 : 1; }

const char* THistoryItem::GetActionName() const { return ValidAction(m_action) ? kActionNames[m_action] : nullptr; }

int THistoryItem::GetDate(int* minute, int* hour, int* day, int* weekday, int* month, int* year) const
{
    if (m_error || !m_date) return 1;
    if (minute) *minute = m_date->tm_min;
    if (hour) *hour = m_date->tm_hour;
    if (day) *day = m_date->tm_mday;
    if (weekday) *weekday = m_date->tm_wday;
    if (month) *month = m_date->tm_mon;
    if (year) *year = m_date->tm_year + 1900;
    return 0;
}

int THistoryItem::SetComments(const char* comments)
{
    if (comments)
        m_comments = comments;
    else
        m_comments.reset();
    m_changed = true;
    return 0;
}

int THistoryItem::SaveTo(TWriter& writer)
{
    if (m_error) {
        ErrorLine(m_sessionKey, "%s", kCannotWrite);
        return 1;
    }
    const int result = Write(writer);
    m_changed = false;
    return result;
}

int THistoryItem::ExportTo(TWriter& writer) const
{
    if (m_error) {
        ErrorLine(m_sessionKey, "Couldn't export history item to file - item contains errors.");
        return 1;
    }
    return Write(writer);
}

int THistoryItem::Write(TWriter& writer) const
{
    writer.OpenBracket(kItemMarker);
    writer.WriteInt("type", m_action, GetActionName());
    writer.WriteString("device", m_deviceName, false);
    if (*m_profileName) writer.WriteString("profile", m_profileName, true);
    if (*m_refinementName) writer.WriteString("refinement", m_refinementName, false);
    if (m_comments && !m_comments->empty()) writer.WriteString("comments", *m_comments, false);
    if (m_linearization && !m_linearization->Error()) {
        writer.BeginGroup("linearizationinfo");
        m_linearization->Write(writer);
        writer.EndGroup();
    }
    if (m_inkLimit && !m_inkLimit->Error()) {
        writer.BeginGroup("inklimitinfo");
        m_inkLimit->Write(writer);
        writer.EndGroup();
    }
    if (m_date) writer.WriteDate("date", m_date.get());
    writer.CloseBracket();
    return 0;
}

void THistoryItem::Read(TReader& reader)
{
    if (!reader.OpenBracket(kItemMarker)) {
        Fail("Badly formatted history item.");
        return;
    }
    char name[kNameBufferSize];
    std::string text;
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0) {
            Fail("Error reading history item from file.");
            return;
        }
        if (!std::strcmp(name, "type")) {
            int action = -1;
            if (reader.ReadInt(&action) == 0 && ValidAction(action)) m_action = action;
        } else if (!std::strcmp(name, "device")) {
            if (reader.ReadString(text, false) != 0 || !CopyName(m_deviceName, text.c_str())) {
                Fail("Load history item - error reading device name.");
                return;
            }
        } else if (!std::strcmp(name, "profile")) {
            if (reader.ReadString(text, true) != 0 || !CopyName(m_profileName, text.c_str())) {
                Fail("Load history item - error reading profile name.");
                return;
            }
        } else if (!std::strcmp(name, "refinement")) {
            if (reader.ReadString(text, false) != 0 || !CopyName(m_refinementName, text.c_str())) {
                Fail("Load history item - error reading refinement name.");
                return;
            }
        } else if (!std::strcmp(name, "inklimitinfo")) {
            m_inkLimit = std::make_unique<TInkLimitInfo>(reader);
            if (m_inkLimit->Error()) {
                Fail("Load history item - error reading ink limit info.");
                return;
            }
            reader.SkipField();
        } else if (!std::strcmp(name, "comments")) {
            if (reader.ReadString(text, false) == 0) m_comments = text;
        } else if (!std::strcmp(name, "linearizationinfo")) {
            m_linearization = std::make_unique<TLinearizationInfo>(reader);
            if (m_linearization->Error()) {
                Fail("Load history item - error reading linearization info.");
                return;
            }
            reader.SkipField();
        } else if (!std::strcmp(name, "date")) {
            ReadNewDate(reader, m_date);
        } else {
            reader.SkipField();
        }
    }
    if (reader.IsBad()) Fail("Error reading history item from file.");
}

int THistoryItem::WriteKindRecordStart(TWriter& writer, const char* marker) const
{
    writer.OpenBracket(marker);
    writer.BeginGroup("item");
    THistoryItem::Write(writer);
    writer.EndGroup();
    return 0;
}

template <class Extra>
int THistoryItem::ReadKindRecord(TReader& reader, const THistoryItemKind& kind, bool stopOnItemError, Extra extra)
{
    if (!reader.OpenBracket(kind.marker)) return Fail(kind.badlyFormatted);
    char name[kNameBufferSize];
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0) return Fail(kind.readError);
        if (!std::strcmp(name, "item")) {
            THistoryItem::Read(reader);
            if (m_error && stopOnItemError) return 1;
            reader.SkipField();
        } else {
            const int handled = extra(name);
            if (handled < 0) return 1;
            if (handled == 0) reader.SkipField();
        }
    }
    if (reader.IsBad()) return Fail(kind.readError);
    return m_error;
}

// ---- plain kinds ----

THistoryItemPlain::THistoryItemPlain(const THistoryItemKind& kind, int sessionKey, const char* deviceName,
                                     const char* profileName, const char* refinementName,
                                     const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit,
                                     const char* comments)
    : THistoryItem(kind.action, sessionKey, deviceName, profileName, refinementName, linearization, inkLimit,
                   comments),
      m_kind(kind)
{
}

THistoryItemPlain::THistoryItemPlain(const THistoryItemPlain& source)
    : THistoryItem(source, -1, true), m_kind(source.m_kind)
{
}

THistoryItemPlain::THistoryItemPlain(const THistoryItemKind& kind, int sessionKey, TReader& reader)
    : THistoryItem(kind.action, sessionKey), m_kind(kind)
{
    THistoryItemPlain::Read(reader);
}

THistoryItem* THistoryItemPlain::Clone() const { return new THistoryItemPlain(*this); }

int THistoryItemPlain::Write(TWriter& writer) const
{
    WriteKindRecordStart(writer, m_kind.marker);
    writer.CloseBracket();
    return 0;
}

void THistoryItemPlain::Read(TReader& reader)
{
    ReadKindRecord(reader, m_kind, false, [](const char*) { return 0; });
}

#define KASTREL_PLAIN_HISTORY_ITEM_BODY(Name, kind)                                                          \
    Name::Name(int sessionKey, const char* deviceName, const char* profileName, const char* refinementName,  \
               const TLinearizationInfo* linearization, const TInkLimitInfo* inkLimit, const char* comments) \
        : THistoryItemPlain(kind, sessionKey, deviceName, profileName, refinementName, linearization,        \
                            inkLimit, comments)                                                              \
    {                                                                                                        \
    }                                                                                                        \
    Name::Name(int sessionKey, TReader& reader) : THistoryItemPlain(kind, sessionKey, reader) {}

KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemCalibrate, kCalibrate)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemCreate, kCreate)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemChangeProfile, kChangeProfile)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemChangeSettings, kChangeSettings)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemRelinearize, kRelinearize)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemResetRefinement, kResetRefinement)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemDuplicate, kDuplicate)
KASTREL_PLAIN_HISTORY_ITEM_BODY(THistoryItemInkLimit, kInkLimit)

// ---- refine ----

THistoryItemRefine::THistoryItemRefine(int action, int sessionKey, const char* deviceName, const char* profileName,
                                       const char* refinementName, const TLinearizationInfo* linearization,
                                       const TInkLimitInfo* inkLimit, const TRefineStatistics* statistics,
                                       const TRefineThresholds* thresholds, const char* comments)
    : THistoryItem(action, sessionKey, deviceName, profileName, refinementName, linearization, inkLimit, comments)
{
    if (m_error) return;
    if (action < 0 || action > 2) {
        Fail("Refine item - illegal item type.");
        return;
    }
    if (!statistics || statistics->Error()) {
        Fail("Refine item - error in refine statistics.");
        return;
    }
    m_statistics = std::make_unique<TRefineStatistics>(statistics);
    if (m_statistics->Error()) {
        Fail("Refine item - error in refine statistics.");
        return;
    }
    if (thresholds) {
        m_thresholds = std::make_unique<TRefineThresholds>(thresholds);
        if (m_thresholds->Error()) Fail("Refine item - error in refine thresholds.");
    }
}

THistoryItemRefine::THistoryItemRefine(const THistoryItemRefine& source) : THistoryItem(source, -1, true)
{
    if (m_error) return;
    m_statistics = std::make_unique<TRefineStatistics>(source.m_statistics.get());
    if (m_statistics->Error()) m_error = 1;
    if (source.m_thresholds) {
        m_thresholds = std::make_unique<TRefineThresholds>(source.m_thresholds.get());
        if (m_thresholds->Error()) m_error = 1;
    }
}

THistoryItemRefine::THistoryItemRefine(int action, int sessionKey, TReader& reader) : THistoryItem(action, sessionKey)
{
    if (action < 0 || action > 2) {
        Fail("Refine item - illegal item type.");
        return;
    }
    THistoryItemRefine::Read(reader);
}

int THistoryItemRefine::Write(TWriter& writer) const
{
    if (m_error || !m_statistics) {
        ErrorLine(m_sessionKey, "%s", kCannotWrite);
        return 1;
    }
    WriteKindRecordStart(writer, kRefineMarker);
    writer.BeginGroup("statistics");
    m_statistics->Write(writer);
    writer.EndGroup();
    if (m_thresholds) {
        writer.BeginGroup("thresholds");
        m_thresholds->Write(writer);
        writer.EndGroup();
    }
    writer.CloseBracket();
    return 0;
}

void THistoryItemRefine::Read(TReader& reader)
{
    ReadKindRecord(reader, kRefine, true, [&](const char* name) {
        if (!std::strcmp(name, "statistics")) {
            m_statistics = std::make_unique<TRefineStatistics>(reader);
            if (m_statistics->Error())
                return -Fail("Couldn't read history item from file - refine statistics contain errors.");
            reader.SkipField();
            return 1;
        }
        if (!std::strcmp(name, "thresholds")) {
            m_thresholds = std::make_unique<TRefineThresholds>(reader);
            if (m_thresholds->Error())
                return -Fail("Couldn't read history item from file - refine thresholds contain errors.");
            reader.SkipField();
            return 1;
        }
        return 0;
    });
    // A refine item needs its statistics to be written again.
    if (!m_error && !m_statistics) Fail("Couldn't read history item from file - refine statistics contain errors.");
}

// ---- restore ----

THistoryItemRestore::THistoryItemRestore(int sessionKey, const char* deviceName, const char* profileName,
                                         const char* refinementName, const TLinearizationInfo* linearization,
                                         const TInkLimitInfo* inkLimit, const char* comments)
    : THistoryItem(kRestore.action, sessionKey, deviceName, profileName, refinementName, linearization, inkLimit,
                   comments)
{
}

THistoryItemRestore::THistoryItemRestore(const THistoryItemRestore& source)
    : THistoryItem(source, -1, true), m_restoreDate(CopyDate(source.m_restoreDate.get()))
{
}

THistoryItemRestore::THistoryItemRestore(const THistoryItem* source)
    : THistoryItem(*source, kRestore.action, false)
{
    if (m_error) return;
    if (auto restore = dynamic_cast<const THistoryItemRestore*>(source))
        m_restoreDate = CopyDate(restore->m_restoreDate.get());
    else
        m_restoreDate = CopyDate(source->Date());
}

THistoryItemRestore::THistoryItemRestore(int sessionKey, TReader& reader) : THistoryItem(kRestore.action, sessionKey)
{
    THistoryItemRestore::Read(reader);
}

int THistoryItemRestore::GetRestoreDate(int* minute, int* hour, int* day, int* weekday, int* month,
                                        int* year) const
{
    if (m_error || !m_restoreDate) return 1;
    if (minute) *minute = m_restoreDate->tm_min;
    if (hour) *hour = m_restoreDate->tm_hour;
    if (day) *day = m_restoreDate->tm_mday;
    if (weekday) *weekday = m_restoreDate->tm_wday;
    if (month) *month = m_restoreDate->tm_mon;
    if (year) *year = m_restoreDate->tm_year + 1900;
    return 0;
}

int THistoryItemRestore::Write(TWriter& writer) const
{
    if (m_error) {
        ErrorLine(m_sessionKey, "Couldn't write restore item to file - item contains errors.");
        return 1;
    }
    WriteKindRecordStart(writer, kRestoreMarker);
    if (m_restoreDate) writer.WriteDate("restoredate", m_restoreDate.get());
    writer.CloseBracket();
    return 0;
}

void THistoryItemRestore::Read(TReader& reader)
{
    ReadKindRecord(reader, kRestore, true, [&](const char* name) {
        if (!std::strcmp(name, "restoredate")) {
            ReadNewDate(reader, m_restoreDate);
            return 1;
        }
        return 0;
    });
}

} // namespace Kastrel
