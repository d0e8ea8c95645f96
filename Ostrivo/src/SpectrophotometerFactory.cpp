// The factory of the current instrument: the simulated type, the probe of the connected
// instruments and the creation of the matching driver.
#include <Ostrivo/TSpectrophotometer.h>

#include <cstring>
#include <mutex>
#include <strings.h>

#include <Rebbelon/Rebbelon.h>

#include "TBarbieriSwing.h"
#include "TDummyTable.h"
#include "TGretagEyeOne.h"
#include "TGretagIO.h"
#include "TXRiteEXact.h"

namespace {

constexpr const char* kErrorSource = "Ostrivo/Private/Source/tspectrophotometer";
constexpr int kErrorLine = 1128;
constexpr int kUnknownInstrument = 14;
constexpr int kTypeCount = 6;

constexpr const char* kEyeOneIO = "Gretag EyeOne IO";
constexpr const char* kEyeOne = "Gretag EyeOne";
constexpr const char* kEXact = "X-Rite eXact";
constexpr const char* kSwing = "Barbieri Swing";

std::mutex& dummyMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string& dummyName()
{
    static std::string name;
    return name;
}

// Index of a preferred name: 0 i1iO table, 1 i1Pro, 2 Barbieri Swing, -1 none.
int preferredIndex(const char* name)
{
    if (!name)
        return -1;
    if (strcasecmp(name, kEyeOneIO) == 0)
        return 0;
    if (strcasecmp(name, kEyeOne) == 0)
        return 1;
    if (strcasecmp(name, kSwing) == 0)
        return 2;
    return -1;
}

const char* typeName(int type)
{
    switch (type) {
    case 0: return kEyeOneIO;
    case 1: return kEyeOne;
    case 2: return kSwing;
    case 5: return kEXact;
    default: return "";
    }
}

} // namespace

void TSpectrophotometer::SetDummy(std::string name)
{
    std::lock_guard<std::mutex> lock(dummyMutex());
    dummyName() = std::move(name);
}

std::string TSpectrophotometer::GetDummy()
{
    std::lock_guard<std::mutex> lock(dummyMutex());
    return dummyName();
}

bool TSpectrophotometer::IsTypePresent(int type)
{
    switch (type) {
    case 0: return TGretagEyeOne::IsPresent(true);
    case 1: return TGretagEyeOne::IsPresent(false);
    case 2: return TBarbieriSwing::IsPresent();
    case 5: return TXRiteEXact::IsPresent();
    default: return false; // types 3 and 4 are never present
    }
}

void TSpectrophotometer::Probe(int preferred)
{
    if (TXRiteEXact::IsPresent()) {
        SetName(kEXact);
        SetError(0, nullptr);
        return;
    }
    if (preferred != -1 && IsTypePresent(preferred)) {
        SetName(typeName(preferred));
        SetError(0, nullptr);
        return;
    }
    for (int type = 0; type < kTypeCount; ++type) {
        if (type == preferred || !IsTypePresent(type))
            continue;
        SetName(typeName(type));
        SetError(0, nullptr);
        return;
    }
    SetError(kUnknownInstrument, nullptr);
}

TSpectrophotometer* TSpectrophotometer::Create(const char* preferredName, TCMS::MeasurementCondition condition)
{
    std::unique_ptr<TSpectrophotometer> meter;
    const std::string dummy = GetDummy();
    if (!dummy.empty()) {
        if (strcasecmp(dummy.c_str(), kEyeOneIO) != 0)
            return nullptr;
        meter.reset(new TDummyTable());
    } else {
        std::unique_ptr<TSpectrophotometer> probe(new TSpectrophotometer());
        probe->Probe(preferredIndex(preferredName));
        if (probe->m_errorNumber == kUnknownInstrument)
            return nullptr;
        const std::string found = probe->m_name;
        if (found == kEyeOne)
            meter.reset(new TGretagEyeOne(true));
        else if (found == kEXact)
            meter.reset(new TXRiteEXact());
        else if (found == kEyeOneIO)
            meter.reset(new TGretagIO());
        else if (found == kSwing)
            meter.reset(new TBarbieriSwing());
        else
            meter = std::move(probe);
    }
    if (meter->GetMeasurementCondition() != condition)
        meter->SetMeasurementCondition(condition);
    // The creation's error text joins the table text of the error number with the text so far.
    // A driver that never recorded an error has the text of error 0 so far.
    const std::string sofar = meter->m_errorText[0] ? std::string(meter->m_errorText)
                                                    : std::string(GetErrorText(meter->m_errorNumber)) + ".";
    const std::string joined = std::string(GetErrorText(meter->m_errorNumber)) + ": " + sofar;
    str_copy_bounded(meter->m_errorText, joined.c_str(), sizeof meter->m_errorText);
    if (meter->m_errorNumber != 0)
        error_mess_fl(kErrorSource, kErrorLine, "Spectrophotometer Error Number %d: %s", meter->m_errorNumber,
                      meter->m_errorText);
    return meter.release();
}
