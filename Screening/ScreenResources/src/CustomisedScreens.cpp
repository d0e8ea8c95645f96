// Original and customised screens: building an entry's original tile (static tile, dynamic cell
// parameters, screen generation database), applying the manager's effects and transforming it,
// and the in-memory CSB form of the result.
#include "ScrResMgr_Priv.h"

#include "Paths.h"

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/ScreensContainer.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

using namespace Kovaterm;

namespace {

// The tile computes its angle, and its ruling when it has a resolution; the entry takes its A, B,
// M, N (and its maximum level as levels, when asked), and their ruling at 4000 ppi as real ruling.
void TakeTileGeometry(screntry& entry, Vindral& tile, bool levels)
{
    tile.Calculate_ScreenAngle();
    if (tile.getResolution() > 0)
        tile.Calculate_Ruling();
    entry.A = tile.getA();
    entry.B = tile.getB();
    entry.M = tile.getM();
    entry.N = tile.getN();
    if (levels)
        entry.levels = tile.getMaxlevel();
    entry.realRuling = Ssb::Calculate_Ruling(entry.A, entry.B, entry.M, entry.N, 4000.0);
}

} // namespace

// ---- Original screens --------------------------------------------------------------------------

int ScrResMgr::GetOriginalScreen(screntry* entry, Vindral* tile, const CMorvilex* cell,
                                 CEffectGroup* originalEffects)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen";
    m_errorHandler.ShowInfo(1, "Original Screen Info:\n");
    if (tile == nullptr)
        return m_errorHandler.SetError(where, 22348, "Empty Original Screen Pointer!");
    if (entry == nullptr)
        return m_errorHandler.SetError(where, 22348, "Empty screen entry!");
    if (originalEffects != nullptr)
        originalEffects->InvalidateAllEffects();
    if (m_priv->viewMode != 0) {
        if (GetOriginalScreen_UseCustomScreen(entry, tile) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_UseCustomScreen()");
        return 0;
    }
    if (entry->dynamic > 0) {
        if (GetOriginalScreen_CreateOriginalDotFromScreenEntry(entry, tile) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_CreateOriginalDotFromScreenEntry()");
        return 0;
    }
    if (cell != nullptr && cell->HasValidProperties()) {
        if (cell->GetCSBFileName()[0] != '\0') {
            if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(entry, tile, cell) != 0)
                return m_errorHandler.AppendError(where, 0,
                                                  "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Static()");
        } else if (GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic(entry, tile, cell) != 0) {
            return m_errorHandler.AppendError(where, 0,
                                              "Error in GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic()");
        }
        return 0;
    }
    if (entry->screenDBCode[0] != '\0') {
        if (GetOriginalScreen_FromScreenDB(entry, tile, originalEffects) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_FromScreenDB()");
        return 0;
    }
    if (GetOriginalScreen_FromStaticTile(entry, tile, GetDatabasePath(0).c_str(), entry->tileFileName) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_FromStaticTile()");
    m_errorHandler.ShowInfo(1, "\tNominal Angle=%.1fo, Ruling=%.1fLPI, flags rev=%d, shift=%d, swap=%d\n",
                            entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

int ScrResMgr::GetOriginalScreen_FromStaticTile(screntry* entry, Vindral* tile, const char* folder, const char* file)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_FromStaticTile";
    const std::string base = folder != nullptr ? folder : "";
    const std::string name = file != nullptr ? file : "";
    // A tile name read from a resource file stays inside its folder.
    if ((!base.empty() || file == entry->tileFileName) && !IsSingleName(name))
        return m_errorHandler.SetError(where, -1, "Invalid tile file name [%s]", name.c_str());
    std::string path = base.empty() ? name : FindFile(base, name);
    if (path.empty())
        path = base + name;
    if (tile->LoadFile(path.c_str(), 0, 1) != 0) {
        m_errorHandler.SetError(where, *tile, 0);
        return m_errorHandler.AppendError(where, 0, "Error in pNewScreen->LoadFile()");
    }
    TakeTileGeometry(*entry, *tile, false);
    m_errorHandler.ShowInfo(1,
                            "\tOriginal screen (STATIC): %s, Real Angle=%.1fo, Ruling (4000PPI)=%.1flpi, "
                            "(%.0fPPI)=%.1flpi\n",
                            name.c_str(), tile->getAngle(), entry->realRuling, tile->getResolution(), tile->getRuling());
    return 0;
}

int ScrResMgr::GetOriginalScreen_UseCustomScreen(screntry* entry, Vindral* tile)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_UseCustomScreen";
    if (GetOriginalScreen_FromStaticTile(entry, tile, GetScreenPath(0).c_str(), entry->tileFileName) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_FromStaticTile()");
    m_errorHandler.ShowInfo(1,
                            "\tCustom screen as original screen: Nominal Angle=%.1fo, Ruling=%.1f, flags rev=%d, "
                            "shift=%d, swap=%d\n",
                            entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

int ScrResMgr::GetOriginalScreen_CreateOriginalDotFromScreenEntry(screntry* entry, Vindral* tile)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateOriginalDotFromScreenEntry";
    if (entry->dynamic <= 0)
        return 0;
    tile->setKLMFlag(entry->klmTile);
    const bool klm = entry->klmTile != 0;
    const int spot = klm ? 51 : entry->spotFunction;
    const int centre = klm ? 0 : entry->centreScheme;
    const int fill = klm ? 0 : entry->fillMethod;
    if (GetOriginalScreen_CreateDynamic_FromABMN(entry, tile, spot, centre, fill, 4095, nullptr, nullptr) != 0)
        return m_errorHandler.AppendError(where, -1, "Error in GetOriginalScreen_CreateDynamic_FromABMN()");
    m_errorHandler.ShowInfo(1, "\tDynamic Original Screen: Angle=%.1fo, Ruling Req.=%.1fLPI (at 4000PPI), KLM tile=%d\n",
                            entry->nominalAngle, entry->nominalRuling, entry->klmTile);
    return 0;
}

int ScrResMgr::GetOriginalScreen_CreateDynamic_FromABMN(screntry* entry, Vindral* tile, int spotFunction,
                                                        int centreScheme, int fillMethod, int maxlevel,
                                                        const ShapeOptions* shape, const StepBalOptions* steps)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateDynamic_FromABMN";
    if (tile->getStatus() < Ssb::kStatusInitialised) {
        if (tile->Init(entry->A, entry->B, entry->M, entry->N, maxlevel, 1) != 0) {
            m_errorHandler.SetError(where, *tile, 0);
            return m_errorHandler.AppendError(where, 0, "Error in m_pscreen->Init()");
        }
    }
    const ShapeOptions defaultShape;   // xaa and excentricity -1.0, power -1
    const StepBalOptions defaultSteps; // relative 0.0, critical 1.0, the rest 0
    if (tile->FillWithStandardHeight(spotFunction, shape != nullptr ? shape : &defaultShape,
                                     steps != nullptr ? steps : &defaultSteps, centreScheme, fillMethod,
                                     maxlevel) != 0) {
        m_errorHandler.SetError(where, *tile, 0);
        return m_errorHandler.AppendError(where, 0, "Error in m_pscreen->FillWithStandardHeight()");
    }
    if (maxlevel > 0 && tile->getMaxlevel() != maxlevel)
        tile->SetNewMaxlevel(maxlevel, 1);
    TakeTileGeometry(*entry, *tile, true);
    m_errorHandler.ShowInfo(1, "\tOriginal screen (DYNAMIC): Real Angle=%.1fo, Ruling (4000PPI)=%.1flpi (%.0fPPI)=%.1flpi\n",
                            tile->getAngle(), entry->realRuling, tile->getResolution(), tile->getRuling());
    m_errorHandler.ShowInfo(1, "\tDot Form parameters: Spot Function=%d, Centerscheme=%d, Fillmethod=%d\n",
                            spotFunction, centreScheme, fillMethod);
    return 0;
}

int ScrResMgr::GetOriginalScreen_FromScreenDB(const screntry* entry, Vindral* tile, CEffectGroup* originalEffects)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_FromScreenDB";
    CEffectGroup ownGroup(&m_errorHandler);
    CEffectGroup& group = originalEffects != nullptr ? *originalEffects : ownGroup;
    group.InvalidateAllEffects();
    std::string originalCode, originalName, classicCode;
    {
        // The catalogue is one for the process.
        std::lock_guard<std::mutex> lock(GBL_ScreenGenDBMutex());
        CScreenGenDB& database = GBL_ScreenGenDB();
        if (database.LoadScreenGenDB() != 0) {
            m_errorHandler.SetError(where, database, 0);
            return m_errorHandler.AppendError(where, 0, "Error in GBL_ScreenGenDB.LoadScreenGenDB()");
        }
        CFilter filter;
        if (group.LoadAndMergeEffectParameters(&database, "", "", entry->screenDBCode, originalCode, originalName,
                                               classicCode, filter, nullptr, nullptr) != 0) {
            m_errorHandler.SetError(where, group, 0);
            return m_errorHandler.AppendError(where, 0, "Error in LoadAndMergeEffectParameters()");
        }
    }
    ScrResMgr classic(&m_errorHandler);
    screntry fresh;
    ResetScrEntry(fresh);
    if (classic.Load_ClassicScreenSpecs_FromDatabase_singlescreen(fresh, classicCode.c_str(), 4000, "def",
                                                                   entry->nominalAngle, entry->nominalRuling) != 0) {
        m_errorHandler.SetError(where, classic.ErrorHandler(), 0);
        return m_errorHandler.AppendError(where, 0, "Error in Load_ClassicScreenSpecs_FromDatabase_singlescreen()");
    }
    // A dynamic row of the classic dot has no tile file: it is built from its parameters.
    if (fresh.dynamic > 0) {
        if (GetOriginalScreen_CreateOriginalDotFromScreenEntry(&fresh, tile) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_CreateOriginalDotFromScreenEntry()");
        return 0;
    }
    if (GetOriginalScreen_FromStaticTile(&fresh, tile, classic.GetScreenPath(0).c_str(), fresh.tileFileName) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_FromStaticTile()");
    return 0;
}

int ScrResMgr::GetOriginalScreen_CreateDynamic_Velkor(screntry* entry, Vindral* tile, const CMorvilex* cell,
                                                      int maxlevel)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateDynamic_Velkor";
    if (cell->GetMorvilexType() == CMorvilex::kABMN) {
        int A = 0, B = 0, M = 0, N = 0;
        cell->GetCellProps(A, B, M, N);
        tile->MakeVelkor(M, N, 0, 0, A, B, &cell->GetShapeOptions());
    } else {
        tile->MakeVelkor(4000.0, cell->GetRuling_4000PPI(), cell->GetAngle_deg(), cell->GetMaxNrDots(),
                         cell->GetMaxScreenSize(), &cell->GetShapeOptions(), &entry->swap, &entry->reverse,
                         &entry->shift);
    }
    if (tile->InError()) {
        m_errorHandler.SetError(where, *tile, 0);
        return m_errorHandler.AppendError(where, 0, "Error in pNewScreen->MakeVelkor()");
    }
    if (maxlevel > 0 && tile->getMaxlevel() != maxlevel)
        tile->SetNewMaxlevel(maxlevel, 1);
    TakeTileGeometry(*entry, *tile, true);
    m_errorHandler.ShowInfo(1, "\tOriginal screen (DYNAMIC VELKOR): Real Angle=%.1fo, Ruling=%.1flpi\n",
                            tile->getAngle(), entry->realRuling);
    return 0;
}

int ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(screntry* entry, Vindral* tile,
                                                                      const CMorvilex* cell)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Static";
    if (cell == nullptr || !cell->HasValidProperties() || std::strlen(cell->GetCSBFileName()) <= 1)
        return 0;
    // The cell names its tile file as the user chose it: used as it stands.
    if (GetOriginalScreen_FromStaticTile(entry, tile, "", cell->GetCSBFileName()) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_FromStaticTile()");
    cell->GetCellFlags(entry->reverse, entry->shift, entry->swap);
    entry->nominalAngle = Ssb::AngleAfterTileRotation(tile->getAngle(), entry->reverse, entry->swap, 360);
    entry->nominalRuling = entry->realRuling;
    m_errorHandler.ShowInfo(1,
                            "Original screen as static tile (MORVILEX dialog): Angle=%.1fo, Ruling=%.1fLPI (at "
                            "4000PPI), flags rev=%d, shift=%d, swap=%d\n",
                            entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

int ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic(screntry* entry, Vindral* tile,
                                                                       const CMorvilex* cell)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic";
    if (cell == nullptr || !cell->HasValidProperties())
        return 0;
    int spot = cell->GetDotNr();
    if (spot < 0)
        spot = ScrGenDot2Vorm(cell->GetDotName());
    if (spot < 0)
        return m_errorHandler.SetError(where, -1, "Na valid dot code as original dot");
    cell->GetCellFlags(entry->reverse, entry->shift, entry->swap);
    const int maxlevel = cell->GetMaxLevel();
    if (spot == 200) {
        if (GetOriginalScreen_CreateDynamic_Velkor(entry, tile, cell, maxlevel) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in pNewScreen->MakeVelkor()");
    } else {
        if (cell->GetMorvilexType() == CMorvilex::kABMN) {
            cell->GetCellProps(entry->A, entry->B, entry->M, entry->N);
            m_errorHandler.ShowInfo(1, "Original Screen MORVILEX from ABMN\n");
        } else {
            tile->FindScreenParameters(cell->GetAngle_deg(), cell->GetRuling_4000PPI(), 4000.0, cell->GetAccuracy(),
                                       cell->GetFillMethod(), cell->GetCenterScheme(), cell->GetSeamlessPixels(),
                                       cell->GetMaxScreenSize(), cell->GetMaxNrDots(), &entry->reverse, &entry->swap,
                                       &entry->shift);
            if (tile->InError()) {
                m_errorHandler.SetError(where, *tile, 0);
                return m_errorHandler.AppendError(where, 0, "Error in pNewScreen->FindScreenParameters()");
            }
            entry->A = tile->getA();
            entry->B = tile->getB();
            entry->M = tile->getM();
            entry->N = tile->getN();
            m_errorHandler.ShowInfo(1,
                                    "Original Screen MORVILEX from Angle and Ruling=%.1f, Accuracy=%d, Seamless=%d, "
                                    "MaxScreensize=%d, MaxDots=%d\n",
                                    cell->GetRuling_4000PPI(), cell->GetAccuracy(), cell->GetSeamlessPixels(),
                                    cell->GetMaxScreenSize(), cell->GetMaxNrDots());
        }
        if (GetOriginalScreen_CreateDynamic_FromABMN(entry, tile, spot, cell->GetCenterScheme(), cell->GetFillMethod(),
                                                     maxlevel, &cell->GetShapeOptions(),
                                                     &cell->GetCalcOptions()) != 0)
            return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen_CreateDynamic_FromABMN()");
    }
    if (cell->GetMorvilexType() == CMorvilex::kDynamic) {
        entry->nominalAngle = cell->GetAngle_deg();
        entry->nominalRuling = cell->GetRuling_4000PPI();
    } else {
        entry->nominalAngle = Ssb::AngleAfterTileRotation(tile->getAngle(), entry->reverse, entry->swap, 360);
        entry->nominalRuling = entry->realRuling;
    }
    m_errorHandler.ShowInfo(1,
                            "Original screen MORVILEX: Nom. Angle=%.1fo, Ruling=%.1fLPI (at 4000PPI), flags rev=%d, "
                            "shift=%d, swap=%d\n",
                            entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

// ---- Customised screens ------------------------------------------------------------------------

int ScrResMgr::GenerateCustomScreen(Vindral* tile, screntry* entry, double resolution, int rotation, int mirror)
{
    static const char* const where = "ScrResMgr::GenerateCustomScreen";
    ScrResMgr_Priv& p = *m_priv;
    m_errorHandler.ShowInfo(1, "Generate Custom Screen...\n");
    if (entry == nullptr)
        return m_errorHandler.SetError(where, -1, "Empty Screen Entry");
    if (tile == nullptr)
        return m_errorHandler.SetError(where, -1, "Empty Original Screen Pointer!");
    tile->setResolution(resolution > 0 ? resolution : 4000.0);
    CEffectGroup originalEffects(&m_errorHandler);
    if (GetOriginalScreen(entry, tile, &p.morvilex, &originalEffects) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GetOriginalScreen()");
    CEffectGroup theCombinedEffects(&m_errorHandler);
    theCombinedEffects = p.effectGroup;
    if (originalEffects.HasAnEffect() && theCombinedEffects.MergeEffects(originalEffects) != 0) {
        m_errorHandler.SetError(where, theCombinedEffects, 0);
        return m_errorHandler.AppendError(where, 0, "Error in theCombinedEffects.MergeEffects()");
    }
    if (theCombinedEffects.HasAnEffect() && p.viewMode == 0) {
        m_errorHandler.ShowInfo(1, "Apply Effects...\n");
        if (tile->ApplyEffects(&theCombinedEffects.getScreenEffectParams(), entry->reverse, entry->swap, nullptr,
                               nullptr, entry->nominalRuling) != 0) {
            m_errorHandler.SetError(where, *tile, 0);
            return m_errorHandler.AppendError(where, 0, "Error in vnd.ApplyEffects()");
        }
        entry->flagged = tile->InWarning();
        if (entry->flagged) {
            m_errorHandler.SetWarning(where, *tile, 0);
            if (m_errorHandler.InError())
                return m_errorHandler.AppendError(where, 0, "Error in vnd.ApplyEffects()");
        }
        m_errorHandler.ShowInfo(2, "\t=>Screen Angle=%.1fo, Ruling=%.8fLPI (at %.0f ppi)\n", tile->getAngle(),
                                tile->getRuling(), tile->getResolution());
    }
    if (rotation >= 0 && mirror >= 0) {
        m_errorHandler.ShowInfo(1, "Transform tile...\n");
        if (tile->FullTransform(rotation, mirror, entry->reverse, entry->swap, entry->shift) != 0) {
            m_errorHandler.SetError(where, *tile, 0);
            return m_errorHandler.AppendError(where, 0, "Error in vnd.FullTransform()");
        }
    }
    p.customScreenEntry = *entry;
    m_errorHandler.ShowInfo(1, "Custom Screen Generated.\n");
    return 0;
}

int ScrResMgr::LoadCSBScreenTile(screntry* entry, double resolution, int maxlevel, csbheader* header,
                                 unsigned char** data)
{
    static const char* const where = "ScrResMgr::LoadCSBScreenTile";
    if (data == nullptr || header == nullptr)
        return m_errorHandler.SetError(where, -1, "Invalid CSB header or data pointer");
    *data = nullptr;
    Vindral vnd(&m_errorHandler);
    if (GenerateCustomScreen(&vnd, entry, resolution, 0, 0) != 0)
        return m_errorHandler.AppendError(where, 0, "Error in GenerateCustomScreen()");
    int bytes = 0;
    int samples = 0;
    if (vnd.MakeCsbHeader(header, &bytes, &samples, "dottavel memcsb", 0, maxlevel, 0, 9999) != 0) {
        m_errorHandler.SetError(where, vnd, 0);
        return m_errorHandler.AppendError(where, 0, "Error in vnd.MakeCsbHeader()");
    }
    const long long size = static_cast<long long>(bytes) * samples;
    unsigned char* buffer = size > 0 && size < 0x7fffffff ? static_cast<unsigned char*>(std::malloc(size)) : nullptr;
    if (buffer == nullptr)
        return m_errorHandler.SetError(where, -1, "Not enough memory to allocate csbdata");
    if (vnd.MakeCsbData(buffer, header, static_cast<int>(size)) != 0) {
        std::free(buffer);
        m_errorHandler.SetError(where, vnd, 0);
        return m_errorHandler.AppendError(where, 0, "Error in vnd.MakeCsbData()");
    }
    *data = buffer;
    return 0;
}
