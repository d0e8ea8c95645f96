// The gray balance part of one measurement: measured paper and CMY solid, the measured gray
// tints, the solids of the gray inks, gray-finder patches and, for test charts, the grid of
// sample compositions around each desired gray with the Lab values measured on it.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <Brimtal/CVCALC_CMeasurement.h>

namespace CorvaneCalculator {

class CErrorHandler;
class CVCALC_CGraySetup;
class CVCALC_CGraySetup_i;
class CVCALC_CMeasurement_i;

// Gray tint to the Lab values measured on its grid and the grid's compositions (same order).
// Tints within 0.0001 are one grid, so that tints read back from texts find theirs.
using CVCALC_GraySampleGrid = std::map<double, std::pair<std::vector<CVCALC_CLab>, std::vector<CVCALC_CColorComposition>>,
                                       CVCALC_TintLess>;
// Gray-finder patches: composition to measured Lab.
using CVCALC_GrayFinderPatches = std::map<CVCALC_CColorComposition, CVCALC_CLab>;

class CVCALC_CGrayMeasurement_i {
public:
    // The gray setup must be given.
    CVCALC_CGrayMeasurement_i(CErrorHandler* errorHandler, CVCALC_CGraySetup* graySetup, EMeasurementType type);
    CVCALC_CGrayMeasurement_i(const CVCALC_CGrayMeasurement_i& other) = default;
    CVCALC_CGrayMeasurement_i& operator=(const CVCALC_CGrayMeasurement_i& other) = default;
    virtual ~CVCALC_CGrayMeasurement_i() = default;

    // 0, or -511 for a null setup.
    int ReconnectSetup(CVCALC_CGraySetup_i* graySetup);
    void Reset();
    int SetMeasuredPaperSolid(const CVCALC_CColorSample& paper, const CVCALC_CColorSample& solid);
    int GetGrayMeasurements(CVCALC_CColorSample& paper, CVCALC_CColorSample& solid,
                            CVCALC_GrayMeasurementMap& grays) const;
    // Merges searched compositions (test charts): 0, or -301 for a tint the setup lacks.
    int ChangeGrayCompositions(const CVCALC_GrayMeasurementMap& grays);
    // Merges measured samples (control strips, CGATS data); the pending event number.
    int ChangeGrayValues(const std::vector<double>& tints, const std::vector<CVCALC_CColorSample>& samples);
    int SetMeasuredSolids(const std::vector<CVCALC_CColorSample>& solids);
    const std::vector<CVCALC_CColorSample>& GetMeasuredSolids() const { return mMeasuredSolids; }
    // The patch count, or 0 (nothing kept) below the 175 patches of a gray-finder chart.
    int setGrayFinderMeasurements(const CVCALC_GrayFinderPatches& patches);
    const CVCALC_GrayFinderPatches& GetGraySampleMap() const { return mGrayFinderPatches; }

    int InitSampleMeasurementsForGrayTints(int gridSize);
    int CalcSampleCompositionsForGrayTint(double tint, int gridSize, std::vector<CVCALC_CColorComposition>& out);
    int SetSamplesForGrayTint(double tint, const std::vector<CVCALC_CColorComposition>& compositions,
                              const std::vector<CVCALC_CLab>& labs);
    int SetSampleLabMeasurementsForGrayTint(double tint, const std::vector<CVCALC_CLab>& labs);
    int GetSampleMeasurementsForGrayTint(double tint, std::vector<CVCALC_CColorComposition>& compositions,
                                         std::vector<CVCALC_CLab>& labs) const;
    int SearchGrayCompositionFromSamples(double tint, CVCALC_CColorComposition& composition, int mode,
                                         double factor) const;
    // The gray table of the measurement report; the title is not printed.
    virtual std::string toString(int level, const CVCALC_CMeasurement_i& measurement, const char* title) const;

    bool IsComplete() const { return mComplete; }
    CVCALC_CGraySetup_i* GetGraySetup() const { return mGraySetup; }
    const CVCALC_CColorSample& GetMeasuredPaper() const { return mMeasuredPaper; }
    const CVCALC_CColorSample& GetMeasuredSolid() const { return mMeasuredSolid; }
    const CVCALC_GrayMeasurementMap& GetGrayTints() const { return mGrayTints; }
    const CVCALC_GraySampleGrid& GetSampleGrid() const { return mSampleGrid; }
    int GetGridSize() const { return mGridSize; }
    void SetErrorHandler(CErrorHandler* errorHandler) { mErrorHandler = errorHandler; }

private:
    void applyCompletionRule();

    CErrorHandler* mErrorHandler;
    bool mComplete = false;
    CVCALC_CGraySetup_i* mGraySetup;
    EMeasurementType mType;
    CVCALC_CColorSample mMeasuredPaper;
    CVCALC_CColorSample mMeasuredSolid;
    CVCALC_GrayMeasurementMap mGrayTints;
    CVCALC_GrayFinderPatches mGrayFinderPatches;
    std::vector<CVCALC_CColorSample> mMeasuredSolids;
    CVCALC_GraySampleGrid mSampleGrid;
    int mGridSize = 3;
};

} // namespace CorvaneCalculator
