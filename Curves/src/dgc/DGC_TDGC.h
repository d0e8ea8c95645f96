// The DGC curve: measured value pairs, the parameters of the compensation fit, the fitted
// segment chain, the compensation table and the dot gain data, with every operation on them.
#pragma once

#include "dgc/DGC_TOptimizedCurve.h"
#include "dgc/SegmentChain.h"

#include <Sarnith/Curve.h>
#include <Sarnith/Sarnith_export.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Sarnith {

class Sarnith_TResource;
class SegmentChainWalker;

// Where the compensation table comes from.
enum DGC_CompensationValsFlag {
    derivedFormBezier = 0,  // sampled from the fitted curve, refilled whenever needed
    externalData = 1,       // given from outside, never refilled
    needsRecalculation = 2, // kept by the XML form only; treated like derivedFormBezier
};

class SARNITH_EXPORT DGC_TDGC : public TCurve {
public:
    // A new curve with the pairs (0, 0) and (100, 100), recalculated, not marked changed.
    DGC_TDGC();
    // The record defaults without any pair and without calculation: the start of the readers.
    explicit DGC_TDGC(Sarnith_TResourceMgr* manager);
    // (0, 0), (100, 100) and the given pairs (y as densities when isDensity), one recalculation.
    DGC_TDGC(const double* x, const double* y, int count, int isDensity);
    DGC_TDGC(const DGC_TDGC& other);
    DGC_TDGC& operator=(const DGC_TDGC&) = delete;
    ~DGC_TDGC() override;

    // Curve interface.
    _dgc_tcurve_segment* GetCompensationCurve(double scale, const Sarnith_TContext& context) override;
    double GetCompensationValue(double x, const Sarnith_TContext& context) override;
    double GetCompensationValueInverted(double y, const Sarnith_TContext& context) override;
    int GetCompensationTable(int n, double* out, const Sarnith_TContext& context) override;
    int GetCompensationTableAdvanced(int n, const double* in, double* out,
                                     const Sarnith_TContext& context) override;
    double GetDotGainValue(double x, const Sarnith_TContext& context) override;
    int GetDotGainTable(int n, double* out, const Sarnith_TContext& context) override;
    int GetDotGainTableAdvanced(int n, const double* in, double* out,
                                const Sarnith_TContext& context) override;
    int WriteByteStream(char** buffer) override;
    int IsContextSensitive() const override { return 0; }
    int IsStrategy() const override { return 0; }
    std::string GetFileExtension() const override;
    int GetCurveType() const override;
    int GetDependentResources(std::vector<std::string>& list) const override;
    void GetVersion(int* major, int* minor) const override;

    // Record defaults (also used by the readers before they fill the record).
    void InitDefaults();

    // Recalculation.
    int Recalculate();
    int CalculateCompensationSegments();
    int CalculateCompensationValues();
    int CalculateDotGainSegments();
    int CalculateDotGainValues();
    // A walker carries the chain position from one value of a table to the next.
    double CompensationValueAt(double x, SegmentChainWalker* walker = nullptr);
    double EvaluateSegments(const _dgc_tcurve_segment* chain, double x, SegmentChainWalker* walker = nullptr);
    double DotGainValueAt(double x, SegmentChainWalker* walker);

    // Accessors.
    double GetSmoothingFactor() const { return SmoothingFactor; }
    int GetMeasuredValues(double* x, double* y, int asDensity) const;
    int GetMeasuredValue(double* out, int which, int index, int asDensity) const;
    int GetBumpParams(double* out) const;
    int GetReference(char* buffer, int size) const;
    int GetAnnotation(char* buffer, int size) const;

    // Setters that recalculate: 0, or -1 when the recalculation fails (the value stays).
    int SetSmoothingFactor(double value);
    int SetMaxDensity(double value);
    int SetMinValue(double value);
    int SetMaxValue(double value);
    int SetKeep0(int value);
    int SetKeep0Range(double value);
    int SetKeep100(int value);
    int SetOptimize(int value);
    int SetBumpLeft(int value);
    int SetLeftDerivativeValue(double value);
    int SetLeftBumpRange(double value);

    // Setters without recalculation.
    int SetLeftMeasuredType(int value);
    int SetRightMeasuredType(int value);
    int SetCompensationValues(int count, const double* values);
    void SetSaveFormat(int format) { SaveFormat = format; }
    int SetAnnotation(const char* text);
    int SetReference(int use, const char* name, Sarnith_TResourceMgr* manager);

    // Measured value editing; pairs stay ordered by x, then y, without duplicates.
    int AddMeasuredValue(double x, double y, int isDensity, int recalculate);
    int AddMeasuredValues(int count, const double* xs, const double* ys, int isDensity);
    int DeleteMeasuredValue(double x, double y, int isDensity);
    int DeleteMeasuredValueByIndex(int index);
    int ChangeMeasuredValue(double xOld, double yOld, double xNew, double yNew, int isDensity);
    int ChangeMeasuredValueByIndex(int which, int index, double value, int isDensity);
    int SwapMeasuredValues();

    // Murray-Davies conversions with MaxDensity.
    double DensityToPercent(double density) const;
    double PercentToDensity(double percent) const;

    void SetStatus(int code) { status = code; }

    // The record. Units: percent unless said otherwise.
    int CompensationValsFlag = derivedFormBezier;
    int SaveFormat = 0; // 1 XML, 2 text, other values binary
    uint8_t VersionMajor = 0;
    uint8_t VersionMinor = 2;
    bool SegmentsInOneBlock = false; // Segments is one allocation (as the readers build it)
    int NrOfMeasuredValues = 0;
    int MeasuredRange = 10000;
    std::vector<double> MeasuredX; // nominal tone values
    std::vector<double> MeasuredY; // measured (printed) tone values
    int NrOfCompensationValues = 256;
    int CompensationRange = 10000;
    std::vector<double> CompensationValues; // empty: not calculated yet
    int NrOfSegments = 0;
    _dgc_tcurve_segment* Segments = nullptr;
    std::vector<uint8_t> ExtraData;
    std::vector<uint8_t> Annotation; // UTF-16 code units, big-endian, no terminator
    std::string Reference;           // empty: no reference
    std::unique_ptr<Sarnith_TResource> ReferenceResource;
    double MinValue = 0.0;
    double MaxValue = 100.0;
    double Keep0Range = 0.0;
    double MaxDensity = 2.1;
    double SmoothingFactor = 0.03;
    uint8_t GUIFlags[8] = {};
    int Keep0 = 1;
    int Keep100 = 1;
    int LeftMeasuredType = 1;
    int RightMeasuredType = 1;
    int Optimize = 0;
    int BumpLeft = 0;
    double LeftDerivativeValue = 1.0; // a slope
    double LeftBumpRange = 10.0;
    int NrOfDotGainValues = 256;
    std::vector<double> DotGainValues;
    int NrOfDotGainSegments = 0;
    _dgc_tcurve_segment* DotGainSegments = nullptr;
    std::unique_ptr<DGC_TOptimizedCurve> DotGainCurve;
    double BumpParams[6] = {};

private:
    // Bisection indexes of the two chains for single values and inverses.
    SegmentChainIndex CompensationIndex;
    SegmentChainIndex DotGainIndex;
    // During a recalculation of the optimised algorithm: the plain fit of the measured pairs
    // made for the compensation, which is also the fit the dot gain curve is read from.
    std::unique_ptr<DGC_TOptimizedCurve> PlainFit;
    bool KeepPlainFit = false;
    // The nodes of the dot gain chain a new dot gain chain replaces, refilled by it.
    _dgc_tcurve_segment* SpareDotGainNodes = nullptr;
    // Keeps a compensation fit as PlainFit when it is the plain fit.
    void KeepAsPlainFit(std::unique_ptr<DGC_TOptimizedCurve> curve);

    _dgc_tcurve_segment* MakeCompensationSegments();
    _dgc_tcurve_segment* MakeReferencedCompensationSegments(DGC_TDGC& reference);
    _dgc_tcurve_segment* MakeDotGainSegments();
    // The segment array of a finished curve as a chain; null (status -1) when a bounded loop
    // of its calculation ran out of iterations.
    // The compensation chain is made as one block (SegmentsInOneBlock), the dot gain chain node by
    // node.
    _dgc_tcurve_segment* ChainOf(DGC_TCurve& curve, bool oneBlock = true);
    // The number of segments of the chain ChainOf made last.
    int LastChainLength = 0;
    void ReleaseSegments();
    void ReleaseDotGainSegments();
    // Sets the changed flag and recalculates; logs the failure with the text.
    int StoreAndRecalculate(const std::string& what);
    // Stores the pair arrays with the pair at position inserted; false when out of memory.
    bool InsertPair(int position, double x, double y);
};

// Writers of the save formats, installed by the file format code; WriteByteStream writes
// nothing without one. The text writer gets the decimal separator.
using DgcByteStreamWriter = int (*)(DGC_TDGC& curve, char** buffer, char separator);
SARNITH_EXPORT void RegisterDgcWriter(int saveFormat, DgcByteStreamWriter writer);

} // namespace Sarnith
