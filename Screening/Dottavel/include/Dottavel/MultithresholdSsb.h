// CMultithresholdSsb: a threshold tile whose pixels may switch on and off several times over the
// tone range. Each pixel keeps an ascending list of flip levels [f0, f1, ...]: it switches on at
// f0, off at f1, on at f2 and so on; at level L it prints when an odd number of its flips are at
// most L. The flips are used while `multithreshold` is 1; without a flip array the tile behaves
// as its Ssb part.
//
// A list grows in steps of four entries: before an append to a list whose count is a multiple of
// four it is reallocated with count + 4 entries.
#pragma once

#include <Dottavel/Ssb.h>

struct flippix {
    int* flips = nullptr; // room for nflips rounded up to a multiple of four
    int nflips = 0;       // -3 outside the tile, 0 none, else the number of flips
};

class DOTTAVEL_EXPORT CMultithresholdSsb : public Ssb {
public:
    explicit CMultithresholdSsb(const CQN_ErrorHandler* parent = nullptr);
    explicit CMultithresholdSsb(int debugLevel);
    ~CMultithresholdSsb() override;

    // Overrides of the tile's virtual operations that carry the flips along.
    int BumpScreen(int level, double fraction) override;
    int Stuffe_linearize(int levels, double cutoff, int* pixelCounter, double endShape) override;
    void ApplyBezierCurve(double p1, double p2, double p3, double p4, double p5, double p6, int maxlevel) override;
    int ApplyCurve(CCorvaneCurve_i* curve) override;
    int Rotate(int turns, int centreV, int centreH, bool exactCentre) override;
    int SwapVer(int centreV, bool exactCentre) override;
    int SwapHor(int centreH, bool exactCentre) override;
    int Shift(int dv, int dh) override;
    int SetNewMaxlevel(int maxlevel, int random) override;
    int Duplicate(int factor, int levelFactor) override;
    using Ssb::Duplicate;

    // CSB tile files with flip lists (header kind 0x7301) and LP rasters of the flips; without
    // a flip array these are the single-threshold forms. The data block holds each pixel's flips
    // as samples of level + 1 in the pixel order, a 0 before a pixel whose first sample is not
    // below the last one written, and a final 0. The sample width follows the largest sample, so
    // a flip at maxlevel + 1 of a tile of maxlevel 254 makes the block 2-byte. Stored at another
    // maxlevel, a flip at or above the tile's maxlevel comes back at the maxlevel read, where the
    // pixel still prints.
    int CalcCsbDataLength(int storedMaxlevel, int* bytesPerSample, int* samples, int* checksum) override;
    int MakeCsbData(unsigned char* buffer, csbheader* header, int size) override;
    int LoadCsb(const char* name, csbheader& header, int maxlevel, int factor, unsigned char* data) override;
    int OutLp(const char* name, int steps) override;

    // Life cycle of the flip array.
    void init_multithinstance() { arrf = nullptr; }
    void MultithDestroy() { FreeFlips(); }
    int AllocateFlips();
    int AllocateFlips(flippix*** out);
    void FreeFlips();
    static void FreeFlips(int A, int B, flippix** array);
    int Alloc4Flips(flippix* cell);

    // The flip record at a box position (no checks); null without a flip array.
    flippix* Flips(int v, int h) { return arrf ? &arrf[v][h] : nullptr; }
    const flippix* Flips(int v, int h) const { return arrf ? &arrf[v][h] : nullptr; }
    flippix** FlipArray() { return arrf; }
    bool HasFlips() const { return arrf != nullptr; }
    // Hands the flip array to the caller (the tile then has none) and takes one back, so that an
    // effect can work on the single thresholds of a tile with flips.
    flippix** ReleaseFlipArray()
    {
        flippix** a = arrf;
        arrf = nullptr;
        return a;
    }
    void AdoptFlipArray(flippix** array)
    {
        FreeFlips();
        arrf = array;
    }
    int getMultithresholdFlag() const { return multithreshold; }
    void setMultithresholdFlag(int value) { multithreshold = value; }

    // Editing one pixel: val 1 appends an on flip (count must be even), -1 an off flip (count
    // must be odd), any other value appends without a check.
    int UpdateFlips(int row, int column, int level, int val);
    int SetFlipPixel(int row, int column, int level);

    // Whole-tile conversions.
    int PixelsToFlips(int level);
    int ConvertToFlips();
    int ConvertToFlips(flippix*** out);
    int ConvertToSingleThreshold();
    int ConvertPerforatedToSingleThreshold();

    // Reordering and cleaning; maxCount receives the largest count among pixels with flips.
    int InvertFlips(int& maxCount);
    int ReverseFlips(int& maxCount);
    int SortAndOptimiseFlips(int& maxCount);
    int OptimizeFlips();

    // Merging with a flip array of the same geometry.
    int MergeFlips(flippix** other, int from, int to);
    int MergeFlips_AMHighlightRange(flippix** other, int level, double scale);

    // Perforation and plate-cell flips from the single thresholds.
    int Perforate(const Ssb& perfo);
    int PerfoFlips(const Ssb& perfo, int r);
    int PerfoFlips2(const Ssb& perfo, double radius, double holeFraction, double startFraction, int sync,
                    double endFraction);
    int InversePerfoFlips(const Ssb& perfo, double radius, double holeFraction, double endFraction);
    int PlatecellFlips(int mode);

    // The groove effect's perforation by a pattern tile, its solid-only forms and level range.
    int PerfoFlips_new(Ssb& pattern, wendrill_properties_t* props);
    int PerfoFlips_microcell(Ssb& pattern, wendrill_properties_t* props) { return PerfoFlips_new(pattern, props); }
    int PerforateSolid(double fraction, int sync, Ssb* pattern);
    int PerfoFlips_microcell_solids(Ssb& pattern, int level, int sync);
    int UpdateFlips_PerforateSolid(int row, int column, int on, int level);
    int CalculatePerforantionRange(const wendrill_properties_t* props, int& startLevel, int& endLevel, int& stopLevel);

    // The settings that PerfoFlips_new reads out of the groove record's decimal places.
    struct GrooveSettings {
        bool big = false;
        int mode = 0;
        int solidLevel = 0, innerLevel = 0, startLevel = 0, holeLevel = 0;
        double startPct = 0; // the start percentage without its code places
        bool openByPattern = false;
        int smallHoles = 1;
        double densityFraction = 0, exponent = 1;
        bool sync = false;
        int lowLevel = 0, highLevel = 0, upperLevel = 0, clusterRange = 0;
        bool clusterMode = false;
        double belowScale = -1;
        int closeLevel = -1;
        double exponent2 = 1;
        double protDist = 0; // the protection distance without its hundreds
        int touchLevel = 0, touchBase = 0, protShrink = 0, u = 0;
        double a = 0, b = 0, c = 0, topFraction = 1;
        int hc = 0, k = -1;
        double f = 0, limit = 0;
    };
    // Decodes props against the pattern; runs the cluster assignments that the modes need.
    int DecodeGroove(Ssb& pattern, const wendrill_properties_t* props, GrooveSettings& s);

    // The settings that PerfoFlips_QOR reads out of the groove record.
    struct QorSettings {
        bool midtones = false, shadows = false, helio = false;
        int syncM = 0, startM = 0, syncS = 0, startS = 0;
        int passes = 0, protMode = 0, relax = 0;
        double protection = 0, densityScale = 1, fade = 0, scale = 1;
        bool midFade = false, shadowFade = false;
        int fadeM = 0, endS = 0, shadowFadeRange = 0;
    };
    void DecodeQor(const Ssb* midtonePattern, const Ssb* shadowPattern, const wendrill_properties_t* props,
                   QorSettings& s) const;

    // The QOR perforation by a midtone and a shadow pattern (either may be null); scaleOut
    // receives the midtone scale factor or -1.
    int PerfoFlips_QOR(Ssb* midtonePattern, Ssb* shadowPattern, wendrill_properties_t* props, double& scaleOut);

protected:
    void ReleaseForReload() override;
    // The samples of the flip data block for a stored maxlevel, final 0 included.
    int EncodeCsbSamples(const char* where, int storedMaxlevel, std::vector<uint32_t>& samples);
    int LoadCsbFlips(const char* where, const char* name, const csbheader& header, int maxlevel, int factor,
                     const CsbBlock& block);

    // Whether a (row, column) position lies inside the tile, wrapped into it otherwise.
    void Wrap(int& v, int& h) const { Normalise_fast(v, h); }
    // The perforation tile must share A and B; where names the caller.
    int CheckPerfoGeometry(const char* where, const Ssb& perfo);

    flippix** arrf = nullptr;

private:
    int getMaxStepFromProtectionRange(int level, int row, int column, double radius, int shrinking, int touchLevel,
                                      int smallHoles, int holeLevel);
    int qorProtectionLevel(int base, double protection, double fraction, int cy, int cx, int dy, int dx, Ssb& tile,
                           int mode);
    // Moves every flip record to the position target gives for its old position, into a new
    // array laid out for the tile's current geometry. old is the array before the move.
    template <class Target>
    int MoveFlips(const char* where, flippix** old, int oldA, int oldB, Target target);
};
