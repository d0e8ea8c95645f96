// The private part of the screen resource manager: the screen table, its filtered view and the
// file binding.
#pragma once

#include <Kovaterm/ScrResMgr.h>

#include <Dottavel/EffectGroup.h>
#include <Dottavel/Filter.h>

#include <string>
#include <vector>

class ScrResMgr_Priv {
public:
    static constexpr int kMaxAngles = 30;

    CEffectGroup m_EffectGroup;
    bool writeFlaggedScreens = true;
    int state = ScrResMgr::kStateEmpty;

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

    std::string optics;
    std::string originalDot, originalDotName;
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
    void ResetEffects();

    // Chooses the resource file for dot, resolution and optics; 0 or the error number.
    int SetAndVerifyResfile(CQN_ErrorHandler& handler, const char* dot, int resolution, const char* optics,
                            const char* databaseFolder, const char* screenFolder);
    int MakeFilteredIndexList(CQN_ErrorHandler& handler);
    // Reads the header of a static entry's tile into the entry; found false when the entry is
    // dynamic or its tile does not exist.
    int LoadCSBFileParameters(CQN_ErrorHandler& handler, screntry& entry, bool& found) const;
};
