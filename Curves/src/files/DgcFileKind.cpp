// The DGC curve kind's reader: tells the binary, XML and old forms apart by the first bytes, and
// installs the writers of the save formats.
#include "files/DGC_TDGCV0.h"
#include "files/DgcBinaryLayout.h"
#include "files/DgcFiles.h"

#include "CurveRegistry.h"
#include "FileNumber.h"
#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Sarnith/ResourceMgr.h>

#include <NumberText/NumberText.h>

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace Sarnith {

namespace {

TCurve* ReadDgcKind(const char* bytes, size_t size, const std::string& name, Sarnith_TResourceMgr* manager)
{
    return ReadDgcFromBytes(bytes, size, manager, name);
}

int WriteBinaryStream(DGC_TDGC& curve, char** buffer, char)
{
    return WriteBinary(curve, buffer);
}

int WriteXMLStream(DGC_TDGC& curve, char** buffer, char)
{
    return WriteXML(curve, buffer);
}

int WriteTextStream(DGC_TDGC& curve, char** buffer, char separator)
{
    return WriteASCII(curve, buffer, separator);
}

// The copier belongs to the curve record; whichever side registers later keeps the other's part.
struct DgcReaderRegistration {
    DgcReaderRegistration()
    {
        RegisterCurveKind(SARNITH_TYPE_DGC, &ReadDgcKind, FindCurveCopier(SARNITH_TYPE_DGC));
        RegisterDgcWriter(0, &WriteBinaryStream);
        RegisterDgcWriter(1, &WriteXMLStream);
        RegisterDgcWriter(2, &WriteTextStream);
    }
} dgcReaderRegistration;

// The first input of a table of 256 entries for which the record's stored segments give no value
// (a chain that misses it, a value that is not finite); negative when they give one for every
// input, or when there are none (the recalculation makes them on first use). The status stays.
double InputWithoutValue(DGC_TDGC& curve)
{
    if (curve.Segments == nullptr)
        return -1.0;
    const int status = curve.GetStatus();
    double missed = -1.0;
    for (int i = 0; i < 255 && missed < 0.0; ++i) {
        const double x = i * 100.0 / 255.0;
        const double value = curve.CompensationValueAt(x);
        if (!std::isfinite(value) || curve.GetStatus() < 0)
            missed = x;
    }
    curve.SetStatus(status);
    return missed;
}

} // namespace

DGC_TDGC* ReadDgcFromBytes(const char* bytes, size_t size, Sarnith_TResourceMgr* manager,
                           const std::string& fileName)
{
    auto* curve = new (std::nothrow) DGC_TDGC(manager);
    if (!curve)
        return nullptr;
    static const unsigned char zeros[4] = {0, 0, 0, 0};
    const bool xml = bytes && size >= 5 && std::memcmp(bytes, "<?xml", 5) == 0;
    const bool binary = !xml && bytes && size >= 4 && std::memcmp(bytes, DgcLayout::kSignature, 4) == 0;
    if ((xml && ReadXML(*curve, bytes, size, manager, fileName)) ||
        (binary && ReadBinary(*curve, bytes, size, manager))) {
        // A curve that gives no value is no curve to open: refused as a damaged file of its form.
        const double missed = InputWithoutValue(*curve);
        if (missed >= 0.0) {
            const int code = xml ? -56 : -53;
            const std::string where = NumberText::format("%.2f", missed) + " %";
            LogError(xml ? XmlFileRefusal(fileName, "the curve gives no value for " + where)
                         : "The DGC file is damaged: its segments give no value for " + where);
            curve->SetStatus(code);
            if (manager)
                manager->SetLastError(code);
        }
    } else if (xml || binary) {
        // The reader set the status and logged why.
    } else if (bytes && size >= 4 && std::memcmp(bytes, zeros, 4) == 0) {
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "DGC file written by older editor than Mondavel 1.0 editor");
        LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO,
                   "Upgrading to MondavelPro 2.1 DGC file format (version 0.3)...");
        const DGC_TDGCV0 old(bytes, size, manager);
        if (old.GetStatus() < 0) {
            curve->SetStatus(old.GetStatus());
            if (manager && old.GetStatus() == -53)
                manager->SetLastError(-53);
        } else {
            UpgradeFromOldFormat(old, manager, *curve);
        }
    } else {
        LogError("Unknown DGC file format");
        curve->SetStatus(-53);
        if (manager)
            manager->SetLastError(-53);
    }
    return curve;
}

} // namespace Sarnith
