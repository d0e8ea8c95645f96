// The CGATS set loader: measured charts, characterisation data and print profiles sorted into
// paper, solids and tone steps per ink, the CMY solid, gray patches and overprints, with the
// HTML import report of what was read.
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <Brimtal/CVCALC_CColorComposition.h>
#include <Brimtal/CVCALC_CColorSample.h>
#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CSetup;
class CVCALC_TCGats;

// Tones (fractions) that differ by at most the composition tolerance are one key.
struct CVCALC_ToneLess {
    bool operator()(double a, double b) const { return b - a > kCompositionTolerance; }
};
using CVCALC_ToneMap = std::map<double, CVCALC_CColorSample, CVCALC_ToneLess>;
using CVCALC_CompositionSamples = std::map<CVCALC_CColorComposition, CVCALC_CColorSample>;

// Where readings stand: "CGATS file P" with the SAMPLE_ID of each of its rows, or "profile P".
struct CVCALC_ReadingSource {
    std::string name;
    std::vector<std::string> sampleIDs;
};

// One reading of a patch: the sample it gave, as the collections took it, and where it stands.
struct CVCALC_Reading {
    CVCALC_CColorSample sample;
    std::shared_ptr<const CVCALC_ReadingSource> source;
    int row = -1; // the data row from 0; -1 for a profile's sample
    // "row R (SAMPLE_ID S) of CGATS file P", or "profile P".
    std::string where() const;
};
using CVCALC_Readings = std::vector<CVCALC_Reading>;

// The readings behind the paper, the solids and tones per ink, the CMY solid and the G7 grays,
// so that a refusal names the reading at fault rather than the mean of a patch.
struct CVCALC_CollectionReadings {
    CVCALC_Readings paper;
    CVCALC_Readings cmySolid;
    std::vector<CVCALC_Readings> solids;
    std::vector<std::map<double, CVCALC_Readings, CVCALC_ToneLess>> tones;
    std::map<CVCALC_CColorComposition, CVCALC_Readings> g7Grays;

    explicit CVCALC_CollectionReadings(std::size_t inks = 0) : solids(inks), tones(inks) {}
};

class CVCALC_CCgats_i {
public:
    // Data sources of a file (the names of kMeasurementSourceNames).
    enum EDataSource {
        eSourceNone = 0,
        eSourceAutomaticMeasurement = 1,
        eSourceImportedMeasurement = 2,
        eSourceZandorProfile = 3,
        eSourceICCProfile = 4,
        eSourceCharacterizationData = 5
    };
    // The three overprints in mOverprints.
    enum EOverprint { eRed = 0, eGreen = 1, eBlue = 2 };

    explicit CVCALC_CCgats_i(CErrorHandler* errorHandler);
    CVCALC_CCgats_i(const CVCALC_CCgats_i&) = delete;
    CVCALC_CCgats_i& operator=(const CVCALC_CCgats_i&) = delete;
    ~CVCALC_CCgats_i();

    // Empties the collections and takes the inks (null: C, M, Y, K); report, tables and the
    // spectral state stay.
    void Reset(const std::vector<CVCALC_CInk>* inks);
    // Reset, the report started with title, tables emptied, spectral state unknown.
    void Init(const std::vector<CVCALC_CInk>* inks, const std::string& title);

    // Reads every file of source 1, 2 or 5 (others are passed over). statusTexts receives one
    // text per file, foundInks every ink of the files that loaded. The pending event number.
    int loadCGATSFiles(const std::vector<std::string>& paths, const std::vector<int>& sources,
                       const std::vector<CVCALC_CInk>* inks, int patchSetKind, std::set<CVCALC_CInk>& foundInks,
                       std::vector<std::string>& statusTexts);
    // As loadCGATSFiles for profiles (sources 3 and 4).
    int loadProfileFiles(const std::vector<std::string>& paths, const std::vector<int>& sources,
                         const std::vector<CVCALC_CInk>* inks, int patchSetKind, std::set<CVCALC_CInk>& foundInks,
                         std::vector<std::string>& statusTexts);
    // The files of one measurement, all read with one kind of densities (ToneReadings.h): the
    // CGATS files (loadCGATSFiles), then the profiles (loadProfileFiles). Where a file without
    // spectra or a profile joined files with spectra, the collections, report and events are
    // taken back and every file is read again with its spectra as colours. profileResult
    // receives the profiles' event number. 0 when neither load ended in an Error; 1 when the
    // CGATS files' did (the profiles are then not read); 2 when the profiles' did.
    int loadMeasurementFiles(const std::vector<std::string>& paths, const std::vector<int>& sources,
                             const std::vector<CVCALC_CInk>* inks, int patchSetKind,
                             std::set<CVCALC_CInk>& foundInks, std::vector<std::string>& statusTexts,
                             int& profileResult);
    // True when the collections hold spectral densities: every file loaded gave spectra and
    // they are not read as colours.
    bool HasSpectralDensities() const { return mSpectral == 1 && !mColourOnly; }
    // Reset with inks, then one CGATS file. The two integers are not used.
    int loadCGATSFile(const std::string& path, int source, int patchSetKind, int, int,
                      const std::vector<CVCALC_CInk>* inks);
    // One CGATS file into the collections: 0 or the event number.
    int addCGATSFile(const std::string& path, const std::vector<CVCALC_CInk>* inks, int source, int patchSetKind,
                     std::vector<CVCALC_CInk>& fileInks, bool& spectral);
    // One profile into the collections: 0 or the event number.
    int addProfileFile(const std::string& path, int patchSetKind, std::vector<CVCALC_CInk>& profileInks);

    // The ink's position in mInks when a loaded file contained it, else -2.
    int GetInkIndex(const CVCALC_CInk& ink) const;
    // Keeps in mG7Grays the compositions the gray finder accepts for the kind; the count kept.
    int FilterGrayFinderSamples(int patchSetKind);
    // The summary into mReport and the sample tables into mTables; returns 0.
    int toString(const std::set<CVCALC_CInk>& inks);

    // ---- Charts from a setup (the caller owns what is handed out)
    // The chart layout of the setup's desired values: paper, tone steps and solids of the
    // process channels, gray patches and the CMY solid, then the other channels.
    int createCGATSLayout(const CVCALC_CSetup* setup, int unused, CVCALC_TCGats** layout);
    // The "_Desired" file of a layout; mappedInks receives the layout's inks as setup inks.
    int setCGATSDesiredValues(const CVCALC_CSetup* setup, const CVCALC_TCGats& layout, int flags,
                              CVCALC_TCGats** desired, std::vector<CVCALC_CInk>& mappedInks);
    // A measured file loaded as the layout, then its desired-value file.
    int createCGATSLayoutAndDesiredFromMeasurement(const CVCALC_CSetup* setup, const std::string& path, int flags,
                                                   CVCALC_TCGats** desired, CVCALC_TCGats** layout,
                                                   std::vector<CVCALC_CInk>& mappedInks);

    CErrorHandler* mErrorHandler;
    std::string mReport;
    std::string mTables;
    std::vector<CVCALC_CInk> mInks;
    // Per ink: its position in the last loaded file that contained it, -1 while none did.
    std::vector<int> mInkIndex;
    CVCALC_CColorSample mPaper;
    CVCALC_CColorSample mCMYSolid;
    std::vector<CVCALC_CColorSample> mSolids;
    std::vector<CVCALC_ToneMap> mTones;
    CVCALC_CollectionReadings mReadings;
    CVCALC_CompositionSamples mG7Grays;
    CVCALC_CompositionSamples mGrayFinderSamples;
    CVCALC_CColorSample mOverprints[3];
    // -1 before any file; 1 while every loaded CGATS file had spectra; 0 otherwise.
    int mSpectral;
    // A CGATS file with spectra was loaded since Init.
    bool mSpectraLoaded = false;
    // Measured spectra are read as their colour alone (tristimulus densities and tone rule):
    // set when the target they are compared with knows colours only, so that the same colour
    // gives the same tone value on both sides.
    bool mColourOnly = false;

private:
    // The spectral state after a CGATS file loaded, with or without spectra.
    void noteSpectra(bool spectral);
    // The report lines of one CGATS file (after it has been read).
    void appendFileReport(const class CVCALC_TCGats& file, int source, const std::vector<std::string>& names,
                          const std::vector<std::string>& values, const CVCALC_CColorSample& paper,
                          const std::vector<CVCALC_CInk>& fileInks);
    void appendToneTables();
    void appendGrayTables();
};

} // namespace CorvaneCalculator
