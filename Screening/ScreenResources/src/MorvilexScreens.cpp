// Original screens built into a caller's tile from a dynamic cell definition: its CSB file, its
// cell parameters, a search for its angle and ruling, or the Velkor fill.
#include "MorvilexScreens.h"

#include <Dottavel/ScrGen.h>
#include <Dottavel/Ssb.h>
#include <Dottavel/Vindral.h>

#include <string>

namespace Kovaterm {

namespace {

// The entry takes the tile's cell parameters and levels; its real ruling is theirs at 4000 ppi.
void TakeTileGeometry(screntry& entry, const Vindral& tile, bool levels)
{
    entry.A = tile.getA();
    entry.B = tile.getB();
    entry.M = tile.getM();
    entry.N = tile.getN();
    if (levels)
        entry.levels = tile.getMaxlevel();
    entry.realRuling = Ssb::Calculate_Ruling(entry.A, entry.B, entry.M, entry.N, 4000.0);
}

void TileAngleAndRuling(Vindral& tile)
{
    tile.Calculate_ScreenAngle();
    if (tile.getResolution() > 0)
        tile.Calculate_Ruling();
}

} // namespace

namespace {

// The tile read from a CSB tile file named as a whole path (the cell's file, chosen by the user);
// the entry takes its cell parameters and real ruling.
int StaticTile(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const char* path)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_FromStaticTile";
    if (tile->LoadFile(path, 0, 1) != 0) {
        handler.SetError(where, *tile, 0);
        return handler.AppendError(where, 0, "Error in pNewScreen->LoadFile()");
    }
    TileAngleAndRuling(*tile);
    TakeTileGeometry(*entry, *tile, false);
    handler.ShowInfo(
        1, "\tOriginal screen (STATIC): %s, Real Angle=%.1fo, Ruling (4000PPI)=%.1flpi, (%.0fPPI)=%.1flpi\n",
        path, tile->getAngle(), entry->realRuling, tile->getResolution(), tile->getRuling());
    return 0;
}

// The tile initialised with the entry's A, B, M, N (when not yet) and filled with a dot shape.
int DynamicTile(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, int spotFunction, int centreScheme,
                int fillMethod, int maxLevel, const ShapeOptions* shape, const StepBalOptions* calc)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateDynamic_FromABMN";
    if (tile->getStatus() < Ssb::kStatusAllocated &&
        tile->Init(entry->A, entry->B, entry->M, entry->N, maxLevel, 1) != 0) {
        handler.SetError(where, *tile, 0);
        return handler.AppendError(where, 0, "Error in m_pscreen->Init()");
    }
    if (tile->FillWithStandardHeight(spotFunction, shape, calc, centreScheme, fillMethod, maxLevel) != 0) {
        if (tile->InError())
            handler.SetError(where, *tile, 0);
        return handler.AppendError(where, 0, "Error in m_pscreen->FillWithStandardHeight()");
    }
    if (maxLevel > 0)
        tile->SetNewMaxlevel(maxLevel, 1);
    TileAngleAndRuling(*tile);
    TakeTileGeometry(*entry, *tile, true);
    handler.ShowInfo(
        1, "\tOriginal screen (DYNAMIC): Real Angle=%.1fo, Ruling (4000PPI)=%.1flpi (%.0fPPI)=%.1flpi\n",
        tile->getAngle(), entry->realRuling, tile->getResolution(), tile->getRuling());
    handler.ShowInfo(1, "\tDot Form parameters: Spot Function=%d, Centerscheme=%d, Fillmethod=%d\n",
                     spotFunction, centreScheme, fillMethod);
    return 0;
}

} // namespace

int MorvilexVelkorScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell,
                         int maxLevel)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateDynamic_Velkor";
    if (entry == nullptr || tile == nullptr || cell == nullptr)
        return handler.SetError(where, -1, "Empty screen entry, tile or cell");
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
        handler.SetError(where, *tile, 0);
        return handler.AppendError(where, 0, "Error in pNewScreen->MakeVelkor()");
    }
    if (maxLevel > 0)
        tile->SetNewMaxlevel(maxLevel, 1);
    TileAngleAndRuling(*tile);
    TakeTileGeometry(*entry, *tile, true);
    handler.ShowInfo(1, "\tOriginal screen (DYNAMIC VELKOR): Real Angle=%.1fo, Ruling=%.1flpi\n",
                     tile->getAngle(), entry->realRuling);
    return 0;
}

int MorvilexStaticScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Static";
    if (cell == nullptr || !cell->HasValidProperties() || std::string(cell->GetCSBFileName()).size() <= 1)
        return 0;
    if (entry == nullptr || tile == nullptr)
        return handler.SetError(where, -1, "Empty screen entry or tile");
    // The cell names its tile file as a whole (chosen by the user), not inside a folder.
    if (StaticTile(handler, entry, tile, cell->GetCSBFileName()) != 0)
        return handler.AppendError(where, 0, "Error in GetOriginalScreen_FromStaticTile()");
    cell->GetCellFlags(entry->reverse, entry->shift, entry->swap);
    entry->nominalAngle = Ssb::AngleAfterTileRotation(tile->getAngle(), entry->reverse, entry->swap, 360);
    entry->nominalRuling = entry->realRuling;
    handler.ShowInfo(1,
                     "Original screen as static tile (MORVILEX dialog): Angle=%.1fo, Ruling=%.1fLPI (at "
                     "4000PPI), flags rev=%d, shift=%d, swap=%d\n",
                     entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

int MorvilexDynamicScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell)
{
    static const char* const where = "ScrResMgr::GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic";
    if (cell == nullptr || !cell->HasValidProperties())
        return 0;
    if (entry == nullptr || tile == nullptr)
        return handler.SetError(where, -1, "Empty screen entry or tile");
    int spot = cell->GetDotNr();
    if (spot < 0)
        spot = ScrGenDot2Vorm(cell->GetDotName());
    if (spot < 0)
        return handler.SetError(where, -1, "Na valid dot code as original dot");
    cell->GetCellFlags(entry->reverse, entry->shift, entry->swap);
    const int maxLevel = cell->GetMaxLevel();
    if (spot == 200) {
        if (MorvilexVelkorScreen(handler, entry, tile, cell, maxLevel) != 0)
            return handler.AppendError(where, 0, "Error in pNewScreen->MakeVelkor()");
    } else {
        if (cell->GetMorvilexType() == CMorvilex::kABMN) {
            cell->GetCellProps(entry->A, entry->B, entry->M, entry->N);
            handler.ShowInfo(1, "Original Screen MORVILEX from ABMN\n");
        } else {
            tile->FindScreenParameters(cell->GetAngle_deg(), cell->GetRuling_4000PPI(), 4000.0,
                                       cell->GetAccuracy(), cell->GetFillMethod(), cell->GetCenterScheme(),
                                       cell->GetSeamlessPixels(), cell->GetMaxScreenSize(),
                                       cell->GetMaxNrDots(), &entry->reverse, &entry->swap, &entry->shift);
            if (tile->InError()) {
                handler.SetError(where, *tile, 0);
                return handler.AppendError(where, 0, "Error in pNewScreen->FindScreenParameters()");
            }
            entry->A = tile->getA();
            entry->B = tile->getB();
            entry->M = tile->getM();
            entry->N = tile->getN();
            handler.ShowInfo(1,
                             "Original Screen MORVILEX from Angle and Ruling=%.1f, Accuracy=%d, Seamless=%d, "
                             "MaxScreensize=%d, MaxDots=%d\n",
                             cell->GetRuling_4000PPI(), cell->GetAccuracy(), cell->GetSeamlessPixels(),
                             cell->GetMaxScreenSize(), cell->GetMaxNrDots());
        }
        if (DynamicTile(handler, entry, tile, spot, cell->GetCenterScheme(), cell->GetFillMethod(), maxLevel,
                        &cell->GetShapeOptions(), &cell->GetCalcOptions()) != 0)
            return handler.AppendError(where, 0, "Error in GetOriginalScreen_CreateDynamic_FromABMN()");
    }
    if (cell->GetMorvilexType() == CMorvilex::kDynamic) {
        entry->nominalAngle = cell->GetAngle_deg();
        entry->nominalRuling = cell->GetRuling_4000PPI();
    } else {
        entry->nominalAngle = Ssb::AngleAfterTileRotation(tile->getAngle(), entry->reverse, entry->swap, 360);
        entry->nominalRuling = entry->realRuling;
    }
    handler.ShowInfo(1,
                     "Original screen MORVILEX: Nom. Angle=%.1fo, Ruling=%.1fLPI (at 4000PPI), flags rev=%d, "
                     "shift=%d, swap=%d\n",
                     entry->nominalAngle, entry->nominalRuling, entry->reverse, entry->shift, entry->swap);
    return 0;
}

} // namespace Kovaterm
