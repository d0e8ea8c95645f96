// DGC curve: construction, copying and the curve interface (values, tables, dot gain, kind).
#include "dgc/DGC_TDGC.h"

#include "CurveRegistry.h"
#include "Log.h"
#include "dgc/DgcConstants.h"
#include "dgc/SegmentChain.h"
#include "dgc/SolveCubic.h"

#include <Sarnith/Resource.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <new>

namespace Sarnith {

namespace {

std::map<int, DgcByteStreamWriter>& Writers()
{
    static std::map<int, DgcByteStreamWriter> writers;
    return writers;
}

// The save format a writer is registered under: 1 XML, 2 text, 0 for every binary value.
int WriterKey(int saveFormat)
{
    return saveFormat == 1 || saveFormat == 2 ? saveFormat : 0;
}

TCurve* CopyDGC(const TCurve& source)
{
    return new (std::nothrow) DGC_TDGC(static_cast<const DGC_TDGC&>(source));
}

// The copier of the kind; the reader belongs to the file formats and is kept when it registered
// first (whichever registers later keeps the other's reader or brings its own).
struct DgcCopierRegistration {
    DgcCopierRegistration()
    {
        RegisterCurveKind(SARNITH_TYPE_DGC, FindCurveReader(SARNITH_TYPE_DGC), &CopyDGC);
    }
} dgcCopierRegistration;

} // namespace

void RegisterDgcWriter(int saveFormat, DgcByteStreamWriter writer)
{
    Writers()[WriterKey(saveFormat)] = writer;
}

DGC_TDGC::DGC_TDGC()
{
    InitDefaults();
    const bool ok = AddMeasuredValue(0.0, 0.0, 0, 1) >= 0 && AddMeasuredValue(100.0, 100.0, 0, 1) >= 0;
    if (ok)
        changed = 0;
    else
        status = -1;
}

DGC_TDGC::DGC_TDGC(Sarnith_TResourceMgr* manager)
{
    resourceManager = manager;
    InitDefaults();
}

DGC_TDGC::DGC_TDGC(const double* x, const double* y, int count, int isDensity)
{
    InitDefaults();
    bool ok = AddMeasuredValue(0.0, 0.0, 0, 1) >= 0 && AddMeasuredValue(100.0, 100.0, 0, 1) >= 0;
    for (int i = 0; ok && i < count; ++i)
        ok = AddMeasuredValue(x[i], y[i], isDensity, 0) >= 0;
    if (ok)
        ok = Recalculate() >= 0;
    changed = 1;
    if (!ok)
        status = -1;
}

DGC_TDGC::DGC_TDGC(const DGC_TDGC& other) : TCurve()
{
    InitDefaults();
    try {
        status = other.status;
        VersionMajor = other.VersionMajor;
        VersionMinor = other.VersionMinor;
        NrOfMeasuredValues = other.NrOfMeasuredValues;
        MeasuredRange = other.MeasuredRange;
        MeasuredX = other.MeasuredX;
        MeasuredY = other.MeasuredY;
        NrOfCompensationValues = other.NrOfCompensationValues;
        CompensationRange = other.CompensationRange;
        ExtraData = other.ExtraData;
        Annotation = other.Annotation;
        Reference = other.Reference;
        if (!Reference.empty() && other.ReferenceResource)
            ReferenceResource = std::make_unique<Sarnith_TResource>(*other.ReferenceResource);
        MinValue = other.MinValue;
        MaxValue = other.MaxValue;
        Keep0Range = other.Keep0Range;
        MaxDensity = other.MaxDensity;
        SmoothingFactor = other.SmoothingFactor;
        std::copy(std::begin(other.GUIFlags), std::end(other.GUIFlags), std::begin(GUIFlags));
        Keep0 = other.Keep0;
        Keep100 = other.Keep100;
        LeftMeasuredType = other.LeftMeasuredType;
        RightMeasuredType = other.RightMeasuredType;
        Optimize = other.Optimize;
        BumpLeft = other.BumpLeft;
        LeftDerivativeValue = other.LeftDerivativeValue;
        LeftBumpRange = other.LeftBumpRange;
    } catch (const std::bad_alloc&) {
        status = -1;
        return;
    }
    CalculateCompensationSegments();
    changed = 1;
}

DGC_TDGC::~DGC_TDGC()
{
    ReleaseSegments();
    ReleaseDotGainSegments();
}

void DGC_TDGC::InitDefaults()
{
    CompensationValsFlag = derivedFormBezier;
    SaveFormat = 0;
    VersionMajor = 0;
    VersionMinor = 2;
    NrOfMeasuredValues = 0;
    MeasuredRange = 10000;
    MeasuredX.clear();
    MeasuredY.clear();
    NrOfCompensationValues = 256;
    CompensationRange = 10000;
    CompensationValues.clear();
    ReleaseSegments();
    ExtraData.clear();
    Annotation.clear();
    Reference.clear();
    ReferenceResource.reset();
    MinValue = 0.0;
    MaxValue = 100.0;
    Keep0Range = 0.0;
    MaxDensity = 2.1;
    SmoothingFactor = kDgcDefaultSmoothingFactor;
    std::fill(std::begin(GUIFlags), std::end(GUIFlags), 0);
    Keep0 = 1;
    Keep100 = 1;
    LeftMeasuredType = 1;
    RightMeasuredType = 1;
    Optimize = 0;
    BumpLeft = 0;
    LeftDerivativeValue = 1.0;
    LeftBumpRange = 10.0;
    NrOfDotGainValues = 256;
    DotGainValues.clear();
    ReleaseDotGainSegments();
    DotGainCurve.reset();
    std::fill(std::begin(BumpParams), std::end(BumpParams), 0.0);
}

void DGC_TDGC::ReleaseSegments()
{
    CompensationIndex.Forget();
    FreeSegmentChain(Segments, SegmentsInOneBlock);
    Segments = nullptr;
    SegmentsInOneBlock = false;
    NrOfSegments = 0;
}

void DGC_TDGC::ReleaseDotGainSegments()
{
    DotGainIndex.Forget();
    FreeSegmentChain(DotGainSegments, false);
    DotGainSegments = nullptr;
    NrOfDotGainSegments = 0;
    FreeSegmentChain(SpareDotGainNodes, false);
    SpareDotGainNodes = nullptr;
}

_dgc_tcurve_segment* DGC_TDGC::GetCompensationCurve(double scale, const Sarnith_TContext&)
{
    // A scale of zero or below has no coordinate system to map into.
    if (!(scale > 0.0))
        return nullptr;
    if (NrOfSegments < 1)
        Recalculate();
    if (NrOfSegments < 1 || Segments == nullptr)
        return nullptr;
    return CopySegmentChain(Segments, scale);
}

double DGC_TDGC::GetCompensationValue(double x, const Sarnith_TContext&)
{
    return CompensationValueAt(x);
}

double DGC_TDGC::GetCompensationValueInverted(double y, const Sarnith_TContext&)
{
    status = 0;
    if (Segments == nullptr) {
        if (Recalculate() < 0)
            return -1.0;
        if (Segments == nullptr) {
            status = -21;
            return -1.0;
        }
    }
    if (y <= MinValue)
        return Keep0Range;
    if (y > MaxValue)
        return 100.0;
    // The first segment that starts at 100 or whose end value reaches y.
    bool pastEnd = false;
    const _dgc_tcurve_segment* s = nullptr;
    const _dgc_tcurve_segment* last = nullptr;
    CompensationIndex.FindInverse(Segments, NrOfSegments, y, &pastEnd, &s, &last);
    if (pastEnd)
        return Keep100 > 0 ? 100.0 : MaxValue;
    if (s != nullptr) {
        double x = 0.0;
        SolveCubicInInterval(s->a, s->b, s->c, s->d, s->Xb, s->Xe, y, kDgcInversionTolerance, &x);
        return x;
    }
    return last != nullptr ? last->Xe : 100.0;
}

int DGC_TDGC::GetCompensationTable(int n, double* out, const Sarnith_TContext&)
{
    if (n <= 0 || out == nullptr)
        return 0;
    if (n == NrOfCompensationValues && static_cast<int>(CompensationValues.size()) >= n) {
        std::copy_n(CompensationValues.begin(), n, out);
        return 0;
    }
    if (n != NrOfCompensationValues && CompensationValsFlag == externalData) {
        // Resampled so that the first and the last stored value are both reached.
        const int m = static_cast<int>(CompensationValues.size());
        if (m == 0)
            return -1;
        for (int i = 0; i < n; ++i) {
            const double p = n > 1 ? static_cast<double>(i) * (m - 1) / (n - 1) : 0.0;
            if (p <= 0.0) {
                out[i] = CompensationValues[0];
            } else if (p >= m - 1) {
                out[i] = CompensationValues[m - 1];
            } else {
                const int k = static_cast<int>(std::floor(p));
                const double t = p - k;
                out[i] = CompensationValues[k] + t * (CompensationValues[k + 1] - CompensationValues[k]);
            }
        }
        return 0;
    }
    if (n != NrOfCompensationValues) {
        CompensationValues.clear();
        NrOfCompensationValues = n;
    }
    if (CalculateCompensationValues() < 0 || static_cast<int>(CompensationValues.size()) < n)
        return -1;
    std::copy_n(CompensationValues.begin(), n, out);
    return 0;
}

int DGC_TDGC::GetCompensationTableAdvanced(int n, const double* in, double* out, const Sarnith_TContext&)
{
    SegmentChainWalker walker;
    for (int i = 0; i < n; ++i) {
        status = 0;
        if (Segments == nullptr) {
            if (Recalculate() < 0) {
                out[i] = -1.0;
                continue;
            }
            if (Segments == nullptr) {
                status = -21;
                out[i] = -1.0;
                continue;
            }
        }
        if (in[i] >= 100.0) {
            out[i] = Keep100 > 0 ? 100.0 : MaxValue;
            continue;
        }
        double value = -1.0;
        if (!walker.Evaluate(Segments, std::max(in[i], 0.0), &value)) {
            status = -20;
            value = -1.0;
        }
        out[i] = value;
    }
    return 0;
}

double DGC_TDGC::GetDotGainValue(double x, const Sarnith_TContext&)
{
    return DotGainValueAt(x, nullptr);
}

double DGC_TDGC::DotGainValueAt(double x, SegmentChainWalker* walker)
{
    if (Optimize == 0) {
        status = 0;
        if (DotGainSegments == nullptr && CalculateDotGainSegments() < 0)
            return -1.0;
        if (DotGainSegments == nullptr) {
            status = -21;
            return -1.0;
        }
        return EvaluateSegments(DotGainSegments, x, walker);
    }
    if (!DotGainCurve) {
        DotGainCurve = std::make_unique<DGC_TOptimizedCurve>(MeasuredY.data(), MeasuredX.data(),
                                                             NrOfMeasuredValues, SmoothingFactor);
    }
    const double value = 100.0 * DotGainCurve->GetInverseValue(x / 100.0);
    if (value < -0.0001)
        return 0.0;
    if (value > 100.0001)
        return 100.0;
    return value;
}

int DGC_TDGC::GetDotGainTable(int n, double* out, const Sarnith_TContext&)
{
    if (n <= 0 || out == nullptr)
        return 0;
    if (n == NrOfDotGainValues && static_cast<int>(DotGainValues.size()) >= n) {
        std::copy_n(DotGainValues.begin(), n, out);
        return 0;
    }
    if (n != NrOfDotGainValues) {
        DotGainValues.clear();
        NrOfDotGainValues = n;
    }
    if (CalculateDotGainValues() < 0 || static_cast<int>(DotGainValues.size()) < n)
        return -1;
    std::copy_n(DotGainValues.begin(), n, out);
    return 0;
}

int DGC_TDGC::GetDotGainTableAdvanced(int n, const double* in, double* out, const Sarnith_TContext&)
{
    SegmentChainWalker walker;
    for (int i = 0; i < n; ++i)
        out[i] = DotGainValueAt(in[i], &walker);
    return 0;
}

int DGC_TDGC::WriteByteStream(char** buffer)
{
    *buffer = nullptr;
    auto it = Writers().find(WriterKey(SaveFormat));
    if (it == Writers().end() || it->second == nullptr)
        return 0;
    return it->second(*this, buffer, SaveFormat == 2 ? ',' : '.');
}

std::string DGC_TDGC::GetFileExtension() const
{
    if (SaveFormat == 1)
        return ".dgcx";
    if (SaveFormat == 2)
        return ".txt"; // with its dot, so a saved text file is "name.txt"
    return ".dgc";
}

int DGC_TDGC::GetCurveType() const
{
    return SARNITH_TYPE_DGC;
}

int DGC_TDGC::GetDependentResources(std::vector<std::string>& list) const
{
    if (Reference.empty())
        return 0;
    if (ReferenceResource) {
        ReferenceResource->Pack(list);
        return 0;
    }
    const std::string path = "refdgc/" + Reference + ".dgc";
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(path);
    return 0;
}

void DGC_TDGC::GetVersion(int* major, int* minor) const
{
    *major = VersionMajor;
    *minor = VersionMinor;
}

int DGC_TDGC::GetMeasuredValues(double* x, double* y, int asDensity) const
{
    for (int i = 0; i < NrOfMeasuredValues; ++i) {
        x[i] = MeasuredX[i];
        y[i] = asDensity != 0 ? PercentToDensity(MeasuredY[i]) : MeasuredY[i];
    }
    return 0;
}

double DGC_TDGC::DensityToPercent(double density) const
{
    const double full = 1.0 - std::pow(10.0, -MaxDensity);
    // A solid density of 0 gives no scale to convert into.
    if (std::fabs(full) < 1e-12)
        return 0.0;
    return std::fabs((1.0 - std::pow(10.0, -density)) / full) * 100.0;
}

double DGC_TDGC::PercentToDensity(double percent) const
{
    const double argument = 1.0 - (1.0 - std::pow(10.0, -MaxDensity)) * percent / 100.0;
    if (!(argument > 0.0))
        return MaxDensity;
    return std::fabs(std::log10(argument));
}

} // namespace Sarnith
