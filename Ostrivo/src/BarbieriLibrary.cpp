// The Barbieri SDK binding: one instance per process, loaded on first use.
#include "BarbieriLibrary.h"

#include <mutex>

#include <Rebbelon/Rebbelon.h>

using namespace Ostrivo;

namespace {

constexpr const char* kSdkName = "Speclib.dll";
constexpr const char* kLoadDetail = "Could not load Speclib.dll";

std::mutex gInstanceMutex;
BarbieriLibrary* gInstance = nullptr;
int gLoadFailureCode = 98;
std::string gLoadFailure = kLoadDetail;

} // namespace

BarbieriLibrary::~BarbieriLibrary() = default;

void BarbieriLibrary::SetCancelFlag(bool cancel)
{
    if (s_bCancel)
        __atomic_store_n(s_bCancel, cancel ? 1 : 0, __ATOMIC_SEQ_CST);
}

BarbieriLibrary* BarbieriLibrary::Instance()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (gInstance)
        return gInstance;
    auto* library = new BarbieriLibraryLinux;
    gLoadFailureCode = 98;
    gLoadFailure = kLoadDetail;
    if (!library->Open()) {
        dbg("Problem loading Speclib.dll");
        if (!library->Module().FileMissing())
            gLoadFailure = library->Module().LoadError();
    }
    if (library->Load() != 0) {
        if (!library->Missing().empty()) {
            gLoadFailureCode = 99;
            gLoadFailure = library->Missing();
        }
        delete library;
        return nullptr;
    }
    gInstance = library;
    return gInstance;
}

void BarbieriLibrary::Release()
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    delete gInstance;
    gInstance = nullptr;
}

int BarbieriLibrary::LoadFailure(std::string* detail)
{
    std::lock_guard<std::mutex> lock(gInstanceMutex);
    if (detail)
        *detail = gLoadFailure;
    return gLoadFailureCode;
}

BarbieriLibraryLinux::~BarbieriLibraryLinux() { m_module.Close(); }

bool BarbieriLibraryLinux::Open() { return m_module.Open(SdkFileName(kSdkName).c_str()); }

int BarbieriLibraryLinux::Load()
{
    if (!m_module.IsOpen())
        return -1;
    struct Entry {
        const char* name;
        bool found;
        bool variable;
    };
    const Entry entries[] = {
        {"Spectro_GetInstrument", m_module.Resolve(Spectro_GetInstrument, "Spectro_GetInstrument"), false},
        {"Spectro_Init", m_module.Resolve(Spectro_Init, "Spectro_Init"), false},
        {"Spectro_Close", m_module.Resolve(Spectro_Close, "Spectro_Close"), false},
        {"Spectro_Calibrate", m_module.Resolve(Spectro_Calibrate, "Spectro_Calibrate"), false},
        {"Spectro_SetReflection", m_module.Resolve(Spectro_SetReflection, "Spectro_SetReflection"), false},
        {"Spectro_get_xpos", m_module.Resolve(Spectro_get_xpos, "Spectro_get_xpos"), false},
        {"Spectro_get_ypos", m_module.Resolve(Spectro_get_ypos, "Spectro_get_ypos"), false},
        {"Spectro_SendCommand", m_module.Resolve(Spectro_SendCommand, "Spectro_SendCommand"), false},
        {"Spectro_InsertTarget", m_module.Resolve(Spectro_InsertTarget, "Spectro_InsertTarget"), false},
        {"Spectro_AutoPositioning", m_module.Resolve(Spectro_AutoPositioning, "Spectro_AutoPositioning"), false},
        {"Spectro_MeasureTarget", m_module.Resolve(Spectro_MeasureTarget, "Spectro_MeasureTarget"), false},
        {"Spectro_ParseFile", m_module.Resolve(Spectro_ParseFile, "Spectro_ParseFile"), false},
        {"Spectro_moverelxy", m_module.Resolve(Spectro_moverelxy, "Spectro_moverelxy"), false},
        {"Spectro_moveabsxy", m_module.Resolve(Spectro_moveabsxy, "Spectro_moveabsxy"), false},
        {"Spectro_GetKey", m_module.Resolve(Spectro_GetKey, "Spectro_GetKey"), false},
        {"Spectro_SaveTarget", m_module.Resolve(Spectro_SaveTarget, "Spectro_SaveTarget"), false},
        {"GetPatchPosition", m_module.Resolve(GetPatchPosition, "GetPatchPosition"), false},
        {"Spectro_Measure", m_module.Resolve(Spectro_Measure, "Spectro_Measure"), false},
        {"Spectro_SetProgressor", m_module.Resolve(Spectro_SetProgressor, "Spectro_SetProgressor"), false},
        {"Spectro_SetDoEventsHandler", m_module.Resolve(Spectro_SetDoEventsHandler, "Spectro_SetDoEventsHandler"),
         false},
        {"Spectro_SetErrorHandler", m_module.Resolve(Spectro_SetErrorHandler, "Spectro_SetErrorHandler"), false},
        {"s_pModel", m_module.Resolve(s_pModel, "s_pModel"), true},
        {"s_bT_Mode", m_module.Resolve(s_bT_Mode, "s_bT_Mode"), true},
        {"s_bR_Mode", m_module.Resolve(s_bR_Mode, "s_bR_Mode"), true},
        {"s_nXYTableHomeX", m_module.Resolve(s_nXYTableHomeX, "s_nXYTableHomeX"), true},
        {"s_nXYTableHomeY", m_module.Resolve(s_nXYTableHomeY, "s_nXYTableHomeY"), true},
        {"s_nXYTableMaxX", m_module.Resolve(s_nXYTableMaxX, "s_nXYTableMaxX"), true},
        {"s_nXYTableMaxY", m_module.Resolve(s_nXYTableMaxY, "s_nXYTableMaxY"), true},
        {"s_bCancel", m_module.Resolve(s_bCancel, "s_bCancel"), true},
        {"s_SpectroData", m_module.Resolve(s_SpectroData, "s_SpectroData"), true},
    };
    for (const Entry& entry : entries) {
        if (!entry.found) {
            dbg("Problem getting address of %s %s in Speclib.dll", entry.variable ? "variable" : "function",
                entry.name);
            m_missing = entry.name;
            return -1;
        }
    }
    return 0;
}
