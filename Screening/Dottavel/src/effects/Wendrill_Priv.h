// CWendrill_Priv: the groove effect. The tile is perforated with a second, much finer screen on
// the same tile square: a dot-shaped screen of its own or a microcell pattern file in the shadows,
// microcells from a small pattern tile in the solid. From |perfoexc| 95 on the whole tile is
// rebuilt as a 45° multi-threshold tile instead (the stochastic-midtone QOR and QUELM modes).
#pragma once

#include <Dottavel/Effect.h>
#include <Dottavel/Ssb.h>

#include <string>

// The scheme kind and parameter of a pattern scheme code; 0, or -1 for an invalid code (a
// negative code leaves kind and parameter as they were).
DOTTAVEL_EXPORT int DecodePatternScheme(int code, int& kind, int& parameter);
// The microcell pattern file for a value (above 35 it chooses) or an index; empty for none.
DOTTAVEL_EXPORT std::string GetMicrocellPatternName(int index, double value);
// Turns the thresholds of a tile a quarter turn inside its square; 0 or -1.
DOTTAVEL_EXPORT int RotatePattern90(Ssb& tile);
// Whether the cell at (dx, dy) of a dot belongs to its minimum dot of n cells turned by q.
DOTTAVEL_EXPORT bool IsMindotCell(double key, int dx, int dy, int n, int q);

class DOTTAVEL_EXPORT CWendrill_Priv : public CEffect {
public:
    // One dot of the original screen while the QOR tile is shaped.
    struct QorDot {
        int order = 0;
        double cv = 0, ch = 0; // centre
        double gv = 0, gh = 0; // growth centre
        double hv = 0, hh = 0; // hole centre
        int threshold = 0;
        int dot = 0;
        int assigned = 0;
        int marked = 0;
        int minv = 0, maxv = 0, minh = 0, maxh = 0;
    };

    explicit CWendrill_Priv(const CQN_ErrorHandler* parent = nullptr);
    ~CWendrill_Priv() override;

    int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) override;
    double GetResultValue() override { return result_value; }
    int changeEffectToViewVersion(int mode) override;
    bool HasValidParams() override;
    int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) override;
    int WriteSpecificEffectParams(rdb_db* handle, int parent) override;
    int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double resolution) override;
    int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int CalcRequiredTileChanges(Vindral* screen, int rotation, int mirror, double ruling, int& multiplier,
                                int& levels) override;
    bool IsDirectEffect() override;
    void BindParameters() override;
    void SetDefaults() override;
    void Reset() override;
    int setOriginalScreenForEffect() override;
    int ApplySpecificEffect() override;

    // The default record, the pattern scheme decoded; the decoding result.
    int SetDefaultValues();

    int GetWendrillResults(int& copyComplement, double& angle, double& ruling);
    bool HasConstrains();
    bool IsQORMode();
    bool IsQORPlusMode();
    bool HasAMTransition();
    bool GetAMTransitionParams(int& a, int& b, int& c, double& d);
    int GetAMMindotMode(int& n);
    int calculateRequiredTileMultiplierForSeamless();

    // The groove searches.
    int GetWendrillParams_approx_AngleRuling();
    int GetWendrillParams_calc_exact_AngleRuling(double angle, double ruling, int& copyComplement,
                                                 int& repeat, int& M, int& N, double& angleResult,
                                                 double& rulingResult);
    int GetWendrillParams_exact_AngleRuling(int& repeat);
    int GetWendrillParams_SolidLines(int& multiplier);

    // The shadow and solid workers.
    int ApplyNoneUniformMicrocells_InShadows();
    int ApplyUniformMicrocells_InShadows();
    int ApplyUniformMicrocells_InSolid(int index, int u, int flag, double noise, int m, int n);

    // The stochastic-midtone modes.
    int VerifyQORQUELMEffect_WithAMTransition();
    int ApplyQORQUELMEffect();
    int ApplyQORQUELMEffect_ViewVersion();
    int ApplyQORQUELMEffect_BasicTile(bool viewVersion, int& x0, int& y0);
    int PrepareQORDots(Ssb::pixel** old, int A, int B, int M, int N, bool lowestCentre, int x0, int y0,
                       int& count, QorDot* records);
    int ApplyQORQUELMEffect_WithAMTransition(bool viewVersion, int count, QorDot* records);
    int ApplyQORQUELMEffect_NoAMTransition(int count, QorDot* records);
    int ApplyAMMindotDots(int level, int count, QorDot* records);

    // Results and decoded values.
    int resultM() const { return m_M; }
    int resultN() const { return m_N; }
    int copyComplement() const { return m_copyComplement; }
    double resultAngle() const { return m_angle; }
    double resultRuling() const { return m_ruling; }
    int schemeKind() const { return m_kind; }
    int schemeParameter() const { return m_parameter; }
    bool isViewVersion() const { return m_viewVersion; }
    wendrill_properties_t* record() const { return m_props; }

private:
    int highlightMindot() const;
    // Copies the error of a tile under where, appends the step text and the screen context line.
    int failStep(const char* where, CQN_ErrorHandler& source, const char* step);
    void warnStep(const char* where, CQN_ErrorHandler& source, const char* step, bool withResolution);
    void freeOldMatrix();

    wendrill_properties_t* m_props = nullptr;
    int m_M = 0, m_N = 0;
    int m_copyComplement = 0;
    double m_angle = 0;
    double m_ruling = 0;
    int m_kind = 0, m_parameter = 0;
    bool m_viewVersion = false;
    // The original cell matrix while the QOR tile is built from it.
    Ssb::pixel** m_old = nullptr;
    int m_oldA = 0, m_oldB = 0;
};
