// CTavernel_Priv: the highlight effect. Below a transition point no printed dot (or, on the
// shadow side, no hole) is smaller than a minimum printable dot: instead of shrinking, fewer
// dots of transition size print, chosen cluster by cluster in the tile's dot growth order.
// Side 0 works on the highlights (dots), side 1 on the shadows (holes).
#pragma once

#include <Dottavel/Effect.h>

#include <vector>

class Vindral;

// The magnitude of a record value (INT_MIN counts as INT_MAX) and rounding half away from zero
// into the int range, for values that come from outside.
inline int tavernelMagnitude(int v)
{
    return v < 0 ? (v == -2147483647 - 1 ? 2147483647 : -v) : v;
}
inline int tavernelRound(double x)
{
    if (!(x == x))
        return 0;
    const double t = x >= 0 ? x + 0.5 : x - 0.5;
    if (t >= 2147483647.0)
        return 2147483647;
    if (t <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(t);
}

class DOTTAVEL_EXPORT CTavernel_Priv : public CEffect {
public:
    enum TransitionType { kQuillon = 0, kVerasoft = 1, kTraditional = 2, kSmooth = 3 };

    // The values derived per side when the original screen is set.
    struct Side {
        int type = kTraditional;
        int pixels = 0;        // transition pixels (ruling dependent)
        int value = 0;         // threshold level of the transition point
        int supportCode = 0;
        int supportValue = 0;
        double radius = 0;     // transition radius in pixels
        double supportRadius = 0;
        int endPixels = 0, endValue = 0;
        int printPixels = 0, printValue = 0;
        int mlCount = 0, mlNeighbourhood = 8, mlPixels = 0, mlValue = 0;
        double mlRadius = 0, mlDistance = -1.0, offsetSum = 0;
        double offset = 0, repositioning = 0, baseRadius = 0, reposRadius = 0;
        int danceRange = 0;
        bool symmetric = false;
        int symmetricValue = 0;
    };

    // One neighbour of a cluster in the cluster database.
    struct Neighbour {
        int cluster = -1; // slot of the neighbour, -1 none
        int di = 0, dj = 0;
        double weight = 0;
        bool diagonal = false;
        bool microlight = false;
    };

    // One lattice position of the cluster database.
    struct Cluster {
        int rank = -1;
        int slot = 0;
        int i = 0, j = 0; // the dot's lattice coordinates inside the tile
        int box[4] = {0, 0, -1, -1}; // smallest and largest v offset, smallest and largest h offset
        int finished = 0, reserved = 0, assigned = 0;
        int supporting = 0, supported = 0, neighbours = 0;
        int printDotLevel = 0, printDotStuffe = 0;
        int endValue = 0, endValueF = 0;
        int printValue = 0, printValueF = 0, printValueF2 = 0;
        int centreV = 0, centreH = 0; // rounded centre
        double f = 0;
        double cv = 0, ch = 0;   // centre
        double mv = 0, mh = 0;   // moved centre
        double sv = 0, sh = 0;   // shift
        double shiftLength = 0;
        double ov = 0, oh = 0;   // dot offset of the flip fill
        double supportingWeight = 0, supportedWeight = 0;
        Neighbour nb[8];
    };

    explicit CTavernel_Priv(const CQN_ErrorHandler* parent = nullptr);
    ~CTavernel_Priv() override;

    // The effect contract.
    int GetEffectInfo(const char* indent, int flags, double resolution, std::string& text) override;
    int changeEffectToViewVersion(int mode) override;
    bool HasValidParams() override;
    int LoadSpecificEffectParams(scrinfo_handle* handle, const char* dot) override;
    int WriteSpecificEffectParams(rdb_db* handle, int parent) override;
    int LoadSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int WriteSpecificEffectParams_FromSample(rdb_db* handle, const char* topic, double ruling) override;
    int CalcRequiredTileChanges(Vindral* screen, int rotation, int mirror, double ruling, int& multiplier,
                                int& levels) override;
    bool IsDirectEffect() override;
    void BindParameters() override;
    void SetDefaults() override;
    void Reset() override;
    int setOriginalScreenForEffect() override;
    int ApplySpecificEffect() override;

    static quillon_properties_t Defaults();

    // Queries the effect group forwards.
    int GetTavernelResults(int* highlight, int* shadow);
    // Smooth highlights: the printable dot of reposition_nb (never negative); other types: mindot
    // made dependent on the ruling at 4000 ppi. 0 without valid parameters.
    int getSmallestPrintableDot(double ruling);
    // The side's transition pixels (mindot or minhole made dependent on the ruling's equivalent at
    // 4000 ppi), the diameter of a round dot that size in micrometres and its coverage of the cell;
    // -1 (outputs 0, or only the pixels set) for a resolution or ruling not above 1 or no pixels.
    int getHLTransitionPoint(double ruling, double resolution, int& pixels, double& diameter, double& coverage);
    int getSHTransitionPoint(double ruling, double resolution, int& pixels, double& diameter, double& coverage);
    // From scafpixels_h mod 100 (truncated): 0 none, 1 support dots when positive, 2 double-ruling
    // support dots when negative; size gets its magnitude in pixels.
    int getSupportDot(int& size);
    bool hasHighlightEffect();
    bool hasShadowEffect();
    // Copy the original dot and only the highlight (respectively shadow) fields of block into the
    // bound record and rebind; null does nothing. Both return 0.
    int setHighlightParameters(const quillon_properties_t* block);
    int setShadowParameters(const quillon_properties_t* block);

    // Derived values.
    int InitMemberVars();
    int InitSpecificVars(int s);
    int CalcRepositioningValues(int s);
    static int RulingDependentPixels(double ruling, int mode, int pixels);
    const Side& side(int s) const { return m_side[s]; }
    int printableDot() const { return m_printablePixels; }
    int printableValue() const { return m_printableValue; }

    // The fills of one side.
    int CreateQuillonOriginal_noflips(int s);
    int CreateQuillonFMClassic_noflips(int s);
    int CreateQuillonFMClassic_smooth_noflips(int s);
    int CreateQuillonFMClassic_flips(int s);

    // The cluster database and the minimum-dot reservation.
    int SetupClusterDatabase(int s);
    int AssignClusterPixels(int s);
    int FillRepositionned(int s, int* limit);
    int CalcRepositionCluster(int s, Cluster& c);
    int refill_cluster_ecc(int s, Cluster& c);
    int PlaceSmallDots(int pixels, int count, double step);
    bool NextReservedPixel(const Cluster& c, int& v, int& h);
    double SumReservedKeys(const Cluster& c, int v0, int h0, int v1, int h1);
    void FreeClusterDatabase();
    const std::vector<Cluster>& clusters() const { return m_clusters; }
    const std::vector<int>& clusterOrder() const { return m_order; }

    // Support pixels, the New Smooth decrease, microlight dots and stochastic centres.
    int Perforate_SupportDots(int s, int mode);
    int Perforate_DblRulingSupportDots(int s, int level);
    int SetSupportPixel(int v, int h, int s);
    int SetSupportPixelAtLevel(int v, int h, int s, int level);
    int DecreaseDotSizeForIncreasingTone(int d, int value, int unused, int top, int* histogram);
    int reposition_neighbours(int s, double R, Cluster& c);
    int inv_move_cell(int level, Cluster& c, double ov, double oh, int key, int mode);
    int SetMicroLightDot(Cluster& c, double bv, double bh, double dv, double dh, int key);
    int CreateAndFillStochHighlights(int s);

private:
    int sideTransitionPixels(int s) const;
    int rulingDependent(int mode, int pixels) const { return RulingDependentPixels(getRuling4000(), mode, pixels); }
    int summary(int flags, double resolution, std::string& text);
    void describe(int s) const;
    // Owner and winning window offset of a box pixel; false when the pixel is not the cluster's.
    bool owns(const Cluster& c, int dv, int dh, int& v, int& h) const;
    // Gives the tile flips from its thresholds when it has none.
    int flipsFromThresholds(const char* where);
    int supportPixels(int s, int mode, int level, const char* where);
    int traditionalLevels(int s, int k, int U, double factor, bool scale);
    int smoothLevels(int s, int k, int* histogram, int top);
    int writeDotSizes(int s, int c, const char* file);
    Cluster* clusterAt(int v, int h);
    // Finds and sorts the eight lattice neighbours of c, with its counts and weight sums.
    void findNeighbours(Cluster& c);
    // The thresholds of the whole box, to put a tile back after a failed fill.
    std::vector<int> saveThresholds() const;
    void restoreThresholds(const std::vector<int>& saved);
    // FreeClusterDatabase without the tile's sequence.
    void freeRecords();

    quillon_properties_t* m_props = nullptr;
    Side m_side[2];
    int m_results[2] = {0, 0};
    int m_printablePixels = 0, m_printableValue = 0;
    std::vector<Cluster> m_clusters;
    std::vector<int> m_order;
    // The winning window offset of every pixel, packed (row-major over the box).
    std::vector<int> m_ownV, m_ownH;
};
