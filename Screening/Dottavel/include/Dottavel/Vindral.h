// Vindral: the threshold tile of stochastic and hybrid screens. A multi-threshold tile that also
// keeps one record per placed dot (a cluster), the regular lattice positions the dots were placed
// for, and, during one placement, a repel field beside its pixels.
//
// Placement first puts the dot centres (StochCenters, FMClasCenters, then the relaxations), the
// fills then give every pixel a threshold around them. Every operation records its failure in the
// tile's handler and returns the error number; no exception leaves the tile.
#pragma once

#include <Dottavel/MultithresholdSsb.h>
#include <Dottavel/RepelField.h>
#include <Dottavel/TileRepelField.h>

struct scrparams;
class CEffectGroup;

// One placed dot.
struct stoch_cluster {
    int v = 0;            // row of the centre
    int h = 0;            // column of the centre
    int minv = 0, maxv = 0; // search box rows
    int minh = 0, maxh = 0; // search box columns
    int assigned = 0;     // pixels assigned; the rank after ReposQuillon; for a lattice position the dot placed
    int cumv = 0, cumh = 0;
    int full = 0;         // 1 when the dot takes no more pixels
    int theoclus = 0;     // the lattice position the dot was placed for
    int unused1 = 0;
    int dvc = 0, dhc = 0; // total displacement since placement
    double repel = 0;     // field value at the centre, when stored
    int mindist = 0;      // squared periodic distance to the nearest other dot
    int minclus = 0;      // that dot
    int frozen = 0;       // 1 when the dot no longer takes part in pairwise relaxation
    int unused2 = 0;
};

class DOTTAVEL_EXPORT Vindral : public CMultithresholdSsb {
public:
    explicit Vindral(const CQN_ErrorHandler* parent = nullptr);
    explicit Vindral(int debugLevel);
    ~Vindral() override;

    // Placement of the dot centres.
    int StochCenters(int n);
    int Repos(int dist, int passes);
    int Repos_PoissonDisc(int repelsize, int passes);
    int FMClasCenters(double dist, int minval, int mode);
    void NearestCluster(int& a, int& b);
    void Clusterdist_Update(int k);
    int ReposQuillon(int dist, int passes);
    int ReposQuillon_asym(int dist, int passes);
    int SaveClus(const char* name);
    // Turns (M, N) by quarter turns into M >= 0, N > 0; turned is 1 for an odd number of turns.
    static int CheckMNParameters(int M, int N, int* outM, int* outN, int* turned);

    // The fills.
    int FillWithCell_Noise(Ssb* cell, double level, double noise);
    int FillWithCell_NoNoise(Ssb* cell, double level);
    int FillWithCell_KeepingThresholds(Ssb* cell);
    int FillWithCell_UsingOriginal(Ssb* cell, Ssb* tmpl, double level, int ignored, int shift);
    int FillWithQOR_Stoch(Ssb* ignored, int repelsize, int passes);
    int FillAmMin(int mindot, int elliptic, int maxval, int minval, int progressive);
    int CalcHeightEuclid(int elliptic, double maxlen);
    int LowestHeight(int cluster, int& row, int& col, int fatal);
    int ValidateLowestTriangle(int row, int col, int level);
    int ValidateLowestSquare(int row, int col, int level);
    double Invalidated(int row0, int col0, int row1, int col1);

    // Screen effects and the press curve of a screen-parameter record (a temporary group); the
    // outputs (may be null) get the tile multiplier and the level count.
    enum ScreeningIntent { kIntentGeneration = 0, kIntentViewing = 1 };
    int ApplyEffects(const scrparams* record, int rotation, int mirror, int* multiplier, int* levels, double ruling);
    int ApplyEffectsForViewing(const scrparams* record, int rotation, int mirror, double ruling, int* multiplier,
                               int* levels);
    // Loads a classic CSB tile from memory, applies the group and writes a new CSB tile; the data
    // block is malloc'ed, the caller frees it.
    int CustomizeClassicScreen(CEffectGroup& group, csbheader* header, unsigned char* data, double ruling,
                               csbheader* outHeader, unsigned char** outData);
    int CustomizeClassicScreen_IncludeRotation(CEffectGroup& group, csbheader* header, unsigned char* data,
                                               double ruling, int rotation, int mirror, csbheader* outHeader,
                                               unsigned char** outData);

    // The placed dots (nclus records) and the lattice positions; null when none.
    stoch_cluster* Clusters() { return clusters; }
    const stoch_cluster* Clusters() const { return clusters; }
    const stoch_cluster* TheoreticalClusters() const { return clusters_theo; }
    int AbsoluteMinimumDistance() const { return absmindist; }

    // Set when the tile was built from a K, L, M screen entry with dot shape 51; 0 otherwise.
    int getKLMFlag() const { return klm_flag; }
    void setKLMFlag(int value) { klm_flag = value; }

private:
    int impApplyEffects(int intent, CEffectGroup& group, int rotation, int mirror, double ruling, int& multiplier,
                        int& levels);
    void initStochastic();
    void resetBoxes();
    // The nearest other dot of dot i over the periodic copies (first smallest in index order).
    void nearestOf(int i);
    void absoluteMinimum();
    int periodicDistance(int i, int j) const;
    // Replaces the clusters by n records; false when short of memory.
    bool newClusters(int n);
    // The common start of the cell fills: status, SsbFillInit, dot centres and clusters.
    int startCellFill(const char* where, bool velkorCentres);
    int finishCellFill(int freeValue);
    // Stamps the cell around every dot: value gives the tile threshold of the cell threshold t.
    template <class Value>
    void stampCell(const Ssb& cell, Value value);
    double cellLevel(const Ssb& cell, double level) const;
    // Error -1 under where when a search distance or kernel radius reaches past the tile's
    // matrix side A + B (a wider square would only revisit wrapped pixels); else 0.
    int checkReach(const char* where, const char* what, int value);
    // Moves one dot within the square of +-dist to the free pixel of the smallest field value.
    bool moveDownhill(int k, int dist, const RepelFieldVnd& kernel, double weight);

    stoch_cluster* clusters = nullptr;
    stoch_cluster* clusters_theo = nullptr;
    TileRepelField* repel = nullptr;
    int nearest_valid = 0;
    int absmindist = 2147483647;
    int absminclus = -1;
    int nclus_theo = 0;
    ssb_point* cellcentres = nullptr;
    int klm_flag = 0;
};
