// Ssb: the threshold tile. A supercell (A, B, M, N) whose every pixel carries a threshold from 0
// to maxlevel - 1; a pixel prints at every tone level above its threshold.
//
// The tile keeps an (A+B) x (A+B) pixel matrix over its box; a threshold of -3 marks a box
// position outside the tile square and -1 an inside pixel without threshold. Every failing
// operation records its error in the tile's own handler and returns the error number.
//
// Status ladder: 100 constructed, 110 matrix released (or being replaced), 120 matrix allocated,
// 130 supercell initialised, 140 filled, 0 destroyed.
#pragma once

#include <Dottavel/CsbHeader.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/HeightFunction.h>
#include <Dottavel/SuperCell.h>

#include <cstdint>
#include <vector>

class CCorvaneCurve_i;
struct wendrill_properties_t;

// A dot or hole centre: row v and column h in pixels of the tile's matrix.
struct ssb_point {
    double v;
    double h;
};

// One record per dot, made by Ssb::AssignClusterIdx. The perforation operations own the fields
// around the four the tile sets (centre, order number, lattice index).
struct _clusinfo {
    double centre_v;
    double centre_h;
    int order;
    int lattice_index;
    int pixel_count;
    int perforated;
    double perfo_v;
    double perfo_h;
};

class DOTTAVEL_EXPORT Ssb : public SuperCell, public CQN_ErrorHandler {
public:
    struct pixel {
        int thr;        // -3 outside, -1 free, else the threshold
        int clus;       // the dot cell the pixel belongs to, -1 none
        int* vals;      // nlevels thresholds when nlevels > 1, else null
        float height;   // working value of fills and cluster operations
        int secondary;  // saved value of the perforations
    };

    struct TransformDetails {
        bool turn90;
        bool mirrorColumns;
        bool mirrorRows;
        int shiftV;
        int shiftH;
    };

    static constexpr int kStatusDestroyed = 0;
    static constexpr int kStatusConstructed = 100;
    static constexpr int kStatusReleased = 110;
    static constexpr int kStatusAllocated = 120;
    static constexpr int kStatusInitialised = 130;
    static constexpr int kStatusFilled = 140;
    static constexpr int kMaxMaxlevel = 1073741823;
    // The parameter searches refuse a dot period (resolution / ruling) in pixels beyond the side
    // of a square tile of kMaxMaxlevel pixels, and an angle of 2^31 degrees or more.
    static constexpr double kMaxDotPeriod = 32768.0;
    static constexpr double kMaxAngle = 2147483648.0;
    // A screen dot needs two device pixels across: a ruling above half the resolution is refused
    // with 124 "Ruling too fine: ..." before any search or allocation, since its tile would print
    // only 0 % or 100 %.
    static constexpr int kErrorRulingTooFine = 124;
    // The searches keep the best tile within their limits however far off it is. A best tile whose
    // ruling lies more than kMaxRulingMiss (a fraction of the asked ruling) from the asked one, or
    // whose angle lies more than kMaxAngleMiss_deg from the asked angle (modulo 90), is another
    // screen than the one asked: error 125 "Requested screen (...) not found: the closest tile
    // ...", naming the request and that tile; no matrix is allocated and the tile is back at
    // status 100, so no fill takes it. Ordinary screens lie well inside both bounds. The seamless
    // searches (handlers 8 and 9 of FindScreenParameters however they are chosen, accuracy 10 of
    // FindScreenParametersPM), given a length L above 0, trade the angle for the length their
    // tile repeats at: only the ruling bound refuses their tile. The divisibility search (handler
    // 9) takes a tile within that bound wherever one repeats exactly after L within its size
    // limit, so its refusal, 125 "Requested seamless screen (...) not found: no tile repeating
    // after L px lies within 25 % of the ruling; the closest tile ...", is true (" at exactly the
    // asked angle" is added for 0, 45 and 90 degrees, where it keeps to that angle); the weighing
    // searches refuse with "... not found: the tile weighed best for repeating after L px, A ...
    // B ... M ... N ..., gives angle ... and ruling ..., more than 25 % from the ruling". A length
    // of 0 or below is no seamless length: both bounds judge those searches. The forced tile of
    // FindScreenParameters is taken as given, by neither bound.
    static constexpr int kErrorScreenMissesRequest = 125;
    static constexpr double kMaxRulingMiss = 0.25;
    static constexpr double kMaxAngleMiss_deg = 5.0;

    explicit Ssb(const CQN_ErrorHandler* parent = nullptr);
    explicit Ssb(int debugLevel);
    Ssb(const Ssb&) = delete;
    Ssb& operator=(const Ssb&) = delete;

    // Virtual operations, in the order of the tile's virtual table.
    ~Ssb() override;
    virtual int LoadCsb(const char* name, csbheader& header, int maxlevel, int factor, unsigned char* data);
    virtual int LoadCsbQOR(const char* name, csbheader& header, int maxlevel, int factor, unsigned char* data);
    virtual int OutLp(const char* name, int steps);
    virtual int MakeCsbData(unsigned char* buffer, csbheader* header, int size);
    virtual int LoadTil(const char* name, csbheader& header, int maxlevel, int factor);
    virtual int BumpScreen(int level, double fraction);
    virtual int Stuffe_linearize(int levels, double cutoff, int* pixelCounter, double endShape);
    virtual void ApplyBezierCurve(double c5, double c4, double c3, double c2, double c1, double c0, int newMaxlevel);
    virtual void ApplyPredefinedCurve(int curve, int newMaxlevel);
    virtual int ApplyCurve(CCorvaneCurve_i* curve);
    virtual int ShiftHalfdia();
    virtual int Rotate(int turns, int centreV, int centreH, bool exactCentre);
    virtual int SwapVer(int centreV, bool exactCentre);
    virtual int SwapHor(int centreH, bool exactCentre);
    virtual int Shift(int dv, int dh);
    virtual int CalcCsbDataLength(int storedMaxlevel, int* bytesPerSample, int* samples, int* checksum);
    virtual int DoubleMaxlevel();
    virtual int SetNewMaxlevel(int maxlevel, int random);
    virtual int Duplicate(int factor, int levelFactor);

    // CSB tile files. The header describes the current tile (maxlevel <= 0: the tile's); the
    // writer refuses M = N = 0 and cuts the name to 63 characters. withPeri announces a
    // perimeter table (layout 3).
    int MakeCsbHeader(csbheader* header, int* bytesPerSample, int* samples, const char* tileName, int withPeri,
                      int maxlevel, int writerCode, int writerValue);
    int WriteCsb(const char* name, const char* description, int withPeri, const unsigned char* data,
                 csbheader* header);
    // Header, data, perimeter table (mode 1 to 98 computed, 99 zeros, else none) and file;
    // maxlevel -1 is the tile's.
    int OutCsb(const char* name, const char* description, int maxlevel, int periMode);
    // Reads (name, or the open *handle) and checks a header and takes over its geometry; with
    // neither, checks the header in memory. With handle, the open file is handed back.
    int LoadCsbHeader(const char* name, csbheader& header, fdbtyp** handle = nullptr);
    int GetCsbParameters(int* width, int* height, int* bandShift, int* closingShift) const;

    // Tile files chosen by extension: ".ISB", ".CSB", ".PSC", ".SSB" (and no extension) read
    // their own format, any other is a TIL file; the tile must not be allocated yet (115).
    int LoadFile(const char* name, int maxlevel, int factor);
    int LoadScreenDataHeader(const char* name);
    // ".csb", ".psc", ".til" write their format, anything else SSB.
    int OutFile(const char* name, const char* description, int maxlevel, int periMode);
    static int isPSScreen(const char* name);

    // SSB text tiles: a header line and (A + B) x B values of the band layout.
    int LoadSsbHeader(const char* name, fdbtyp** handle = nullptr);
    int LoadSsb(const char* name, int maxlevel, int factor);
    int OutSsb(const char* name, int maxlevel);
    // ISB binary tiles: an 80-byte header (record copied to header80 when given) and bytes.
    int LoadIsbHeader(const char* name, unsigned char* header80 = nullptr, fdbtyp** handle = nullptr);
    int LoadIsb(const char* name, int maxlevel, int factor);
    // Raw bytes in the two-square layout (B x B, then A x A), inverted 8-bit thresholds.
    int LoadAdobe(const char* name, int A, int B, int M, int N);
    int OutAdobe(const char* name);
    // Exports of the stored rectangle: hexadecimal text, a C array, 16-bit DSF words.
    int OutAscii(const char* name, int maxlevel);
    int OutCHeader(const char* name, int maxlevel);
    int OutDsf(const char* name);

    // TIL tiles (read only): big-endian header and 32-bit samples, optionally scrambled.
    int ConvertTilHeaderToCSBHeader(const char* name, csbheader& header, int* scrambled);
    int OutTil(const char* name, const char* description, int maxlevel);
    // XORs length bytes with the scramble table from position start; the table bytes left
    // before the next wrap (32 when the last byte used the last table byte).
    static int Decrypt(unsigned char* buffer, int length, int start);
    // Byte-reverses the fields that layout (pairs of count and size digits) describes.
    static void loc_fxtox64(unsigned char* buffer, const char* layout);
    static uint16_t loc_wtow(uint16_t value);
    static uint32_t loc_ltol(uint32_t value);
    static uint64_t loc_lltoll(uint64_t value);

    // Tirrano PostScript thresholds: a text (or 176-byte binary) header and the two squares.
    int ConvertPSTirranoHeaderToCSBHeader(const char* name, csbheader& header);
    int LoadPSTirrano(const char* name, csbheader& header, int maxlevel, int factor);
    int OutPSTirrano(const char* name, const char* description, const char* creationDate, const char* spotFunction,
                     int maxlevel);
    int OutPSTirrano(const char* name, const char* spotFunction, int maxlevel);

    // A CSB tile of A = 0, B = the row (or column) count from a matrix of yCount rows of xCount
    // 16-bit heights (65535 prints first) at maxlevel levels; data holds bytes per sample times
    // xCount x yCount bytes. A non-zero yStep stores the matrix column-wise (xStep wins when both
    // are given). 0 row-wise, 1 column-wise, -1 on failure.
    int ThresholdMatrixToCsb(csbheader* header, unsigned char* data, int xStep, int yStep, unsigned xCount,
                             unsigned yCount, const uint16_t* matrix, int maxlevel, int withPeri);
    int ThresholdMatrixToCsbHeader(csbheader* header, int step, bool columnWise, unsigned xCount, unsigned yCount,
                                   int maxlevel, int withPeri);
    int ThresholdMatrixToCsbData(unsigned char* data, bool columnWise, unsigned xCount, unsigned yCount,
                                 const uint16_t* matrix, int maxlevel);
    // target becomes this single-threshold tile with 2^bits - 1 thresholds per pixel (bits 1 to 8).
    int CopySsb(Ssb* target, int bits);

    // Perimeter tables: one record per level 1 ... maxlevel of a single-threshold data block.
    int MakePeri(const csbheader* header, const unsigned char* data);
    int MakePeri(csbperi* records, const csbheader* header, const unsigned char* data);
    int MakeEmptyPeri(const csbheader* header, const unsigned char* data);
    int LoadPeri(const char* name, const csbheader* header);
    const std::vector<csbperi>& PeriTable() const { return peri; }
    // 0 CSB, 2 ISB, 3 PostScript thresholds, 4 TIL: the format the tile was read from.
    int getSourceFormat() const { return source_format; }

    // Life cycle.
    int Init(int A, int B, int M, int N, int maxlevel, int nlevels);
    int init_simulate(int A, int B, int M, int N, int maxlevel, int nlevels);
    int Allocate();
    int DeAllocate();
    static void DeAllocate(int A, int B, pixel** rows);
    void Destroy();
    int SsbFillInit();
    // Hands the pixel matrix to the caller (the tile is then released, status 110, ready for a
    // new Init) and takes a matrix back with the geometry, maxlevel and status it belongs to.
    pixel** ReleaseMatrix();
    void AdoptMatrix(pixel** rows, int A, int B, int M, int N, int maxlevel, int status);

    // The standard fill: a dot shape (or a height matrix) around every dot, ordered into levels
    // by a fill method (0, 1, 3, 4, 5, 6, 99). newMaxlevel <= 0 keeps the ordering's maxlevel.
    int FillWithStandardHeight(int shape, const ShapeOptions* shapeOptions, const StepBalOptions* stepOptions,
                               int centreScheme, int method, int newMaxlevel);
    int FillWithMatrix(unsigned width, unsigned height, const unsigned short* matrix, const StepBalOptions* stepOptions,
                       int matrixFlags, int centreScheme, int method);
    int SsbFillDoWithStandardHeight(int shape, const ShapeOptions* shapeOptions, const StepBalOptions* stepOptions,
                                    int& unused, int centreScheme, int method, int newMaxlevel);
    int Stuf_fill(HeightFunction height);
    int Stuf_fill_clustered(HeightFunction height);
    int Allocate_clusters(double limit);
    int Allocate_clusters_velkor();
    int Allocate_clusters_velkor_slow();
    int AddNoise(int amount);

    // Orderings: heights and clusters into levels.
    int Stuf_sort();
    int Stuf_sort_wendrill();
    int Stuf_sortAdv();
    int Stuf_sortAdv2(double halfCell, int mode, int newMaxlevel);

    // Level operations and per-pixel queries (positions are wrapped into the tile).
    // level > 0 becomes maxlevel; the levels per pixel are recomputed in any case.
    int setMaxlevel(int level);
    int ApplyCompensation(int newMaxlevel, const int* table, int tableLength);
    int Retouche();
    int Expose(int v, int h, int level);
    double ExposeLevel(int v, int h, int level);
    int ChangedOnStep(int v, int h, int level);
    int Stuffe(int v, int h);

    // Accessors.
    int getMaxlevel() const { return maxlevel; }
    int getOutMaxlevel() const { return out_maxlevel; }
    int getNlevels() const { return nlevels; }
    int getStatus() const { return status; }
    bool IsMultiThresholdScreen() const { return multithreshold > 0; }
    bool IsMultiThresholdOriginal() const { return multithreshold_original == 1; }
    double getCellA() const { return cell_a; }
    double getCellB() const { return cell_b; }
    double getHalfdiaV() const { return halfdia_v; }
    double getHalfdiaH() const { return halfdia_h; }
    double getPixelsPerDot() const { return pixels_per_dot; }
    double getLevelsPerPixel() const { return levels_per_pixel; }
    double getHalfPeriod() const { return half_period; }
    int getCellSpan() const { return cell_span; }
    int getNclus() const { return nclus; }
    int64_t getTileArea() const { return tile_area; }
    int getDotCode() const { return dot_code; }
    // The effect flag: 1 once an effect perforated the tile (CSB flags bit 3).
    int getEffectFlag() const { return tile_property; }
    void setEffectFlag(int value) { tile_property = value; }
    const int* getSequence() const { return sequence; }
    // The pixel at a box position (no checks); null without a matrix.
    pixel* Pixel(int v, int h) { return arrp ? &arrp[v][h] : nullptr; }
    const pixel* Pixel(int v, int h) const { return arrp ? &arrp[v][h] : nullptr; }
    void Normalise_fast(int& v, int& h) const;

    // Whole-tile operations.
    int Invert();
    int FillRest(int value);
    int Retouche_maxlevel(int newMaxlevel);
    int Fatten(int rows, int columns);
    int Repos(int maxThreshold, int radius);
    void Invalidate(int level);

    // Transforms.
    int FullTransform(int jobRotate, int jobMirror, int reversed, int swapped, int shift);
    int Transform(int turns, int reversed, int shift);
    TransformDetails DetermineTransformations(int turns, int reversed, int shift) const;
    int RotateCenter(int turns);
    int SwapVerCenter();
    int SwapHorCenter();
    int Duplicate(int factor, Ssb& target);

    // Searches and clusters.
    void Nearest(int v, int h, int* foundV, int* foundH, int* distance2, int maxThreshold) const;
    int ShortestVector(int fromV, int fromH, int toV, int toH, int& dv, int& dh) const;
    double ShortestVectord(double fromV, double fromH, double toV, double toH, double& dv, double& dh) const;
    int AssignClusterIdx(_clusinfo** out, int centred);
    int AssignHeighestPixelPerCluster(const wendrill_properties_t* props, Ssb& pattern, int count);
    void GetClusterCenter(int i, int j, int centred, double* v, double* h) const;

    // Dot order of the supercell.
    int CreateSequence(int seed);
    void FreeSequence();
    void DeleteStoch();

    // Screen parameter searches: A, B, M, N from an angle (degrees), a ruling (lpi) and a
    // resolution (dpi). The entries check their input, dispatch on the accuracy, simplify the
    // result and allocate the pixel matrix; the searches only choose parameters (status 110).
    // A non-finite angle, or one of 2^31 degrees or more, is refused with status 104 "Invalid
    // angle", a dot period (resolution / ruling) above 32768 pixels with 102 "Invalid ruling", one
    // below 2 pixels with 124 (except on the forced-parameter path of FindScreenParameters, which
    // takes its tile as given); a found tile too far from the request fails with 125.
    int FindScreenParameters(double angle, double ruling, double resolution, int accuracy, int fillMethod,
                             int tileKind, int seamlessLength, int maxSupercell, int maxDots, int* swapSamples,
                             int* swapChainDirection, int* midAngle);
    int FindScreenParametersPM(double angle, int anglePeriod, double ruling, double resolution, int accuracy,
                               int fillMethod, int tileKind, int seamlessLength, int maxSupercell, int maxDots,
                               int seamlessDivisor, int* swapSamples, int* swapChainDirection, int* midAngle);
    // Each returns the found angle minus the requested angle reduced into [0, 90).
    double Find_ParClassic(double angle, double ruling, double resolution, int angleSet);
    double Find_ParRational(double angle, double ruling, double resolution);
    // Exhaustive over A + B up to maxSupercell; seamlessLength <= 0: none. -1.0 when nothing found.
    // A seamless mismatch is the distance of the dot lattice from repeating after the length,
    // whatever quarter turn of the lattice its angle (reduced into [0, 90)) stands for.
    double Find_ParIrrational(double angle, double ruling, double resolution, int maxSupercell, int maxDots,
                              int seamlessLength, double seamlessWeight);
    // Only side vectors that repeat exactly after the seamless length. With a length above 0 a
    // candidate's distance from the request is taken over the quarter turns of its lattice, and
    // when the nearest misses the ruling bound, the nearest repeating tile within it (by every dot
    // vector of each side) is taken where there is one.
    double Find_ParIrrational3(double angle, double ruling, double resolution, int maxSupercell, int maxDots,
                               int seamlessLength, double seamlessWeight);
    // The angle built from the two partner screens of its set, weighing the seamless mismatch.
    double Find_ParSeamless(double angle, double ruling, double resolution, int maxSupercell, int maxDots,
                            int seamlessLength);
    // Seamless within one pixel, trying ruling offsets and a doubled size; 0, 115 or 127. A
    // length of 0 or below holds no tile to repeating.
    int Find_ParSeamless_PM(double angle, double ruling, double resolution, int maxSupercell, int seamlessLength,
                            int seamlessDivisor);
    // The smallest equivalent form; fill methods 3 and 4 enlarge short tiles.
    int Simplify_Par(int fillMethod, int& tileKind, int maxSupercell);
    int getSeamlessLength() const { return seamless_length; }
    double getSeamlessMismatchAcross() const { return seamless_mismatch_across; }
    double getSeamlessMismatchAlong() const { return seamless_mismatch_along; }
    double getMoirePeriod() const { return moire_period; }

    // Angles, rulings and dot centres.
    static double Calculate_ScreenAngle(int A, int B, int M, int N, int period);
    double Calculate_ScreenAngle();
    double Calculate_ScreenAngle360(int reverse);
    static double Calculate_Ruling(int A, int B, int M, int N, double resolution);
    double Calculate_Ruling();
    static double NormaliseAngle(double angle, int period);
    static double NormaliseAngle90(double angle, double& asked);
    static void GetRotParams(double reference, double found, int* swapChainDirection, int* swapSamples);
    static void GetRotateAndReverseFlag(int reversed, int swapped, int* turns, int* reverse);
    static double AngleAfterTileRotation(double angle, int first, int second, int period);
    static double invAngleAfterTileRotation(double angle, int first, int second, int period);
    ssb_point* Calculate_DotCenters(int scheme);
    int Calculate_DotCenters(ssb_point* out, int scheme, int halfShift, int keepPositions);
    int Calculate_DotCenters_Velkor(ssb_point* dots, ssb_point* holes, int unused);
    void move_dotcenter(double v, double h, double& movedV, double& movedH, int scheme);
    void move_dotcenter_velkor(double v, double h, double& movedV, double& movedH, double amplitude);
    int Create_DotCenters(int scheme);
    int Create_DotCenters_Velkor(int unused);
    void Free_DotCenters();
    const ssb_point* DotCenters() const { return dotcenters; }
    const ssb_point* DotCentersTheo() const { return dotcenters_theo; }
    const ssb_point* HoleCenters() const { return holecenters; }
    const ssb_point* HoleCentersTheo() const { return holecenters_theo; }
    double getResolution() const { return resolution; }
    void setResolution(double value) { resolution = value; }
    double getAngle() const { return angle; }
    double getRuling() const { return ruling; }

    // The tile's random sequence.
    double rnd_glob();
    double rnd_glob(int newSeed);
    void SetGlobalSeed(int newSeed) { seed = newSeed; }
    int GetGlobalSeed() const { return seed; }

    // The Velkor stochastic fill: a P x P pattern ordered by alternately taking the void of lowest
    // density and the free cell nearest to the last one, each cell then a dot of a x b pixels.
    // The derived entry finds the dot size and offsets from resolution, frequency and angle.
    int MakeVelkor(double resolution, double frequency, double angle, int patternSize, int largestSide,
                   const ShapeOptions* options, int* swapChainDirection, int* swapSamples, int* midAngle);
    int MakeVelkor(int dotA, int dotB, int offsetA, int offsetB, int patternSize, int largestSide,
                   const ShapeOptions* options);
    int InitStoch(int seed);
    // Builds the density filter of size x size; the sum of its values, 0 when short of memory.
    float FieldfilterInit(int size, int type);
    void setPix(int row, int col, int& counter, int size);
    int searchFurthest(int& row, int& col, int size);
    int searchClosest(int& row, int& col, int size);
    int MultiplyVelkor(int first, int second, int offsetA, int offsetB);
    static int GetDuplicateFactorVelkor(int a, int b);
    // The dot size and offsets that the derived entry finds; 0, or -1 for an invalid frequency.
    static int VelkorDotSize(double resolution, double frequency, double angle, int& a, int& b, int& offsetA,
                             int& offsetB, int& swapSamples);
    // The odd pattern size for a requested size, the largest tile side and the duplicate factor.
    static int VelkorPatternSize(int patternSize, int largestSide, int factor);
    void SetPix_old(int& row, int& col, int& counter, int size, int closest);
    const float* DensityFilter() const { return density_filter; }
    int DensityFilterSize() const { return filter_size; }

    // The random cluster-growth fill.
    int InitRnd(int a, int b, int seed, int size, char* name, int m, int p, int levels);
    int FillWithRnd(int seed, int size, char* name, int m, int p);

protected:
    // Frees everything laid out for the current geometry before a load replaces it.
    virtual void ReleaseForReload();
    // A loaded data block: the file's bytes (owned) or the caller's.
    struct CsbBlock {
        std::vector<unsigned char> owned;
        const unsigned char* bytes = nullptr;
        int64_t length = 0;
        int bytesPerSample = 1;
    };
    // LoadCsbHeader and the data block behind it (from the file, else data).
    int ReadCsbBlock(const char* where, const char* name, csbheader& header, const unsigned char* data,
                     CsbBlock& block);
    // Enlarges the geometry by factor and allocates the matrix; refA and refB get the header's A, B.
    int PrepareCsbTile(const char* where, const char* format, const csbheader& header, int factor, int& refA,
                       int& refB);
    // The stored position (r, c) of a header's rectangle as a position of the header's square.
    static void CsbStartOffset(const csbheader& header, int& offV, int& offH);
    // The readers of the other tile formats: the reference square (A, B) enlarged by factor
    // and allocated; then the threshold of reference position (v, h) placed at its factor^2
    // copies; then geometry, maxlevel target and the filled state.
    int PrepareLoadedTile(const char* where, const char* format, int A, int B, int M, int N, int factor);
    void PlaceLoaded(int refA, int refB, int factor, int v, int h, int threshold);
    void FinishLoadedTile(int target);
    int LoadCsbSingle(const char* where, const char* name, const csbheader& header, int maxlevel, int factor,
                      const CsbBlock& block);
    // The LP raster of steps levels; on(v, h, level) tells whether box pixel (v, h) prints.
    template <class On>
    int WriteLpRaster(const char* where, const char* name, int steps, On on);

    void init_instance();
    int Init_Supercell(int factor);
    void Cellab();
    void CalcTileGeometryParams();
    // The end of every ordering: filled, maxlevel set where positive, output maxlevel copied.
    void FinishOrdering(int newMaxlevel);
    // A lattice walk index (i * (M+N) + M + j) with its theoretical dot or hole centre; false
    // when the point lies outside the tile.
    bool TheoreticalCentre(int index, bool hole, double& v, double& h) const;
    double ShortestDistanced(double fromV, double fromH, double toV, double toH) const;
    // Marks a matrix laid out for the current A and B: -3 outside, -1 inside.
    void MarkSupercell(pixel** rows) const;
    // A matrix of side rows of side pixels (vals arrays for nlevels > 1); null when short of memory.
    pixel** NewMatrix(int side, bool* rowTableFailed = nullptr) const;
    // Mirrors the thresholds about row (rows) or column centre; where names the caller in errors.
    int Mirror(const char* where, bool rows, int centre, bool exactCentre);
    // The accuracy handlers of FindScreenParameters on the normalised angle a.
    void RunAccuracyHandler(int handler, double a, double ruling, double resolution, int seamlessLength,
                            int maxSupercell, int maxDots);
    // The checks of both search entries on the request: 103 resolution, 102 ruling, 104 angle.
    int CheckSearchRequest(const char* where, double angle, double ruling, double resolution);
    // 124 when the ruling leaves fewer than two pixels per dot.
    int CheckDotPeriod(const char* where, double ruling, double resolution);
    // The search a found tile came from: seamless (a length above 0), and then the length its
    // tile repeats at, exactly (the divisibility search) or as near as the search weighs it.
    struct SeamlessRequest {
        bool seamless;
        int length;
        bool exact;
    };
    // 125 when the found tile misses the asked ruling or angle (a, reduced into [0, 90]) by more
    // than the bounds above (a seamless search's tile only the ruling); angle is the request as
    // passed, for the message.
    int CheckFoundScreen(const char* where, double angle, double a, double ruling, double resolution,
                         SeamlessRequest seamless);
    // The classic search, with the irrational search when its tile exceeds maxSupercell.
    void ClassicOrIrrational(double a, double ruling, double resolution, int maxSupercell, int maxDots);
    // Simplification (keeping a tile that repeats exactly after repeatLength, when above 0,
    // repeating), the swap outputs from the reference angle and the tile's angle in 0..360
    // (reversed, or in the plain period when periodForm is set), allocation and the outputs.
    int FinishSearch(const char* where, int fillMethod, int tileKind, int maxSupercell, int repeatLength,
                     double reference, bool periodForm, int midAngle, int* swapSamples, int* swapChainDirection,
                     int* midAngleOut);
    // Simplify_Par; with repeatLength above 0 a tile whose side repeats after it keeps repeating:
    // the single-direction form is taken only when its side repeats too, and the fill method's
    // enlargement by k becomes the largest factor not above k that keeps the side repeating.
    int SimplifyTile(int fillMethod, int& tileKind, int maxSupercell, int repeatLength);

    int nlevels = 1;
    double halfdia_v = 0;
    double halfdia_h = 0;
    double cell_a = 0;
    double cell_b = 0;
    pixel** arrp = nullptr;
    ssb_point* dotcenters = nullptr;
    ssb_point* dotcenters_theo = nullptr;
    ssb_point* holecenters = nullptr;
    ssb_point* holecenters_theo = nullptr;
    float* density_filter = nullptr;
    int filter_size = 0;
    int status = kStatusConstructed;
    double angle = 0;
    double ruling = 0;
    double resolution = 0;
    int dot_code = 0;
    int maxlevel = 0;
    int out_maxlevel = 0;
    double pixels_per_dot = 0;
    double levels_per_pixel = 0;
    double half_period = 0;
    int cell_span = 0;
    int nclus = 0;
    int nclus_dots = 0;
    int64_t tile_area = 0;
    int tile_property = 0;
    int multithreshold = 0;
    int multithreshold_original = 0;
    int* sequence = nullptr;
    double* stochastic = nullptr;
    int seed = -1234;
    int source_format = 0;
    int seamless_length = 0;
    double seamless_mismatch_across = 0;
    double seamless_mismatch_along = 0;
    double moire_period = -1.0;
    std::vector<csbperi> peri;
};
