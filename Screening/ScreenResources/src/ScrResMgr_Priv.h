// The private part of the screen resource manager: the screen table, its filtered view and the
// file binding.
#pragma once

#include <Kovaterm/ScrResMgr.h>

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>
#include <Dottavel/Vindral.h>
#include <Kovaterm/Morvilex.h>

#include <memory>
#include <string>
#include <vector>

class ScrResMgr_Priv {
public:
    static constexpr int kMaxAngles = 30;

    // Customised screen files written by this manager, with the data checksum of each.
    std::vector<std::string> writtenFiles;
    std::vector<int> writtenChecksums;
    CEffectGroup effectGroup;
    bool writeFlaggedScreens = true;
    int state = ScrResMgr::kStateEmpty;
    std::unique_ptr<Vindral> cachedTile; // the customised tile kept for previews
    screntry customScreenEntry;          // the entry of the last customised screen made
    CMorvilex morvilex;

    // Screen table: one slot per angle.
    std::vector<double> angles;
    std::vector<std::vector<screntry>> entries;
    int sourceAngle[kMaxAngles];
    int angleModulo = 0;

    // Filtered view.
    CFilter outputFilter;
    std::vector<int> filteredAngles;                // filtered angle -> slot
    std::vector<std::vector<int>> filteredRulings;  // per filtered angle, entry indexes
    int filteredScreenCount = 0;

    int viewMode = 0;
    std::string optics;
    std::string viewDot, viewDotName;
    std::string originalDot, originalDotName;
    std::string modifiedDot, modifiedDotName, templateData;
    int resolution = 0;
    ScrResMgr::ProgressCallback progress = nullptr;
    std::string databasePath, screenPath;
    std::string resFileName, resFilePath;

    ScrResMgr_Priv();

    int AngleCount() const { return static_cast<int>(angles.size()); }
    void FreeTable();
    void FreeFiltered();
    // The state setter of the loaders: 0 unloads, 100 frees the table, 200 resets the effects.
    void SetState(int newState);
    // Modified dot and template data emptied, effects invalidated, filter off, cached tile freed.
    void ResetEffects();

    // Chooses the resource file for dot, resolution and optics; 0 or the error number.
    int SetAndVerifyResfile(CQN_ErrorHandler& handler, const char* dot, int resolution, const char* optics,
                            const char* databaseFolder, const char* screenFolder);
    int MakeFilteredIndexList(CQN_ErrorHandler& handler);
    // Reads the header of a static entry's tile into the entry; found false when the entry is
    // dynamic or its tile does not exist.
    int LoadCSBFileParameters(CQN_ErrorHandler& handler, screntry& entry, bool& found) const;
};
