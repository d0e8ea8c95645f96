// CPlateCell_Priv: the PlateCell effect. At the top tone levels the pixels of the original screen
// that lie in the open parts of a perforation tile are changed, so that a solid prints as a fine
// cell structure. The perforation tile is a pattern tile file of the pattern folder (shift 0 or
// 1), or a conventional dot screen in the original's own tile near the pattern's angle and ruling
// (shift 2 or more).
#pragma once

#include <Dottavel/Effect.h>

#include <string>

class DOTTAVEL_EXPORT CPlateCell_Priv : public CEffect {
public:
    static constexpr const char* kDefaultPattern = "PlateCell_45_5_7_s.csb";

    explicit CPlateCell_Priv(const CQN_ErrorHandler* parent = nullptr);
    ~CPlateCell_Priv() override;

    int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) override;
    // A pattern name is set and names a file inside the pattern folder.
    bool HasValidParams() override;
    int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) override;
    int WriteSpecificEffectParams(rdb_db* handle, int parent) override;
    int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int CalcRequiredTileChanges(Vindral* screen, int rotation, int mirror, double ruling, int& multiplier,
                                int& levels) override;
    bool IsDirectEffect() override { return true; }
    void BindParameters() override;
    void SetDefaults() override;
    void Reset() override;
    int setOriginalScreenForEffect() override;
    int ApplySpecificEffect() override;

    // The results the group reads; never fails.
    int GetPlateCellResults(int& multiplier, int& copyComplement, double& angle, double& ruling) const;
    // The smallest tile multiplier on which the pattern repeats without a seam: the pattern's
    // repeat over the common part of the screen's side (pattern mode), 1 in replacement mode or
    // without parameters. Known once the required tile changes were computed.
    int calculateRequiredTileMultiplierForSeamless() const;

    int loadPatternInfo();
    int CalcTileMultipliers();
    int GetPlateCellParams_approx_AngleRuling(double angle, double ruling, double resolution);

    // A pattern name must be a plain file name: no separators, no "..".
    static bool IsPlainPatternName(const char* name);

    int patternA() const { return m_A; }
    int patternB() const { return m_B; }
    int patternM() const { return m_M; }
    int patternN() const { return m_N; }
    double patternAngle() const { return m_patternAngle; }
    double patternRuling() const { return m_patternRuling; }
    double patternPixelsPerCell() const { return m_pixelsPerCell; }
    double effectiveThreshold() const { return m_effectiveThreshold; }
    const std::string& loadedPatternPath() const { return m_loadedPath; }

private:
    void clearPatternInfo();
    double realRuling() const;

    platecell_properties_t* m_props = nullptr;
    int m_A = 0, m_B = 0, m_M = 0, m_N = 0;
    std::string m_loadedPath;
    int m_copyComplement = 0;
    double m_patternAngle = -1;
    double m_patternRuling = -1;
    double m_replacementAngle = -1;
    double m_replacementRuling = -1;
    double m_pixelsPerCell = 0;
    double m_effectiveThreshold = 0;
    int m_seamlessMultiplier = 1;
};
