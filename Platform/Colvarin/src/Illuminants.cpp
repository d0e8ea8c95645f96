// Default illuminant, observer and geometry of a library, and standard illuminants by name.
#include <Colvarin/Illuminants.h>
#include <Colvarin/Library.h>

#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TMeasGeom.h>

#include "ErrorChannel.h"
#include "LibraryImpl.h"
#include "Text.h"

#include <map>
#include <memory>
#include <mutex>

using namespace Colvarin;

namespace {

// The kernel's objects that the functions below hand out by pointer. They depend on their name
// or code alone, so one object of each serves every library handle, and it lives for the
// process: a pointer taken from one handle stays valid after that handle is ended or replaced,
// on any thread (a curve set made on one thread reopens the library while another computes with
// its illuminant). At most the ten standard illuminants, two observers and the geometry codes
// configured are ever made.
struct KernelObjects {
    std::mutex lock;
    std::map<std::string, std::unique_ptr<TIlluminant>> illuminants; // by lower-case name
    std::map<int, std::unique_ptr<TObserver>> observers;
    std::map<int, std::unique_ptr<TMeasGeom>> geometries;
};

KernelObjects& kernelObjects()
{
    // Never destroyed: objects handed out stay valid while static objects of other libraries end.
    static auto* const objects = new KernelObjects();
    return *objects;
}

std::string configText(const TCMSLibraryPtr& library, const char* item, const char* fallback)
{
    auto data = databases(library);
    const std::string* text = data ? data->configValue("defaults", item) : nullptr;
    return text && !text->empty() ? *text : std::string(fallback);
}

} // namespace

TIlluminant* TCMS_GetIlluminant(const TCMSLibraryPtr& library, const char* name)
{
    return guarded("TCMS_GetIlluminant", static_cast<TIlluminant*>(nullptr), [&]() -> TIlluminant* {
        if (!library || view(name).empty()) {
            fail(TCMS::kErrArgument, "TCMS_GetIlluminant: no library or no name");
            return nullptr;
        }
        const std::string key = toLower(view(name));
        KernelObjects& kernel = kernelObjects();
        std::lock_guard<std::mutex> guard(kernel.lock);
        const auto found = kernel.illuminants.find(key);
        if (found != kernel.illuminants.end())
            return found->second.get();
        auto made = std::make_unique<TIlluminant>(name);
        if (!made->IsValid()) {
            fail(TCMS::kErrNotFound, "no illuminant " + std::string(name));
            return nullptr;
        }
        return kernel.illuminants.emplace(key, std::move(made)).first->second.get();
    });
}

TIlluminant* TCMS_GetDefaultIlluminant(const TCMSLibraryPtr& library)
{
    if (!library)
        return nullptr;
    TIlluminant* illuminant = TCMS_GetIlluminant(library, configText(library, "illuminant", "D50").c_str());
    return illuminant ? illuminant : TCMS_GetIlluminant(library, "D50");
}

TObserver* TCMS_GetDefaultObserver(const TCMSLibraryPtr& library)
{
    return guarded("TCMS_GetDefaultObserver", static_cast<TObserver*>(nullptr), [&]() -> TObserver* {
        if (!library)
            return nullptr;
        const int code = configText(library, "observer", "2") == "10" ? kObserver10Degree : kObserver2Degree;
        KernelObjects& kernel = kernelObjects();
        std::lock_guard<std::mutex> guard(kernel.lock);
        auto& slot = kernel.observers[code];
        if (!slot)
            slot = std::make_unique<TObserver>(code);
        return slot.get();
    });
}

TMeasGeom* TCMS_GetDefaultGeometry(const TCMSLibraryPtr& library)
{
    return guarded("TCMS_GetDefaultGeometry", static_cast<TMeasGeom*>(nullptr), [&]() -> TMeasGeom* {
        if (!library)
            return nullptr;
        const int code = TCMS_GetConfigItem(library, "defaults", "geometry", 0);
        KernelObjects& kernel = kernelObjects();
        std::lock_guard<std::mutex> guard(kernel.lock);
        auto& slot = kernel.geometries[code];
        if (!slot)
            slot = std::make_unique<TMeasGeom>(code);
        return slot.get();
    });
}

const char* TCMS_IllumGetName(const TIlluminant* illuminant)
{
    return illuminant ? illuminant->GetName().c_str() : "";
}

int TCMS_IllumGetXYZ(const TIlluminant* illuminant, double* xyz)
{
    return guarded("TCMS_IllumGetXYZ", static_cast<int>(TCMS::kErrInternal), [&]() -> int {
        if (!xyz)
            return fail(TCMS::kErrArgument, "TCMS_IllumGetXYZ: no output");
        const TObserver observer(kObserver2Degree);
        const TIlluminantAndObserver pair(illuminant, &observer, 36);
        if (pair.GetError() || pair.GetXYZWhite(xyz))
            return fail(TCMS::kErrConversion, "TCMS_IllumGetXYZ: no white point");
        return TCMS::kOk;
    });
}

const double* TCMS_IllumGetXYZ(const TIlluminant* illuminant)
{
    thread_local double white[3];
    if (TCMS_IllumGetXYZ(illuminant, white) != 0)
        white[0] = white[1] = white[2] = 0.0;
    return white;
}
