// ScrResMgr: the screen resource manager of one dot shape. It is bound to one screen resource
// file (dot code, optics, resolution), holds that file's screen table as screen entries grouped
// by angle, keeps a filtered view of the table under an output filter and writes filtered tables
// back as new screen resource files.
//
// Operations return 0 on success, else the error number recorded in the manager's handler
// ("KOVATERM"); nothing is thrown across this interface. Lookups return null when nothing fits.
#pragma once

#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/Filter.h>
#include <Kovaterm/Kovaterm_export.h>
#include <Kovaterm/Morvilex.h>

#include <cstdint>
#include <string>
#include <vector>

class CEffectGroup;
class CMorvilex;
class CScrParameters;
class Vindral;
struct ShapeOptions;
struct StepBalOptions;
struct csbheader;
struct fdbtyp;
struct screengendatakey;
struct screengendatarecord;

// One screen of the table. A new entry has every field 0 or empty.
struct KOVATERM_EXPORT screntry {
    double nominalRuling; // lines per inch at 4000 ppi
    double realRuling;    // the tile's computed ruling at 4000 ppi
    double nominalAngle;  // degrees
    double realAngle;     // the tile's angle after its reverse and swap flags
    char tileFileName[80];   // CSB tile; a dynamic entry has "Dyn" appended
    char parameterText[80];  // remaining fields of the resource row, joined with ","
    int M, N, A, B;
    int dynamic; // > 0: the tile is computed, not read from a file
    int spotFunction, centreScheme, fillMethod, extra;
    int klmTile; // 1 when A, B, M, N were derived from K, L, M
    int reverse, shift, swap;
    int levels; // threshold levels of the tile; -1 until the tile is read or built
    // Results of the effect pattern calculation; complement is also the "compl" name flag.
    double patternValue1, patternValue2;
    int complement, patternInt2, patternInt3;
    double patternValue3, patternValue4;
    int patternInt4, patternInt5;
    std::uint32_t headerChecksum, dataChecksum;
    char screenDBCode[80];
    bool flagged; // applying the effects gave a warning
};

// Clears every field of an entry.
KOVATERM_EXPORT void ResetScrEntry(screntry& entry);

class ScrResMgr_Priv;

class KOVATERM_EXPORT ScrResMgr {
public:
    static constexpr int kStateEmpty = 0;
    static constexpr int kStateFileChosen = 100;
    static constexpr int kStateLoaded = 200;
    static constexpr int kStateFiltered = 400;
    static constexpr int kStatePatterns = 500;

    explicit ScrResMgr(CQN_ErrorHandler* parent);
    ~ScrResMgr();
    ScrResMgr(const ScrResMgr&) = delete;
    ScrResMgr& operator=(const ScrResMgr&) = delete;

    CQN_ErrorHandler& ErrorHandler() { return m_errorHandler; }
    const CQN_ErrorHandler& ErrorHandler() const { return m_errorHandler; }

    // ---- State --------------------------------------------------------------------------------
    void UnloadAllScreenSpecs();
    int GetState() const;
    bool IsResFileLoaded() const;
    bool IsResFileFiltered() const;
    bool IsCustomScreenCalculated() const;
    int GetTaskInterruptedByUserStatus() const { return m_taskInterrupted; }
    void SetTaskInterruptedByUserStatus(int status) { m_taskInterrupted = status; }
    void SetWriteFlaggedScreens(bool on);
    bool GetWriteFlaggedScreens() const;

    // ---- Paths and names ----------------------------------------------------------------------
    // Normalised folders ("/" separators, one "/" at the end); shared: the screens folder.
    std::string GetDatabasePath(int shared = 0) const;
    std::string GetScreenPath(int shared = 0) const;
    // 1 when both folders normalise to the same text (case-blind) or name the same folder.
    static int isDataBasePathEqual(const char* first, const char* second);
    // In custom-screen view mode the view dot ("c", "Circular"), else the original dot.
    const char* GetOriginalDot() const;
    const char* GetOriginalDotName() const;
    const char* GetModifiedDot() const;
    const char* GetModifiedDotName() const;
    const char* GetTemplateData() const;
    // Non-zero: the view dot becomes "c" / "Circular"; zero: a copy of the original dot.
    void SetCustomscreenViewMode(int mode);
    int GetCustomscreenViewMode() const;
    const char* GetOptics() const;
    int GetResolution() const;
    int GetAngleModulo() const;
    const char* GetResFilePath() const;
    // "scr<res><dot>.re2" for optics "100", else "scr<res><dot>_<optics>.re2"; with the folder
    // (the database path when none is given) in front; empty below state 200.
    std::string GetResFileName(const char* dot = nullptr, const char* folder = nullptr) const;
    static std::string MakeResFileName(int resolution, const char* dot, const char* optics);

    // ---- Table --------------------------------------------------------------------------------
    int GetNumAngles() const;
    double GetAngle(int slot) const;      // -1 outside the table
    int GetSourceAngle(int slot) const;   // -1: own rows
    int GetNumScrEntries(int slot) const; // own entries of the slot
    const screntry* GetScrEntry(int slot, int index, bool* fromSource) const;
    const screntry* GetScrEntry(double angle, double ruling, int* slot, int* index, bool* fromSource) const;
    screntry* GetScrEntry(double angle, double ruling, int* slot, int* index, bool* fromSource);
    const screntry* GetFirstInvalidScrEntry() const;

    // ---- Filter -------------------------------------------------------------------------------
    int ApplyScreenFilter(const CFilter* filter);
    const CFilter& GetOutputFilter() const;
    int GetNumFilteredAngles() const;
    double GetFilteredAngle(int filtered, double* sourceAngle) const;
    int GetNumFilteredRulings(int filtered) const;
    const screntry* GetFilteredScrEntry(int filtered, int ruling, bool* fromSource) const;
    screntry* GetFilteredScrEntry(int filtered, int ruling, bool* fromSource);
    const screntry* GetFilteredScrEntry(double angle, double ruling, int* filtered, int* rulingIndex) const;
    screntry* GetFilteredScrEntry(double angle, double ruling, int* filtered, int* rulingIndex);
    bool GetFilteredIndex(int slot, int index, int* filtered, int* rulingIndex) const;

    // ---- Effects and dynamic cell ------------------------------------------------------------
    // The property getters address the blocks of the effect group's parameter record; the
    // setters change them through the group (null switches the effect off) and return whether
    // the effect then holds valid parameters.
    CEffectGroup& getEffectGroup();
    const CEffectGroup& getEffectGroup() const;
    int SetEffectGroup(const CEffectGroup* group); // null: every effect invalidated
    int SetEffectGroup(const CEffectGroup& group);
    const cellcenter_properties_t* GetCellCenterProperties() const;
    bool SetCellCenterProperties(const cellcenter_properties_t* properties);
    bool HasValidCellCenterParams() const;
    void InvalidateCellCenter();
    const platecell_properties_t* GetPlateCellProperties() const;
    bool SetPlateCellProperties(const platecell_properties_t* properties);
    bool HasValidPlateCellParams() const;
    void InvalidatePlateCell();
    const concentric_properties_t* GetConcentricProperties() const;
    bool SetConcentricProperties(const concentric_properties_t* properties);
    bool HasValidConcentricParams() const;
    void InvalidateConcentric();
    const wendrill_properties_t* GetWendrillProperties() const;
    bool SetWendrillProperties(const wendrill_properties_t* properties);
    const quillon_properties_t* GetQuillonProperties() const;
    bool SetQuillonProperties(const quillon_properties_t* properties);
    const advanced_parameters_t* GetAdvancedProperties() const;
    void SetAdvancedProperties(const advanced_parameters_t* properties); // null: the defaults
    CMorvilex* GetMorvilexProperties();
    const CMorvilex* GetMorvilexProperties() const;
    int SetMorvilexProperties(const CMorvilex* cell); // a copy; null invalidates the manager's cell
    bool IsMorvilex() const;
    void InvalidateMorvilex();
    // The entry of the last customised screen made, and the tile kept for previews.
    const screntry& GetCustomScreenEntry() const;
    void FreeCachedModifiedScreen();

    void InvalidateWendrill();
    bool HasValidWendrillParams();
    // Also false when the output filter's built-in rule rejects the entry's angle or ruling.
    bool HasValidWendrillParams(const screntry* entry);
    void InvalidateQuillon();
    bool HasValidQuillonParams();

    // ---- Pattern parameters -------------------------------------------------------------------
    // The effects' pattern results per filtered entry (entries of "idem" angles once, through
    // their source); needs a filtered table and moves it to state 500.
    int CalculateAllPatternParams(double resolution);
    // The same for the entry nearest to angle and ruling.
    int CalculatePatternParams(double angle, double ruling, double resolution);
    // One entry; an effect that fails or warns flags the entry with warning 1101. Always 0.
    int GetPatternParams(screntry* entry, double resolution);

    // ---- Description texts --------------------------------------------------------------------
    // Flags: low four bits the detail level of the basic line (1, 2, 3; else 3); 0x20 no basic
    // line; 0x40 the tile line; 0x100 the long form; 0x400 no effect description; 0x800 the screen
    // generation parameters instead. Result: the number of pieces (lines joined by "\n") or an
    // error number.
    int getScreenInfo(int filtered, int ruling, double resolution, const std::string& unit, int flags,
                      std::string& text);
    int getScreenInfo(const screntry* entry, double resolution, const std::string& unit, int flags,
                      std::string& text);
    int getBasicScreenInfo(const screntry* entry, double resolution, const std::string& unit, int flags,
                           std::string& text) const;
    // unit "lpcm" (any case) shows lines per centimetre, else per inch; ruling at 4000 ppi.
    static int getBasicScreenInfo(const std::string& dotCode, const std::string& dotName, double angle, double ruling,
                                  double resolution, const std::string& unit, int flags, std::string& text);

    // ---- Progress -----------------------------------------------------------------------------
    using ProgressCallback = void (*)(int percent, const char* text);
    void SetProgressCallback(ProgressCallback callback);
    // mode <= 0: count is the total (one for the process); mode > 0: count is what is left.
    int ShowProgress(int mode, int count, const std::string* label);
    // The text of the last ShowProgress call and its percent.
    static std::string LastProgressText(int* percent);

    // ---- Screen resource files ----------------------------------------------------------------
    // Files above 4 MiB are refused, and so are rows whose integer fields do not fit 32 bits
    // (naming the row).
    int FillScrEntry(screntry& entry, const char* row, double angle);
    int Load_ClassicScreenSpecs_FromDatabase(const char* dot, int resolution, const char* optics,
                                             const char* databaseFolder = nullptr,
                                             const char* screenFolder = nullptr, int tolerant = 0);
    int Load_ClassicScreenSpecs_FromDatabase_singlescreen(screntry& entry, const char* dot, int resolution,
                                                          const char* optics, double angle, double ruling,
                                                          const char* databaseFolder = nullptr,
                                                          const char* screenFolder = nullptr);
    int Write_Resfile(const char* outputDot, const char* tileExtension, const char* outputDatabaseFolder = nullptr,
                      const char* outputScreenFolder = nullptr);
    int Delete_ResFile();
    int Delete_AllScreensFromDot(const char* dot, bool verbose, const char* databaseFolder = nullptr,
                                 const char* screenFolder = nullptr);

    // Customised screen file name: the tile name without folder and extension, then "compl_"
    // when the complement flag is set, else "_", the dot code, "." and the extension ("csb" when
    // empty).
    static std::string CustomizedScreenFileName(const char* dot, const screntry& entry, const char* extension);

    // ---- Original and customised screens (the caller owns the tile) ---------------------------
    int GetOriginalScreen(screntry* entry, Vindral* tile, const CMorvilex* cell, CEffectGroup* originalEffects);
    int GetOriginalScreen_UseCustomScreen(screntry* entry, Vindral* tile);
    int GetOriginalScreen_CreateOriginalDotFromScreenEntry(screntry* entry, Vindral* tile);
    int GetOriginalScreen_FromScreenDB(const screntry* entry, Vindral* tile, CEffectGroup* originalEffects);
    int GetOriginalScreen_CreateOriginalDotFromMorvilex_Static(screntry* entry, Vindral* tile, const CMorvilex* cell);
    int GetOriginalScreen_CreateOriginalDotFromMorvilex_Dynamic(screntry* entry, Vindral* tile, const CMorvilex* cell);
    int GetOriginalScreen_CreateDynamic_Velkor(screntry* entry, Vindral* tile, const CMorvilex* cell, int maxlevel);
    int GetOriginalScreen_FromStaticTile(screntry* entry, Vindral* tile, const char* folder, const char* file);
    int GetOriginalScreen_CreateDynamic_FromABMN(screntry* entry, Vindral* tile, int spotFunction, int centreScheme,
                                                 int fillMethod, int maxlevel, const ShapeOptions* shape,
                                                 const StepBalOptions* steps);
    // rotation or mirror below 0: no transform.
    int GenerateCustomScreen(Vindral* tile, screntry* entry, double resolution, int rotation, int mirror);
    // The customised screen as an in-memory CSB tile; *data is malloc'ed and freed by the caller.
    int LoadCSBScreenTile(screntry* entry, double resolution, int maxlevel, csbheader* header, unsigned char** data);

    // ---- Customised screen files and dot-shape listing ----------------------------------------
    int WriteCustomizedScreen(const std::string& dot, screntry* entry, double resolution, const std::string& extension,
                              const std::string* folder, const unsigned char* data);
    // filteredAngle >= 0: only that filtered angle.
    int WriteAllCustomizedScreens(const std::string& dot, const std::string& extension, double resolution,
                                  int filteredAngle, const std::string* folder, const unsigned char* data);
    int ExportAllCustomizedScreens(fdbtyp* index, const std::string& dot, double resolution, const std::string* folder);
    int getDotShapesAndParamsFromPath(const std::string& folder, const std::string& filter,
                                      std::vector<CScrParameters>& list);
    // *list is allocated with new[] and belongs to the caller.
    int getInstalledDotShapes(const std::string& folder, int* count, _scrinfo_list** list);

    // ---- Screen data for previews (buffers malloc'ed, freed by the caller) --------------------
    int FillDataPerforatedScreen(const screntry* entry, Vindral* tile, int& rows, int& columns, int fullTile,
                                 int& levels, int* multi, int* count, int** data);
    // The data of the customised tile of a filtered entry; reuse takes the tile kept by the last
    // call without reuse (and, with a dynamic cell, that call's entry).
    int GetCsbData(int filteredAngle, int filteredRuling, double resolution, int& rows, int& columns, int fullTile,
                   int& levels, int* multi, int* count, int** data, bool reuse);
    // A 16-bit bitmap (maximum level minus threshold) of the cell's screen; the cell's maximum
    // level becomes 65535. No bitmap (multi 1) for a multi-threshold tile.
    int GetMorvilexScreenBitmap(CMorvilex* cell, double resolution, int& rows, int& columns, int* multi, int* count,
                                unsigned short** data);

    // ---- Screen information files and screen sets ---------------------------------------------
    int Write_DatFile(const char* name, const char* dot, const char* originalDot, int resolution, const char* optics,
                      const char* outputFolder = nullptr, const char* templateDat = nullptr);
    int Load_AllScreenSpecs_Template(const char* templateDot, const char* originalDot, const char* databaseFolder,
                                     const char* screenFolder, double lowestRuling, double highestRuling);
    int Load_AllScreenSpecs_FromDatabase(const char* dot, int resolution, const char* optics,
                                         const char* originalDatabaseFolder = nullptr,
                                         const char* databaseFolder = nullptr, const char* screenFolder = nullptr);

    // ---- Complete screens ---------------------------------------------------------------------
    // Runs of Write_CompleteScreen for one dot into one folder take turns, also across
    // processes; the staging folders a killed run left are cleared by the next run when their
    // process no longer runs on this host, or after 24 hours (as are the temporary files of
    // killed saves: another machine sharing the folder may still be writing).
    // Write_CompleteScreen_FromScreenDB needs the catalogue loaded by its caller.
    int Write_CompleteScreen(const char* name, const char* dot, const char* originalDot, int resolution,
                             const char* optics, const char* tileExtension, const unsigned char* data, bool& failed,
                             bool& warned, const char* originalInfoFolder = nullptr,
                             const char* unusedFolder = nullptr, const char* outputDatabaseFolder = nullptr,
                             const char* outputScreenFolder = nullptr, ProgressCallback progress = nullptr);
    int Write_CompleteScreen_FromScreenDB(const char* templateDat, const screengendatakey& key,
                                          const screengendatarecord& record, const char* outputFolder,
                                          ProgressCallback progress);
    // Always 0; the outcome is in the flags and the error record.
    int Export_CompleteScreen(const char* name, const char* dot, const char* originalDot, bool& failed, bool& warned,
                              const char* originalInfoFolder = nullptr, const char* unusedFolder1 = nullptr,
                              const char* unusedFolder2 = nullptr, const char* outputFolder = nullptr);

private:
    CQN_ErrorHandler m_errorHandler;
    int m_taskInterrupted = 0;
    ScrResMgr_Priv* m_priv;
};
