// The test record type and its fixtures.
#include "SampleRecord.h"

#include <cstring>

namespace KastrelTest {

const char kItemMarker[] = "@ENDITEMFIELD";
const char kLimitMarker[] = "@ENDLININFOFIELD";

namespace {

int writeLimits(Kastrel::TWriter& writer, const Limits& limits)
{
    int r = writer.OpenBracket(kLimitMarker);
    r |= writer.WriteInt("Low", limits.low);
    r |= writer.WriteDouble("High", limits.high);
    r |= writer.CloseBracket();
    return r;
}

int readLimits(Kastrel::TReader& reader, Limits& limits)
{
    if (!reader.OpenBracket(kLimitMarker))
        return 1;
    char name[Kastrel::kNameBufferSize];
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0)
            break;
        if (std::strcmp(name, "Low") == 0)
            reader.ReadInt(&limits.low);
        else if (std::strcmp(name, "High") == 0)
            reader.ReadDouble(&limits.high);
        else
            reader.SkipField();
    }
    limits.present = true;
    return reader.IsBad() ? 2 : 0;
}

} // namespace

int SampleRecord::Write(Kastrel::TWriter& writer) const
{
    int r = writer.OpenBracket(kItemMarker);
    r |= writer.WriteString("Name", name, true, "the device");
    r |= writer.WriteInt("Count", count);
    r |= writer.WriteDouble("Gain", gain);
    r |= writer.WriteDate("Date", &date);
    r |= writer.WriteString("Comment", comment, false);
    if (hasLimits) {
        r |= writer.BeginGroup("Limits");
        r |= writeLimits(writer, limits);
        r |= writer.EndGroup();
    }
    r |= writer.CloseBracket();
    return r;
}

int SampleRecord::Read(Kastrel::TReader& reader)
{
    if (!reader.OpenBracket(kItemMarker))
        return 1;
    char field[Kastrel::kNameBufferSize];
    int status = 0;
    while (!reader.CloseBracket()) {
        if (reader.ReadName(field) != 0) {
            status = 2;
            break;
        }
        int r = 0;
        if (std::strcmp(field, "Name") == 0)
            r = reader.ReadString(name, true);
        else if (std::strcmp(field, "Count") == 0)
            r = reader.ReadInt(&count);
        else if (std::strcmp(field, "Gain") == 0)
            r = reader.ReadDouble(&gain);
        else if (std::strcmp(field, "Date") == 0)
            r = reader.ReadDate(&date);
        else if (std::strcmp(field, "Comment") == 0)
            r = reader.ReadString(comment, false);
        else if (std::strcmp(field, "Limits") == 0) {
            r = readLimits(reader, limits);
            reader.SkipField();
        } else
            r = reader.SkipField();
        if (r != 0)
            status = 2;
    }
    return reader.IsBad() ? 2 : status;
}

bool sameDate(const std::tm& a, const std::tm& b)
{
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday &&
           a.tm_isdst == b.tm_isdst;
}

std::tm juneDate()
{
    std::tm d{};
    d.tm_sec = 5;
    d.tm_min = 30;
    d.tm_hour = 14;
    d.tm_mday = 3;
    d.tm_mon = 5;
    d.tm_year = 118;
    d.tm_wday = 0;
    d.tm_yday = 153;
    d.tm_isdst = 1;
    return d;
}

SampleRecord sample()
{
    SampleRecord r;
    r.name = "Press 1: @home";
    r.count = 42;
    r.gain = 0.5;
    r.date = juneDate();
    r.comment = "checked \"twice\"";
    r.limits.low = -3;
    r.limits.high = 2.5;
    r.limits.present = true;
    return r;
}

std::string goldenPath(const char* name)
{
    return std::string(KASTREL_GOLDEN_DIR) + "/" + name;
}

} // namespace KastrelTest
