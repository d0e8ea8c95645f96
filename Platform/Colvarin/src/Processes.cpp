// The process calls: opening from the catalogue, catalogue queries, descriptions, conversions.
#include <Colvarin/Processes.h>

#include <algorithm>
#include <cmath>
#include <system_error>

#include <Colvarin/InkSets.h>
#include <Colvarin/Library.h>
#include <Colvarin/Paths.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "Process.h"
#include "Text.h"

namespace fs = std::filesystem;
using namespace Colvarin;

namespace {

std::shared_ptr<TProc> openProcess(const std::shared_ptr<const Databases>& data, const ProcessDescription& d)
{
    switch (d.kind) {
    case kTCMS_ProcICC:
        return makeIccProcess(d, nullptr, 0);
    case kTCMS_ProcLab:
        return makeLabProcess(d);
    case kTCMS_ProcMonitor:
        return makeMonitorProcess(d);
    case kTCMS_ProcMeasured:
        return makeMeasuredProcess(d);
    case kTCMS_ProcInks: {
        std::vector<std::shared_ptr<const TInk>> inks;
        for (const auto& info : d.inks) {
            auto ink = data->inks.findInk(info.GetBookName(), info.GetInkName());
            if (!ink) {
                fail(TCMS::kErrNotFound, "process " + d.name + ": no ink " + info.GetInkName());
                return nullptr;
            }
            inks.push_back(ink);
        }
        return makeInkProcess(d, std::move(inks));
    }
    default:
        fail(TCMS::kErrData, "process " + d.name + " is of an unknown kind");
        return nullptr;
    }
}

const ProcessDescription* describe(const TCMSLibraryPtr& library, const char* name,
                                   std::shared_ptr<const Databases>& data)
{
    data = databases(library);
    if (!data)
        return nullptr;
    const ProcessDescription* d = data->processes.find(std::string(view(name)));
    if (!d)
        fail(TCMS::kErrNotFound, "no process " + std::string(view(name)));
    return d;
}

int inkSetOf(const TCMSLibraryPtr& library, const ProcessDescription& d)
{
    if (d.inkSet != TCMS::kInkSetNone)
        return d.inkSet;
    if (d.inks.empty())
        return TCMS::kInkSetNone;
    std::vector<const char*> books, names;
    for (const auto& ink : d.inks) {
        books.push_back(ink.GetBookNamePtr());
        names.push_back(ink.GetInkNamePtr());
    }
    return TIDB_GetInkSetNumber(library, static_cast<int>(d.inks.size()), books.data(), names.data(), false);
}

const char* textOrNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

} // namespace

TProcPtr TCMS_ProcDBNew(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMS_ProcDBNew", TProcPtr(), [&]() -> TProcPtr {
        std::shared_ptr<const Databases> data;
        const ProcessDescription* d = describe(library, name, data);
        if (!d)
            return calibratorProcess(library, name);
        ProcessDescription description = *d;
        if (description.kind == kTCMS_ProcMonitor && description.profile.empty()) {
            if (const std::string* profile = data->configValue("monitor", "profile"))
                description.profile = findProfile(dataRoots(*library), *profile);
        }
        auto process = openProcess(data, description);
        if (process)
            process->description().inkSet = inkSetOf(library, *d);
        return process;
    });
}

TProcPtr TCMS_ProcNewFromICCFile(const TCMSLibraryPtr& library, const char* path, const char* name)
{
    return guarded("TCMS_ProcNewFromICCFile", TProcPtr(), [&]() -> TProcPtr {
        if (view(path).empty()) {
            fail(TCMS::kErrArgument, "TCMS_ProcNewFromICCFile: no path");
            return nullptr;
        }
        ProcessDescription d;
        d.profile = fs::path(std::string(view(path)));
        d.name = view(name).empty() ? d.profile.stem().string() : std::string(view(name));
        return makeIccProcess(d, nullptr, 0);
    });
}

TProcPtr TCMS_ProcNewFromICCData(const TCMSLibraryPtr& library, const void* bytes, std::size_t size,
                                 const char* name)
{
    return guarded("TCMS_ProcNewFromICCData", TProcPtr(), [&]() -> TProcPtr {
        if (!bytes || size == 0) {
            fail(TCMS::kErrArgument, "TCMS_ProcNewFromICCData: no profile data");
            return nullptr;
        }
        ProcessDescription d;
        d.name = std::string(view(name));
        return makeIccProcess(d, bytes, size);
    });
}

TProcPtr TCMS_ProcLabNew(const TCMSLibraryPtr& library)
{
    return guarded("TCMS_ProcLabNew", TProcPtr(), [&]() -> TProcPtr {
        ProcessDescription d;
        d.name = "Lab";
        d.procClass = "lab";
        return makeLabProcess(d);
    });
}

TProcPtr TCMS_ProcMonitorNew(const TCMSLibraryPtr& library)
{
    return guarded("TCMS_ProcMonitorNew", TProcPtr(), [&]() -> TProcPtr {
        auto data = databases(library);
        if (!data)
            return nullptr;
        ProcessDescription d;
        d.name = "Monitor";
        if (const std::string* profile = data->configValue("monitor", "profile")) {
            d.profile = findProfile(dataRoots(*library), *profile);
            if (d.profile.empty()) {
                fail(TCMS::kErrNotFound, "no monitor profile " + *profile);
                return nullptr;
            }
        }
        return makeMonitorProcess(d);
    });
}

TProcPtr TCMS_ProcNew(const TCMSLibraryPtr& library, const std::vector<TInkPtr>& inks, int black,
                      const char* name, char* nameBuffer, int nameSize, TIlluminant* illuminant,
                      bool reserved)
{
    return guarded("TCMS_ProcNew", TProcPtr(), [&]() -> TProcPtr {
        ProcessDescription d;
        std::string generated = "inks:";
        std::vector<std::shared_ptr<const TInk>> list;
        for (const auto& ink : inks) {
            if (!ink) {
                fail(TCMS::kErrArgument, "TCMS_ProcNew: an empty ink");
                return nullptr;
            }
            generated += (list.empty() ? "" : "+") + ink->name;
            d.inks.emplace_back(ink->book, ink->name);
            list.push_back(ink);
        }
        d.name = view(name).empty() ? generated : std::string(view(name));
        d.black = black >= 0 && black < static_cast<int>(inks.size()) ? black : -1;
        d.procClass = "print";
        d.subType = "print";
        auto process = makeInkProcess(d, std::move(list));
        if (process && nameBuffer && nameSize > 0)
            copyOut(d.name.substr(0, static_cast<std::size_t>(nameSize - 1)), nameBuffer,
                    static_cast<std::size_t>(nameSize));
        return process;
    });
}

// ---- Catalogue ---------------------------------------------------------------------------

std::vector<std::string> TCMSDB_ProcList(const TCMSLibraryPtr& library)
{
    return guarded("TCMSDB_ProcList", std::vector<std::string>(), [&] {
        std::vector<std::string> names;
        if (auto data = databases(library)) {
            for (const auto& p : data->processes.processes)
                names.push_back(p.name);
        }
        return names;
    });
}

const char* TCMSDB_ProcScanExt(const TCMSLibraryPtr& library, int* state, const char* procClass,
                               const char* subType, int nInks, int minExtra, int maxExtra,
                               const char* const* books, const char* const* names, int inOrder, int loadable,
                               int kind, TIlluminant* illuminant)
{
    return guarded("TCMSDB_ProcScanExt", static_cast<const char*>(nullptr), [&]() -> const char* {
        if (!state || *state < 0) {
            fail(TCMS::kErrArgument, "TCMSDB_ProcScanExt: no scan state");
            return nullptr;
        }
        auto data = databases(library);
        if (!data)
            return nullptr;
        std::vector<TCMS::InkInfo> wanted;
        for (int i = 0; i < nInks && books && names; ++i)
            wanted.emplace_back(std::string(view(books[i])), std::string(view(names[i])));
        const auto& all = data->processes.processes;
        while (static_cast<std::size_t>(*state) < all.size()) {
            const ProcessDescription& d = all[static_cast<std::size_t>((*state)++)];
            if (!view(procClass).empty() && !equalsIgnoreCase(d.procClass, view(procClass)))
                continue;
            if (!view(subType).empty() && !equalsIgnoreCase(d.subType, view(subType)))
                continue;
            if (kind != kTCMS_ProcAny && d.kind != kind)
                continue;
            const int extra = static_cast<int>(d.inks.size()) - static_cast<int>(wanted.size());
            if (extra < std::max(0, minExtra) || extra > std::max(minExtra, maxExtra))
                continue;
            bool inks = true;
            for (std::size_t i = 0; i < wanted.size() && inks; ++i) {
                if (inOrder)
                    inks = d.inks[i] == wanted[i];
                else
                    inks = std::find(d.inks.begin(), d.inks.end(), wanted[i]) != d.inks.end();
            }
            if (!inks)
                continue;
            if (loadable && !openProcess(data, d))
                continue;
            return d.name.c_str();
        }
        return nullptr;
    });
}

std::vector<TCMS::InkInfo> TCMSDB_ProcInkInfo(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMSDB_ProcInkInfo", std::vector<TCMS::InkInfo>(), [&] {
        std::shared_ptr<const Databases> data;
        const ProcessDescription* d = describe(library, name, data);
        return d ? d->inks : std::vector<TCMS::InkInfo>();
    });
}

int TCMSDB_ProcGetInkSetNumber(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMSDB_ProcGetInkSetNumber", static_cast<int>(TCMS::kInkSetNone), [&]() -> int {
        std::shared_ptr<const Databases> data;
        const ProcessDescription* d = describe(library, name, data);
        return d ? inkSetOf(library, *d) : TCMS::kInkSetNone;
    });
}

const char* TCMSDB_ProcGetSubType(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMSDB_ProcGetSubType", static_cast<const char*>(nullptr), [&]() -> const char* {
        std::shared_ptr<const Databases> data;
        const ProcessDescription* d = describe(library, name, data);
        return d ? d->subType.c_str() : nullptr;
    });
}

int TCMSDB_ProcGetEncodedName(const TCMSLibraryPtr& library, const char* name, char* buffer)
{
    return guarded("TCMSDB_ProcGetEncodedName", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!name || !buffer)
            return fail(TCMS::kErrArgument, "TCMSDB_ProcGetEncodedName: no name or no buffer");
        const std::string encoded = TCMS_EncodeName(name, kFileNameCharacters);
        copyOut(encoded, buffer, 3 * std::string_view(name).size() + 1);
        return TCMS::kOk;
    });
}

int TCMSDB_ProcRem(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMSDB_ProcRem", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        std::shared_ptr<const Databases> data;
        const ProcessDescription* d = describe(library, name, data);
        if (!d)
            return TCMS_GetLastErrorCode();
        if (!d->writable)
            return fail(TCMS::kErrArgument, "process " + d->name + " lies in the read-only data");
        std::error_code ec;
        if (!d->descriptionFile.empty() && !fs::remove(d->descriptionFile, ec))
            return fail(TCMS::kErrIo, "cannot remove " + d->descriptionFile.string());
        if (!d->profile.empty() && fs::exists(d->profile, ec) && !fs::remove(d->profile, ec))
            return fail(TCMS::kErrIo, "cannot remove " + d->profile.string());
        if (d->kind == kTCMS_ProcMeasured && !d->data.empty() && fs::exists(d->data, ec) && !fs::remove(d->data, ec))
            return fail(TCMS::kErrIo, "cannot remove " + d->data.string());
        return TCMS_Synchronize(library);
    });
}

// ---- One process ---------------------------------------------------------------------------

const char* TCMS_ProcGetName(const TProcPtr& p)
{
    return p ? p->description().name.c_str() : nullptr;
}

int TCMS_ProcGetKind(const TProcPtr& p)
{
    return p ? p->description().kind : kTCMS_ProcAny;
}

int TCMS_ProcGetNrInks(const TProcPtr& p)
{
    return p ? p->channels() : 0;
}

std::vector<TCMS::InkInfo> TCMS_ProcGetInkInfo(const TProcPtr& p)
{
    return p ? p->description().inks : std::vector<TCMS::InkInfo>();
}

int TCMS_ProcGetInkSet(const TProcPtr& p)
{
    return p ? p->description().inkSet : static_cast<int>(TCMS::kInkSetNone);
}

int TCMS_ProcIsICCProc(const TProcPtr& p)
{
    return p && (p->description().kind == kTCMS_ProcICC || p->description().kind == kTCMS_ProcMonitor) ? 1
                                                                                                       : 0;
}

int TCMS_ProcIsLabProc(const TProcPtr& p)
{
    return p && p->description().kind == kTCMS_ProcLab ? 1 : 0;
}

int TCMS_ProcIsSolvaneProc(const TProcPtr&)
{
    return 0;
}

int TCMS_ProcIsMCProc(const TProcPtr&)
{
    return 0;
}

int TCMS_ProcIsZandorICCProc(const TProcPtr&)
{
    return 0;
}

const char* TCMS_ProcGetDate(const TProcPtr& p)
{
    return p ? textOrNull(p->description().date) : nullptr;
}
const char* TCMS_ProcGetType(const TProcPtr& p)
{
    return p ? textOrNull(p->description().type) : nullptr;
}
const char* TCMS_ProcGetClass(const TProcPtr& p)
{
    return p ? textOrNull(p->description().procClass) : nullptr;
}
const char* TCMS_ProcGetGeometryName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().geometry) : nullptr;
}
const char* TCMS_ProcGetUserName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().user) : nullptr;
}
const char* TCMS_ProcGetChartName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().chart) : nullptr;
}
const char* TCMS_ProcGetSpectrophotometerName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().spectrophotometer) : nullptr;
}
const char* TCMS_ProcGetProoferName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().proofer) : nullptr;
}
const char* TCMS_ProcGetEPLName(const TProcPtr& p)
{
    return p ? textOrNull(p->description().epl) : nullptr;
}
const char* TCMS_ProcGetIlluminant(const TProcPtr& p)
{
    return p ? textOrNull(p->description().illuminant) : nullptr;
}

int TCMS_ProcICCGetHeaderData(const TProcPtr& p, char* creator, char* version, char* profileClass,
                              char* colorSpace, char* connectionSpace, char* cmm, unsigned int* date)
{
    return guarded("TCMS_ProcICCGetHeaderData", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!p)
            return fail(TCMS::kErrArgument, "TCMS_ProcICCGetHeaderData: no process");
        if (!p->iccHeader(creator, version, profileClass, colorSpace, connectionSpace, cmm, date))
            return fail(TCMS::kErrArgument, "process " + p->description().name + " is not an ICC profile");
        return TCMS::kOk;
    });
}

// ---- Conversions -------------------------------------------------------------------------

int TCMS_ProcToLAB(const TProcPtr& p, const double* device, double* lab, TIlluminant*, int count)
{
    return guarded("TCMS_ProcToLAB", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!p || !device || !lab || count < 0)
            return fail(TCMS::kErrArgument, "TCMS_ProcToLAB: no process, values or output");
        for (int i = 0; i < count * p->channels(); ++i) {
            if (!p->deviceInRange(device[i]))
                return fail(TCMS::kErrArgument, "TCMS_ProcToLAB: a device value lies outside 0 to 1");
        }
        if (!p->toLab(device, lab, count))
            return fail(TCMS::kErrConversion, "process " + p->description().name + " cannot convert");
        return TCMS::kOk;
    });
}

int TCMS_ProcToXYZ(const TProcPtr& p, const double* device, double* xyz, TIlluminant* illuminant, int count)
{
    if (int status = TCMS_ProcToLAB(p, device, xyz, illuminant, count))
        return status;
    for (int s = 0; s < count; ++s) {
        const Triple out = labToXyz({xyz[3 * s], xyz[3 * s + 1], xyz[3 * s + 2]});
        std::copy(out.begin(), out.end(), xyz + 3 * s);
    }
    return TCMS::kOk;
}

int TCMS_ProcFromLAB(const TProcPtr& p, bool clip, const double* lab, double* device, double* labOut,
                     TIlluminant* illuminant, int resolution, const std::vector<bool>& channels, int count,
                     TCMS_ProgressCallback progress, int cmykPolicy, double policyValue, int blackGeneration,
                     bool reserved)
{
    return guarded("TCMS_ProcFromLAB", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!p || !lab || !device || count < 0)
            return fail(TCMS::kErrArgument, "TCMS_ProcFromLAB: no process, values or output");
        const int n = p->channels();
        bool allFree = true;
        for (int c = 0; c < n; ++c)
            allFree = allFree && (channels.empty() || (static_cast<std::size_t>(c) < channels.size() &&
                                                       channels[static_cast<std::size_t>(c)]));
        bool outOfGamut = false;
        std::vector<double> start(static_cast<std::size_t>(n));
        for (int s = 0; s < count; ++s) {
            const Triple target{lab[3 * s], lab[3 * s + 1], lab[3 * s + 2]};
            double* out = device + s * n;
            // The profile's own inverse where it has one; refined (or, with held channels,
            // found) numerically on the forward model.
            if (!(allFree && p->fromLabDirect(&target[0], out, 1)))
                std::fill(out, out + n, 0.5);
            double reached[3];
            if (!p->toLab(out, reached, 1))
                return fail(TCMS::kErrConversion, "process " + p->description().name + " cannot convert");
            double err = deltaE(target, {reached[0], reached[1], reached[2]}, 0);
            const bool tableOnly = p->forceB2A && allFree && p->gridPoints(false) > 0;
            if (!tableOnly && (!allFree || err > 0.5)) {
                std::vector<double> trial(out, out + n);
                const double refined = invertNumerically(*p, target, channels, trial.data());
                if (refined < err || !allFree) {
                    std::copy(trial.begin(), trial.end(), out);
                    err = refined;
                }
            }
            if (err > 1.0 && !tableOnly)
                outOfGamut = true;
            if (labOut) {
                if (!p->toLab(out, reached, 1))
                    return fail(TCMS::kErrConversion,
                                "process " + p->description().name + " cannot convert");
                std::copy(reached, reached + 3, labOut + 3 * s);
            }
            if (progress && progress(s + 1, count) != 0)
                return fail(TCMS::kErrConversion, "TCMS_ProcFromLAB: cancelled");
        }
        if (outOfGamut && !clip)
            return fail(TCMS::kErrConversion,
                        "a colour lies outside the gamut of process " + p->description().name);
        return TCMS::kOk;
    });
}

int TCMS_ProcFromXYZ(const TProcPtr& p, const double* xyz, double* device, TIlluminant* illuminant, int count)
{
    if (!xyz || count < 0)
        return fail(TCMS::kErrArgument, "TCMS_ProcFromXYZ: no values");
    std::vector<double> lab(static_cast<std::size_t>(3 * count));
    for (int s = 0; s < count; ++s) {
        const Triple l = xyzToLab({xyz[3 * s], xyz[3 * s + 1], xyz[3 * s + 2]});
        std::copy(l.begin(), l.end(), lab.begin() + 3 * s);
    }
    return TCMS_ProcFromLAB(p, true, lab.data(), device, nullptr, illuminant, 1, {}, count);
}
