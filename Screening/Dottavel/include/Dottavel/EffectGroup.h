// CEffectGroup: the five screen effects of one screen with the screen-parameter record they read.
// Built from a record, changed block by block (the highlight effect also side by side), checked for
// combinations that cannot be printed, asked for the transition points, support dots and smallest
// printable dot the screen manager shows, described in texts and applied to a Vindral tile together
// with the record's press curve. Every operation reports through the group's handler and returns 0
// or its error number.
#pragma once

#include <Dottavel/Effect.h>
#include <Dottavel/EffectParameters.h>
#include <Dottavel/ErrorHandler.h>

#include <memory>
#include <string>

class CFilter;
class CScreenGenDB;
class CTavernel_Priv;
class CWendrill_Priv;
class Vindral;
struct rdb_db;
struct screengendatakey;
struct screengendatarecord;

class DOTTAVEL_EXPORT CEffectGroup : public CQN_ErrorHandler {
public:
    explicit CEffectGroup(const CQN_ErrorHandler* parent = nullptr);
    CEffectGroup(const scrparams* record, const CQN_ErrorHandler* parent);
    ~CEffectGroup() override;
    CEffectGroup(const CEffectGroup&) = delete;
    CEffectGroup& operator=(const CEffectGroup& other);

    int Init(const scrparams* record, const CQN_ErrorHandler* parent);
    int CreateEffects(const scrparams* record);
    void DestroyEffects();
    // A null record switches every effect off; else the record is copied and the effects re-bound.
    int SetEffectsParameter(const scrparams* record);
    // Puts effect in place of the one at index (the group owns it), bound to the record.
    int ReplaceEffect(int index, std::unique_ptr<CEffect> effect);

    // Access. An index outside 0 to 4 is an error of the group (null, false or no action).
    const scrparams& getScreenEffectParams() const { return record; }
    const advanced_parameters_t& GetAdvancedParameter() const { return record.advanced; }
    const wendrill_properties_t& GetWendrillEffectParameter() const { return record.wendrill; }
    const quillon_properties_t& GetTavernelEffectParameter() const { return record.quillon; }
    const cellcenter_properties_t& GetCellCenterEffectParameter() const { return record.cellcenter; }
    const platecell_properties_t& GetPlateCellEffectParameter() const { return record.platecell; }
    const concentric_properties_t& GetConcentricEffectParameter() const { return record.concentric; }
    CEffect* getEffect(int index);
    const CEffect* getEffect(int index) const; // null outside 0 to 4, nothing recorded
    static int numEffects() { return kEffectCount; }
    bool HasValidParams(int index);
    bool hasEffect(int index);
    bool HasAnEffect();
    bool hasSurfaceEffect();
    void InvalidateEffect(int index);
    void InvalidateAllEffects();
    void InvalidateScreenAllEffects();

    // Changing one block; each returns the effect's HasValidParams afterwards. Null switches off.
    bool ChangeConcentricEffectParameter(const concentric_properties_t* block);
    bool ChangeTavernelEffectParameter(const quillon_properties_t* block);
    bool ChangeCellCenterEffectParameter(const cellcenter_properties_t* block);
    bool ChangeWendrillEffectParameter(const wendrill_properties_t* block);
    bool ChangePlateCellEffectParameter(const platecell_properties_t* block);
    // Copy only the highlight (respectively shadow) fields of block and the original dot into the
    // record; null changes nothing. Each returns whether that side of the highlight effect is on.
    bool ChangeTavernelEffectParameter_Highlights(const quillon_properties_t* block);
    bool ChangeTavernelEffectParameter_Shadows(const quillon_properties_t* block);
    // Null: the default advanced parameters. Every effect loses its screen.
    void ChangeAdvancedParameter(const advanced_parameters_t* block);

    int changeEffectsToViewVersion(int mode);

    // Results of applied effects: 0, or the error number (the effect not active: -1).
    int GetConcentricResults(double& ring, double& space, int& grade);
    // The groove's copy-complement flag and its pattern angle and ruling.
    int GetWendrillResults(int& copyComplement, double& angle, double& ruling);
    // The highlight and shadow results of the highlight effect.
    int GetTavernelResults(int& highlight, int& shadow);
    // first 1, second the PlateCell tile multiplier, third and fourth the replacement screen's
    // angle and ruling.
    int GetPlateCellEffectResult(int& first, int& second, double& third, double& fourth);
    // The tile multiplier on which the surface pattern repeats without a seam: the groove's when it
    // has valid parameters, else the PlateCell effect's (known once the required tile changes were
    // computed), else 1.
    int calculateRequiredTileMultiplierForSeamless();

    // The screen mode the screen manager shows: 0 none, 1 an AM screen with a surface or ring
    // effect (or a plain groove), 2 a groove in QOR form, 3 its plus form without AM transition.
    enum FennimaxScreenMode { kFennimaxNone = 0, kFennimaxAM = 1, kFennimaxQOR = 2, kFennimaxQORPlus = 3 };
    FennimaxScreenMode getFennimaxScreenMode();

    // The support dot of the screen: the groove's mindot mode in its QOR plus form (size the cell
    // count), else the highlight effect's support dot (size in pixels); size 0 with none.
    enum SupportDotTypes { kSupportDotNone = 0, kSupportDot = 1, kSupportDotDoubleRuling = 2 };
    SupportDotTypes getSupportDot(int& size);
    // The highlight effect's smallest printable dot in pixels at a ruling at 4000 ppi; 0 without it.
    int getSmallestPrintableDot(double ruling);
    // The highlight (shadow) transition point at a ruling and resolution: its pixels, the diameter
    // in micrometres of a round dot that size and its coverage of the screen cell. True when there
    // is one. In the groove's QOR plus form the highlight coverage is given in the AM part's level
    // scale, or, without AM transition, size and coverage are those of eight times the pixels.
    bool getHLTransitionPoint(double ruling, double resolution, int& pixels, double& size, double& coverage);
    bool getSHTransitionPoint(double ruling, double resolution, int& pixels, double& size, double& coverage);

    // Combination rules and texts.
    bool HasConstrains(int index, std::string& message);
    int GetScreenEffectsInfo(const char* indent, double resolution, int flags, std::string& text);
    int getEffectInfo(const char* indent, int index, int flags, double resolution, std::string& text);
    int getAdvancedParamsInfo(int unused, std::string& text) const;
    int MergeEffects(CEffectGroup& other);

    // Parameter sources. A failing load leaves every effect switched off.
    // Everything of one dot from an open screen-information handle; original gets its original dot.
    int LoadEffectParameters(scrinfo_handle* handle, const char* dot, std::string& original);
    // Opens folder (null or empty: "%XJ_DATA_SCREENS%"); a "con" dot loads nothing and is its own
    // original dot.
    int LoadEffectParametersFromPath(const char* folder, const char* dot, std::string& original);
    // The effects of a catalogue screen; filter is narrowed to what the key's target allows.
    int LoadEffectParametersFromDBRecord(CScreenGenDB* database, const screengendatakey& key,
                                         const screengendatarecord& dbRecord, CFilter& filter);
    // The "perfo_*" keys of a sample topic.
    int LoadEffectParameters_FromSample(rdb_db* handle, const char* topic, double ruling);
    // Resolves a screen code: a "QV" code from the catalogue, any other from its information file
    // in customisedFolder, merged with the effects of the screen it is based on (from the
    // catalogue or baseFolder). basedOnDot gets the classic dot the chain rests on; version and
    // info may be null.
    int LoadAndMergeEffectParameters(CScreenGenDB* database, const char* customisedFolder, const char* baseFolder,
                                     const char* code, std::string& baseCode, std::string& screenName,
                                     std::string& basedOnDot, CFilter& filter, int* version, std::string* info);
    // The topic "AdvancedParameters" and every effect's topic under parent.
    int WriteEffectParameters(rdb_db* handle, int parent);
    // The "perfo_*" keys into topic; nothing for a group without effects.
    int WriteEffectParameters_FromSample(rdb_db* handle, const char* topic, double ruling);

    // A record holding a real parameter that is not usable (not finite, or too large for the
    // integers its effect makes of it) is refused before any tile is changed: 0, or -1 recorded
    // under where with a text naming the effect's topic, the parameter and the value. Applying
    // and loading check it first; an effect's own validity test still switches it off for a
    // finite value it marks invalid.
    int RefuseUnusableValues(const char* where);

    // Applying the effects to a tile.
    int ChangeRequiredTileProperties(Vindral* tile, int rotation, int mirror, double ruling, int& multiplier,
                                     int& levels);
    int ChangeTileGeometry(Vindral* tile, int& multiplier, int& levels);
    int ApplyEffectsOnScreen(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier);
    int SetEffectParamsForSimulatedScreen(Vindral* tile, int rotation, int mirror, double ruling);

private:
    bool validIndex(const char* where, int index);
    bool validAt(int index) const { return effects[index] != nullptr && effects[index]->HasValidParams(); }
    bool curveNamed() const;
    bool qorPlusMode() const;
    bool amTransition() const;
    bool grooveTransition() const;
    CTavernel_Priv* highlightEffect() const;
    CWendrill_Priv* qorPlusGroove() const;
    // Copies an effect's error (cleared there) and appends the context line; the error number.
    int failFrom(const char* where, CEffect& effect, const char* message);
    void warningsFrom(const char* where, CQN_ErrorHandler& source, const char* message);
    int generalSequence(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier);
    int plusModeSequence(Vindral* tile, int rotation, int mirror, double ruling, int appliedMultiplier);
    int mergePass(Vindral* tile, CEffect& effect, int index, double highlightLimit);
    int applyPressCurve(Vindral* tile);
    int WriteAdvancedParameters(rdb_db* handle, int parent);
    int LoadAdvancedParameters_FromSample(rdb_db* handle, const char* topic);
    int WriteAdvancedParameters_FromSample(rdb_db* handle, const char* topic);

    CEffect* effects[kEffectCount] = {};
    scrparams record{};
};
