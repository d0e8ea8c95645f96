// A Velmora strategy made from an imported transfer curve set: one ink node and DGC file per separation.
#include <new>

#include <Sarnith/ResourceMgr.h>

#include "CurveRegistry.h"
#include "VelmoraStrategy.h"
#include "strategy/QRTStrategy.h"

namespace Sarnith {

namespace {

bool IsProcessInk(const std::string& separation)
{
    for (const char* ink : {"Cyan", "Magenta", "Yellow", "Black"})
        if (DGC_TVelmoraStrategy::EqualsIgnoreCase(separation, ink))
            return true;
    return false;
}

// Separation and base names become parts of file names in the curve root: every byte that
// could name a folder, a drive or an invisible character is replaced, and no name starts with ".".
std::string SafeFilePart(const std::string& text)
{
    std::string safe = text;
    for (char& c : safe) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
            c == '>' || c == '|')
            c = '_';
    }
    if (!safe.empty() && safe[0] == '.')
        safe[0] = '_';
    return safe;
}

} // namespace

int DGC_TVelmoraStrategy::BuildFromQRTImport(const DGC_TQRTStrategy& import, const std::string& baseName)
{
    auto fail = [this](int result) {
        if (resourceManager)
            resourceManager->SetLastError(result);
        return result;
    };
    std::string allName = "<none>";
    const std::string base = SafeFilePart(baseName);
    for (const auto& entry : import.GetSeparationMap()) {
        const std::string& separation = entry.first;
        std::string fileName = base + "_" + SafeFilePart(separation) + ".dgc";
        if (!entry.second) {
            fileName = "<none>";
        } else {
            const int saved = entry.second->SaveAs(fileName);
            if (saved != 0)
                return fail(saved);
        }
        const bool process = IsProcessInk(separation);
        if (!process && EqualsIgnoreCase(separation, "all")) {
            allName = fileName;
            continue;
        }
        const std::string book = process ? "process" : "designer";
        std::string out;
        int result = InsertNode("", 'I', separation, book, separation, out, resourceManager);
        if (result == 0)
            result = SetDGCNode(out, book, separation, "", fileName, out, resourceManager);
        if (result != 0)
            return fail(result);
    }
    std::string out;
    const int result = SetDGCNode("<I\v\vOther Inks>", "", "Other Inks", "", allName, out, resourceManager);
    return result != 0 ? fail(result) : 0;
}

namespace {

TCurve* ConvertQRT(const TCurve& source, Sarnith_TResourceMgr* manager, const std::string& stem)
{
    auto* strategy = new (std::nothrow) DGC_TVelmoraStrategy(manager);
    if (strategy)
        strategy->ImportQRT(static_cast<const DGC_TQRTStrategy&>(source), stem);
    return strategy;
}

const CurveConversionRegistrar qrtToVelmora(SARNITH_TYPE_QRT, SARNITH_TYPE_VELMORA, &ConvertQRT);

} // namespace

void DGC_TVelmoraStrategy::ImportQRT(const DGC_TQRTStrategy& import, const std::string& baseName)
{
    const int result = BuildFromQRTImport(import, baseName);
    if (result != 0)
        status = result;
    changed = 1;
}

} // namespace Sarnith
