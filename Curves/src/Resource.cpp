// Curve resources: opening by name, range-checked queries, upgrades, saving and packing.
#include <Sarnith/Resource.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include <Cadrillo/Cadrillo.h>
#include <NumberText/NumberText.h>
#include <Sarnith/Curve.h>
#include <Sarnith/CurveFactory.h>
#include <Sarnith/ResourceMgr.h>

#include "CurveRegistry.h"
#include "Log.h"
#include "PressCurveNames.h"
#include "StrategyBase.h"
#include "chains/ReferenceCurve.h"

namespace Sarnith {

namespace {

std::string Num(double value)
{
    return NumberText::format("%g", value);
}

void Debug(const std::string& text)
{
    LogMessage(LOG_DEBUG, SARNITH_SEVERITY_WARNING, text);
}

// The resource name without folder and extension.
std::string NameStem(const std::string& name)
{
    std::vector<char> out(CDL_PATH_MAX, '\0');
    return fparse_n(out.data(), out.size(), name.c_str(), nullptr, "nam") ? std::string(out.data())
                                                                          : std::string();
}

// The name with the extension of its last part replaced.
std::string WithExtension(const std::string& name, const std::string& extension)
{
    std::string::size_type dot = name.rfind('.');
    std::string::size_type slash = name.find_last_of("/\\");
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name.substr(0, dot) + extension;
    return name + extension;
}

int CopyName(const std::string& name, char* buffer)
{
    if (!buffer || name.size() + 1 > SARNITH_NAME_MAX)
        return -1;
    std::memcpy(buffer, name.c_str(), name.size() + 1);
    return 0;
}

} // namespace

bool IsAcceptedCurveStatus(int status)
{
    // -101: a curve-set strategy with a node of refused press-curve parameters keeps its
    // strategy, so that the node can be mended and the file saved again.
    return status >= 0 || status == -51 || status == -52 || status == -54 || status == -57 || status == -101;
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, const std::string& name_, int flag)
    : manager(manager_), name(name_)
{
    if (name.find('<') == std::string::npos) {
        isRef = flag == 1 ? 1 : 0;
        OpenFile(flag == 1 ? SARNITH_TYPE_REFDGC : SARNITH_TYPE_ROOT_FILES);
        return;
    }
    std::string canonical;
    int result = ParsePressCurveName(name, canonical);
    if (result == PRESS_CURVE_UNAVAILABLE) {
        LogError("Press curves are not part of this build: cannot read \"" + name + "\"");
        error = -1;
        return;
    }
    if (result == PRESS_CURVE_INVALID_NAME) {
        LogError("Invalid Corvane curve name \"" + name + "\"");
        error = -1;
        return;
    }
    if (!manager || !manager->IsCorvaneSupported()) {
        LogError("Corvane workflow is currently not supported, or not enabled");
        error = -1;
        return;
    }
    AdoptCurve(CreateCurve(canonical.c_str(), canonical.size(), name, SARNITH_TYPE_CVDGC, manager),
               "Construction of curve object from bytestream of file \"" + name + "\" failed");
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, const char* name_, int type)
    : manager(manager_), isRef(type == SARNITH_TYPE_REFDGC ? 1 : 0), name(name_ ? name_ : "")
{
    OpenFile(type);
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, char letter, int number, float minimum,
                                     float maximum)
    : manager(manager_)
{
    int result = MakePressCurveName(letter, number, minimum, maximum, name);
    OpenPressCurve(result);
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, char letter, int number, float minimum,
                                     float maximum, float keep0, int highlightShape, double keep100,
                                     int shadowShape)
    : manager(manager_)
{
    int result = MakePressCurveNameAdv(letter, number, minimum, maximum, keep0, highlightShape, keep100,
                                       shadowShape, name);
    OpenPressCurve(result);
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, const std::string& baseCurveName,
                                     double x, double y)
    : manager(manager_), isRef(1)
{
    AdoptReference(new (std::nothrow) Sarnith_TReference(baseCurveName, x, y, manager));
}

Sarnith_TResource::Sarnith_TResource(const Sarnith_TResource& base, double x, double y)
    : manager(base.manager), isRef(1)
{
    if (!base.curve) {
        LogError("Construction of advanced reference curve failed: the base resource holds no curve");
        error = -1;
        return;
    }
    if (base.curve->GetCurveType() == SARNITH_TYPE_REFDGC) {
        LogError("Base curve of an anvanced reference curve cannot be another advanced reference curve");
        return;
    }
    AdoptReference(new (std::nothrow) Sarnith_TReference(*base.curve, x, y, manager, base.name));
}

Sarnith_TResource::Sarnith_TResource(Sarnith_TResourceMgr* manager_, const std::string& name_,
                                     const TCurve& source)
    : manager(manager_), name(name_), curve(CloneCurve(source))
{
    if (!curve)
        error = -1;
}

Sarnith_TResource::Sarnith_TResource(const Sarnith_TResource& other)
    : manager(other.manager), isRef(other.isRef), name(other.name),
      curve(other.curve ? CloneCurve(*other.curve) : nullptr)
{
}

Sarnith_TResource::~Sarnith_TResource()
{
    delete curve;
}

void Sarnith_TResource::OpenFile(int type)
{
    size_t size = 0;
    char* bytes = manager ? manager->LoadFile(name.c_str(), type, &size) : nullptr;
    // "Identity" has no file: no bytes and no error.
    bool fileless = !bytes && manager && manager->GetLastError() == 0 && name == "Identity";
    if (!bytes && !fileless) {
        LogError("Could not load bytestream of file \"" + name + "\"");
        error = -1;
        return;
    }
    TCurve* made = CreateCurve(bytes, size, name, type, manager);
    std::free(bytes);
    AdoptCurve(made, "Construction of curve object from bytestream of file \"" + name + "\" failed");
}

void Sarnith_TResource::OpenPressCurve(int nameResult)
{
    if (nameResult == PRESS_CURVE_UNAVAILABLE) {
        LogError("Press curves are not part of this build: cannot make a press curve");
        error = -1;
        return;
    }
    AdoptCurve(CreateCurve(name.c_str(), name.size(), name, SARNITH_TYPE_CVDGC, manager),
               "Construction of CorvaneCurve failed");
}

void Sarnith_TResource::AdoptCurve(TCurve* made, const std::string& failureText)
{
    if (!made) {
        LogError(failureText);
        error = -1;
        return;
    }
    error = made->GetStatus();
    if (IsAcceptedCurveStatus(error)) {
        curve = made;
        return;
    }
    LogError(failureText);
    delete made;
}

void Sarnith_TResource::AdoptReference(TCurve* made)
{
    if (!made) {
        LogError("Construction of advanced reference curve failed");
        error = -1;
        return;
    }
    curve = made;
    error = made->GetStatus();
    if (error < 0)
        LogError("Construction of advanced reference curve failed");
}

Sarnith_TResource* Sarnith_TResource::SearchForContext(const Sarnith_TContext& context)
{
    if (!curve) {
        LogError("No curve initialized: iCurve undefined");
        return nullptr;
    }
    auto* strategy = curve->IsStrategy() ? dynamic_cast<TStrategyBase*>(curve) : nullptr;
    if (!strategy) {
        LogError("context resource requested form non-strtegy curve");
        return nullptr;
    }
    return strategy->SearchForContext(context);
}

double Sarnith_TResource::GetCompensationValue(double x, const Sarnith_TContext& context)
{
    if (!curve)
        return -1.0;
    if (x < 0.0) {
        Debug("The value for which the corresponding compensation value was requested, was too small: " +
              Num(x) + " < 0.0");
        Debug("Resetting value to 0.0 before retrieving compensation value");
        x = 0.0;
    } else if (x > 100.0) {
        Debug("The value for which the corresponding compensation value was requested was too big: " +
              Num(x) + " > 100.0");
        Debug("Resetting value to 100.0 before retrieving compensation value");
        x = 100.0;
    }
    double y = curve->GetCompensationValue(x, context);
    if (y < 0.0) {
        Debug("The compensation value that was retrieved for value = " + Num(x) +
              " was too small: " + Num(y) + " < 0.0");
        Debug("Resetting compensation value to 0.0");
        y = 0.0;
    } else if (y > 100.0) {
        Debug("The compensation value that was retrieved for value = " + Num(x) + " was too big: " + Num(y) +
              " > 100.0");
        Debug("Resetting compensation value to 100.0");
        y = 100.0;
    }
    return y;
}

double Sarnith_TResource::GetCompensationValueInverted(double v, const Sarnith_TContext& context)
{
    if (!curve)
        return -1.0;
    if (v < 0.0) {
        Debug("The compensation value for which the corresponding tone was requested, was too small: " +
              Num(v) + " < 0.0");
        Debug("Resetting compensation value to 0.0 before retrieving tone");
        v = 0.0;
    } else if (v > 100.0) {
        Debug("The compensation value for which the corresponding tone was requested was too big: " + Num(v) +
              " > 100.0");
        Debug("Resetting compensation value to 100.0 before retrieving tone");
        v = 100.0;
    }
    double t = curve->GetCompensationValueInverted(v, context);
    if (t < 0.0) {
        Debug("The tone that was retrieved for the compensation value = " + Num(v) +
              " was too small: " + Num(t) + " < 0.0");
        Debug("Resetting tone 0.0");
        t = 0.0;
    } else if (t > 100.0) {
        Debug("The tone that was retrieved for the compensation value = " + Num(v) +
              " was too big: " + Num(t) + " > 100.0");
        Debug("Resetting tone to 100.0");
        t = 100.0;
    }
    return t;
}

void Sarnith_TResource::LogQuery(const char* what, const Sarnith_TContext& context) const
{
    LogMessage(LOG_RETRIEVAL, SARNITH_SEVERITY_INFO, std::string(what) + name + "\"...");
    LogMessage(LOG_RETRIEVAL, SARNITH_SEVERITY_INFO, "Selection criteria for DGC: " + context.ToString());
}

void Sarnith_TResource::ClampTable(int n, double* out) const
{
    for (int i = 0; out && i < n; ++i) {
        if (out[i] < 0.0) {
            Debug("The " + std::to_string(i) + "th compensation value was too small: " + Num(out[i]) +
                  " < 0.0");
            Debug("Resetting compensation value to 0.0");
            out[i] = 0.0;
        } else if (out[i] > 100.0) {
            Debug("The " + std::to_string(i) + "th compensation value was too big: " + Num(out[i]) +
                  " > 100.0");
            Debug("Resetting compensation value to 100.0");
            out[i] = 100.0;
        }
    }
}

int Sarnith_TResource::GetCompensationTable(int n, double* out, const Sarnith_TContext& context)
{
    LogQuery("Retrieving compensation table of DGC resource \"", context);
    if (!curve)
        return -1;
    int result = curve->GetCompensationTable(n, out, context);
    // A failed table may be unwritten: only a written one is checked.
    if (result >= 0)
        ClampTable(n, out);
    return result;
}

int Sarnith_TResource::GetCompensationTableAdvanced(int n, const double* in, double* out,
                                                    const Sarnith_TContext& context)
{
    LogQuery("Retrieving advanced compensation table of DGC resource \"", context);
    if (!curve)
        return -1;
    int result = curve->GetCompensationTableAdvanced(n, in, out, context);
    if (result >= 0)
        ClampTable(n, out);
    return result;
}

int Sarnith_TResource::GetCompensationName(char* buffer, const Sarnith_TContext& context)
{
    LogQuery("Retrieving compensation file name from DGC resource \"", context);
    if (!curve)
        return -1;
    switch (curve->GetCurveType()) {
    case SARNITH_TYPE_DGCV0:
    case SARNITH_TYPE_DGC:
        return CopyName(name, buffer);
    case SARNITH_TYPE_SCRDGC:
    case SARNITH_TYPE_VELMORA:
    case SARNITH_TYPE_CORVANE:
        if (auto* strategy = dynamic_cast<TStrategyBase*>(curve))
            return strategy->GetCompensationName(buffer, context) < 0 ? -1 : 0;
        return -1;
    default:
        return -1;
    }
}

TCurve* Sarnith_TResource::QueryCurve(TCurve*& temporary)
{
    temporary = nullptr;
    if (!curve)
        return nullptr;
    if (curve->GetCurveType() != SARNITH_TYPE_DGCV0)
        return curve;
    // Old-format curves answer through a DGC curve made from them.
    if (curve->GetStatus() < 0)
        return nullptr;
    temporary = ConvertCurve(*curve, SARNITH_TYPE_DGC, manager, NameStem(name));
    if (temporary && temporary->GetStatus() < 0) {
        delete temporary;
        temporary = nullptr;
    }
    return temporary;
}

_dgc_tcurve_segment* Sarnith_TResource::GetCompensationCurve(double scale, const Sarnith_TContext& context)
{
    TCurve* temporary = nullptr;
    TCurve* answering = QueryCurve(temporary);
    _dgc_tcurve_segment* result = answering ? answering->GetCompensationCurve(scale, context) : nullptr;
    delete temporary;
    return result;
}

double Sarnith_TResource::GetDotGainValue(double x, const Sarnith_TContext& context)
{
    TCurve* temporary = nullptr;
    TCurve* answering = QueryCurve(temporary);
    double result = answering ? answering->GetDotGainValue(x, context) : -1.0;
    delete temporary;
    return result;
}

int Sarnith_TResource::GetDotGainTable(int n, double* out, const Sarnith_TContext& context)
{
    TCurve* temporary = nullptr;
    TCurve* answering = QueryCurve(temporary);
    int result = answering ? answering->GetDotGainTable(n, out, context) : -1;
    delete temporary;
    return result;
}

int Sarnith_TResource::GetDotGainTableAdvanced(int n, const double* in, double* out,
                                               const Sarnith_TContext& context)
{
    TCurve* temporary = nullptr;
    TCurve* answering = QueryCurve(temporary);
    int result = answering ? answering->GetDotGainTableAdvanced(n, in, out, context) : -1;
    delete temporary;
    return result;
}

int Sarnith_TResource::NeedsSaving() const
{
    return curve ? curve->IsChanged() : 0;
}

int Sarnith_TResource::Upgrade()
{
    if (!curve)
        return -1;
    switch (curve->GetCurveType()) {
    case SARNITH_TYPE_DGCV0: {
        TCurve* upgraded = ConvertCurve(*curve, SARNITH_TYPE_DGC, manager, NameStem(name));
        if (!upgraded || upgraded->GetStatus() != 0) {
            LogError("Upgrade from old dgc to new one failed for the resource with name \"" + name + "\"");
            delete upgraded;
            return -1;
        }
        delete curve;
        curve = upgraded;
        return 0;
    }
    case SARNITH_TYPE_SCRDGC: {
        TCurve* upgraded = ConvertCurve(*curve, SARNITH_TYPE_VELMORA, manager, NameStem(name));
        if (!upgraded || (upgraded->GetStatus() < 0 && upgraded->GetStatus() != -52)) {
            LogError("Upgrade from scrdgc to dgc strategy failed for the resource with name \"" + name +
                     "\"");
            delete upgraded;
            return -1;
        }
        delete curve;
        curve = upgraded;
        name.clear();
        return 0;
    }
    case SARNITH_TYPE_QRT: {
        std::string stem = NameStem(name) + "_qrt";
        TCurve* upgraded = ConvertCurve(*curve, SARNITH_TYPE_VELMORA, manager, stem);
        if (!upgraded || (upgraded->GetStatus() < 0 && upgraded->GetStatus() != -52)) {
            LogError("Import from QRT to dgc strategy failed for the resource with name \"" + name + "\"");
            delete upgraded;
            return -1;
        }
        name = stem + upgraded->GetFileExtension();
        delete curve;
        curve = upgraded;
        return 0;
    }
    case SARNITH_TYPE_DGC:
    case SARNITH_TYPE_VELMORA:
    case SARNITH_TYPE_REFDGC:
    case SARNITH_TYPE_CVDGC:
    case SARNITH_TYPE_CORVANE:
        return 0;
    default:
        return -1;
    }
}

int Sarnith_TResource::SaveToFile(const std::string& newName, int type)
{
    std::string target = newName.empty() ? name : newName;
    if (target.empty() || !manager)
        return -1;
    target = WithExtension(target, curve->GetFileExtension());
    char* buffer = nullptr;
    int size = curve->WriteByteStream(&buffer);
    int result = -1;
    if (size >= 1 && buffer &&
        manager->SaveFile(target.c_str(), type, buffer, static_cast<size_t>(size)) == 0) {
        name = target;
        curve->SetChanged(0);
        result = 0;
    }
    std::free(buffer);
    return result;
}

int Sarnith_TResource::Save()
{
    return SaveAs(name);
}

int Sarnith_TResource::SaveAs(const std::string& newName)
{
    if (!curve)
        return -1;
    if (curve->GetStatus() != 0)
        return curve->GetStatus();
    if (isRef)
        return SaveAsRef(newName);
    TCurve* previous = nullptr;
    int kind = curve->GetCurveType();
    if (kind == SARNITH_TYPE_DGCV0 || kind == SARNITH_TYPE_SCRDGC) {
        // Old kinds are written in their current form.
        int toKind = kind == SARNITH_TYPE_DGCV0 ? SARNITH_TYPE_DGC : SARNITH_TYPE_VELMORA;
        TCurve* replacement = ConvertCurve(*curve, toKind, manager, NameStem(name));
        if (!replacement)
            return -1;
        previous = curve;
        curve = replacement;
    }
    if (SaveToFile(newName, SARNITH_TYPE_ROOT_FILES) != 0) {
        if (previous) {
            delete curve;
            curve = previous;
        }
        return -1;
    }
    delete previous;
    return 0;
}

int Sarnith_TResource::SaveAsRef(const std::string& newName)
{
    if (!curve)
        return -1;
    int kind = curve->GetCurveType();
    if (kind != SARNITH_TYPE_DGC && kind != SARNITH_TYPE_REFDGC) {
        LogError("Only advanced reference DGC files or DGC files of the Mondavel V1.0 type and higher can be "
                 "saved "
                 "as reference");
        return -1;
    }
    isRef = 1;
    return SaveToFile(newName, SARNITH_TYPE_REFDGC);
}

int Sarnith_TResource::Pack(std::vector<std::string>& list)
{
    std::string entry = isRef ? "refdgc/" + name : name;
    bool present = false;
    for (const auto& item : list)
        present = present || item == entry;
    if (!present)
        list.push_back(entry);
    if (!curve)
        return -1;
    curve->GetDependentResources(list);
    return 0;
}

} // namespace Sarnith
