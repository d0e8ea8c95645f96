#include "HistoryRecords.h"

#include <Rebbelon/Rebbelon.h>

#include <cmath>
#include <cstring>
#include <string>

namespace Kastrel {

namespace {

const char kLinearizationMarker[] = "@ENDLININFOFIELD";
const char kInkLimitMarker[] = "@ENDINKLIMITINFOFIELD";
const char kStatisticsMarker[] = "@ENDREFINESTATSFIELD";
const char kThresholdsMarker[] = "@ENDREFINETHRESHOLDSFIELD";

// Copies text into a record field; false (field left empty) when it does not fit.
bool SetText(char (&field)[kRecordTextSize], const char* text)
{
    field[0] = '\0';
    if (!text) return true;
    const std::size_t length = std::strlen(text);
    if (length >= kRecordTextSize) return false;
    std::memcpy(field, text, length + 1);
    return true;
}

// Outcome of one field handler.
enum class Field { Done, Unknown, Failed };

Field ReadText(TReader& reader, char (&field)[kRecordTextSize], bool decode)
{
    std::string value;
    if (reader.ReadString(value, decode) != 0) return Field::Failed;
    return SetText(field, value.c_str()) ? Field::Done : Field::Failed;
}

Field ReadIntField(TReader& reader, int& value) { return reader.ReadInt(&value) == 0 ? Field::Done : Field::Failed; }

Field ReadDoubleField(TReader& reader, double& value)
{
    return reader.ReadDouble(&value) == 0 ? Field::Done : Field::Failed;
}

Field ReadFlag(TReader& reader, bool& value)
{
    int number = 0;
    if (reader.ReadInt(&number) != 0) return Field::Failed;
    value = number != 0;
    return Field::Done;
}

// The reading protocol of every record: open, dispatch each field by name, skip unknown
// fields, close; gives the error flag (0 for a good read).
template <class Handler>
int ReadRecord(TReader& reader, const char* marker, Handler handle)
{
    if (!reader.OpenBracket(marker)) return 1;
    char name[kNameBufferSize];
    while (!reader.CloseBracket()) {
        if (reader.ReadName(name) != 0) return 1;
        const Field result = handle(name);
        if (result == Field::Failed) return 1;
        if (result == Field::Unknown && reader.SkipField() != 0) return 1;
    }
    return reader.IsBad() ? 1 : 0;
}

bool Near(double a, double b) { return std::fabs(a - b) < 0.01; }

} // namespace

// ---- TLinearizationInfo ----

TLinearizationInfo::TLinearizationInfo(const char* deviceType, const char* mediaSet, const char* eplName)
{
    if (!SetText(m_deviceType, deviceType)) m_error = 1;
    if (!SetText(m_mediaSet, mediaSet)) m_error = 1;
    if (!SetText(m_eplName, eplName)) m_error = 1;
}

TLinearizationInfo::TLinearizationInfo(TReader& reader) { Read(reader); }

int TLinearizationInfo::Write(TWriter& writer) const
{
    if (m_error) return 1;
    writer.OpenBracket(kLinearizationMarker);
    if (*m_deviceType) writer.WriteString("devicetype", m_deviceType, false);
    if (*m_mediaSet) writer.WriteString("mediaset", m_mediaSet, false);
    if (*m_eplName) writer.WriteString("eplname", m_eplName, false);
    writer.CloseBracket();
    return 0;
}

void TLinearizationInfo::Read(TReader& reader)
{
    m_error = ReadRecord(reader, kLinearizationMarker, [&](const char* name) {
        if (!std::strcmp(name, "devicetype")) return ReadText(reader, m_deviceType, false);
        if (!std::strcmp(name, "mediaset")) return ReadText(reader, m_mediaSet, false);
        if (!std::strcmp(name, "eplname")) return ReadText(reader, m_eplName, false);
        return Field::Unknown;
    });
}

// ---- TInkLimitInfo ----

TInkLimitInfo::TInkLimitInfo(const char* inkLimitName)
{
    if (!SetText(m_inkLimitName, inkLimitName)) m_error = 1;
}

TInkLimitInfo::TInkLimitInfo(TReader& reader) { Read(reader); }

int TInkLimitInfo::Write(TWriter& writer) const
{
    if (m_error) return 1;
    writer.OpenBracket(kInkLimitMarker);
    if (*m_inkLimitName) writer.WriteString("inklimitname", m_inkLimitName, true);
    writer.CloseBracket();
    return 0;
}

void TInkLimitInfo::Read(TReader& reader)
{
    m_error = ReadRecord(reader, kInkLimitMarker, [&](const char* name) {
        if (!std::strcmp(name, "inklimitname")) return ReadText(reader, m_inkLimitName, true);
        return Field::Unknown;
    });
}

// ---- TRefineStatistics ----

TRefineStatistics::TRefineStatistics(int nrCycles, double average, double maximum, double substrate,
                                     double primaries, double grey, const char* formula)
    : m_nrCycles(nrCycles), m_average(average), m_maximum(maximum), m_substrate(substrate),
      m_primaries(primaries), m_grey(grey)
{
    if (!SetText(m_formula, formula)) m_error = 1;
}

TRefineStatistics::TRefineStatistics(TReader& reader) { Read(reader); }

TRefineStatistics::TRefineStatistics(const TRefineStatistics* source)
{
    if (!source || source->m_error) {
        m_error = 1;
        return;
    }
    m_nrCycles = source->m_nrCycles;
    m_average = source->m_average;
    m_maximum = source->m_maximum;
    m_substrate = source->m_substrate;
    m_primaries = source->m_primaries;
    m_grey = source->m_grey;
    std::memcpy(m_formula, source->m_formula, sizeof m_formula);
}

int TRefineStatistics::Write(TWriter& writer) const
{
    if (m_error) return 1;
    writer.OpenBracket(kStatisticsMarker);
    writer.WriteInt("nrcycles", m_nrCycles);
    writer.WriteDouble("average", m_average);
    writer.WriteDouble("maximum", m_maximum);
    writer.WriteDouble("substrate", m_substrate);
    writer.WriteDouble("primaries", m_primaries);
    writer.WriteDouble("grey", m_grey);
    writer.WriteString("formula", m_formula, false);
    writer.CloseBracket();
    return 0;
}

void TRefineStatistics::Read(TReader& reader)
{
    m_error = ReadRecord(reader, kStatisticsMarker, [&](const char* name) {
        if (!std::strcmp(name, "nrcycles")) return ReadIntField(reader, m_nrCycles);
        if (!std::strcmp(name, "average")) return ReadDoubleField(reader, m_average);
        if (!std::strcmp(name, "maximum")) return ReadDoubleField(reader, m_maximum);
        if (!std::strcmp(name, "substrate")) return ReadDoubleField(reader, m_substrate);
        if (!std::strcmp(name, "primaries")) return ReadDoubleField(reader, m_primaries);
        if (!std::strcmp(name, "grey")) return ReadDoubleField(reader, m_grey);
        if (!std::strcmp(name, "formula")) return ReadText(reader, m_formula, false);
        return Field::Unknown;
    });
}

bool TRefineStatistics::Compare(const TRefineStatistics& other) const
{
    if (m_error || other.m_error) return false;
    return m_nrCycles == other.m_nrCycles && Near(m_average, other.m_average) &&
           Near(m_maximum, other.m_maximum) && Near(m_substrate, other.m_substrate) &&
           Near(m_primaries, other.m_primaries) && Near(m_grey, other.m_grey) &&
           strcmp_ci(m_formula, other.m_formula) == 0;
}

// ---- TRefineThresholds ----

TRefineThresholds::TRefineThresholds(int maxNrCycles, bool useAverage, bool useMaximum, bool useSubstrate,
                                     bool usePrimaries, bool useGrey, double average, double maximum,
                                     double substrate, double primaries, double grey, const char* formula)
    : m_maxNrCycles(maxNrCycles), m_average(average), m_maximum(maximum), m_substrate(substrate),
      m_primaries(primaries), m_grey(grey), m_useAverage(useAverage), m_useMaximum(useMaximum),
      m_useSubstrate(useSubstrate), m_usePrimaries(usePrimaries), m_useGrey(useGrey)
{
    if (!SetText(m_formula, formula)) m_error = 1;
}

TRefineThresholds::TRefineThresholds(TReader& reader) { Read(reader); }

TRefineThresholds::TRefineThresholds(const TRefineThresholds* source)
{
    if (!source || source->m_error) {
        m_error = 1;
        return;
    }
    m_maxNrCycles = source->m_maxNrCycles;
    m_average = source->m_average;
    m_maximum = source->m_maximum;
    m_substrate = source->m_substrate;
    m_primaries = source->m_primaries;
    m_grey = source->m_grey;
    m_useAverage = source->m_useAverage;
    m_useMaximum = source->m_useMaximum;
    m_useSubstrate = source->m_useSubstrate;
    m_usePrimaries = source->m_usePrimaries;
    m_useGrey = source->m_useGrey;
    std::memcpy(m_formula, source->m_formula, sizeof m_formula);
}

int TRefineThresholds::Write(TWriter& writer) const
{
    if (m_error) return 1;
    writer.OpenBracket(kThresholdsMarker);
    writer.WriteInt("maxnrcycles", m_maxNrCycles);
    writer.WriteDouble("average", m_average);
    writer.WriteDouble("maximum", m_maximum);
    writer.WriteDouble("substrate", m_substrate);
    writer.WriteDouble("primaries", m_primaries);
    writer.WriteDouble("grey", m_grey);
    writer.WriteInt("useaverage", m_useAverage ? 1 : 0);
    writer.WriteInt("usemaximum", m_useMaximum ? 1 : 0);
    writer.WriteInt("usesubstrate", m_useSubstrate ? 1 : 0);
    writer.WriteInt("useprimaries", m_usePrimaries ? 1 : 0);
    writer.WriteInt("usegrey", m_useGrey ? 1 : 0);
    writer.WriteString("formula", m_formula, false);
    writer.CloseBracket();
    return 0;
}

void TRefineThresholds::Read(TReader& reader)
{
    m_error = ReadRecord(reader, kThresholdsMarker, [&](const char* name) {
        if (!std::strcmp(name, "maxnrcycles")) return ReadIntField(reader, m_maxNrCycles);
        if (!std::strcmp(name, "average")) return ReadDoubleField(reader, m_average);
        if (!std::strcmp(name, "maximum")) return ReadDoubleField(reader, m_maximum);
        if (!std::strcmp(name, "substrate")) return ReadDoubleField(reader, m_substrate);
        if (!std::strcmp(name, "primaries")) return ReadDoubleField(reader, m_primaries);
        if (!std::strcmp(name, "grey")) return ReadDoubleField(reader, m_grey);
        if (!std::strcmp(name, "useaverage")) return ReadFlag(reader, m_useAverage);
        if (!std::strcmp(name, "usemaximum")) return ReadFlag(reader, m_useMaximum);
        if (!std::strcmp(name, "usesubstrate")) return ReadFlag(reader, m_useSubstrate);
        if (!std::strcmp(name, "useprimaries")) return ReadFlag(reader, m_usePrimaries);
        if (!std::strcmp(name, "usegrey")) return ReadFlag(reader, m_useGrey);
        if (!std::strcmp(name, "formula")) return ReadText(reader, m_formula, false);
        return Field::Unknown;
    });
}

bool TRefineThresholds::Compare(const TRefineThresholds& other) const
{
    if (m_error || other.m_error) return false;
    return m_maxNrCycles == other.m_maxNrCycles && Near(m_average, other.m_average) &&
           Near(m_maximum, other.m_maximum) && Near(m_substrate, other.m_substrate) &&
           Near(m_primaries, other.m_primaries) && Near(m_grey, other.m_grey) &&
           m_useAverage == other.m_useAverage && m_useMaximum == other.m_useMaximum &&
           m_useSubstrate == other.m_useSubstrate && m_usePrimaries == other.m_usePrimaries &&
           m_useGrey == other.m_useGrey && strcmp_ci(m_formula, other.m_formula) == 0;
}

} // namespace Kastrel
