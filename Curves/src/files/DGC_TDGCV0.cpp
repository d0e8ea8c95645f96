// Reading the old-format header (V8 and V9 forms) and the old-format curve's answers.
#include "files/DGC_TDGCV0.h"

#include "CurveRegistry.h"
#include "Log.h"
#include "dgc/DGC_TDGC.h"

#include <Sarnith/ResourceMgr.h>

#include <NumberText/NumberText.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace Sarnith {

namespace {

constexpr int kInputResolution = 200;
constexpr int kValueResolution = 255;

void LogOldFormatProgress(const std::string& text)
{
    LogMessage(LOG_PROGRESS, SARNITH_SEVERITY_INFO, text);
}

TCurve* ReadOldKind(const char* bytes, size_t size, const std::string&, Sarnith_TResourceMgr* manager)
{
    return new (std::nothrow) DGC_TDGCV0(bytes, size, manager);
}

TCurve* CopyOldKind(const TCurve& source)
{
    return new (std::nothrow) DGC_TDGCV0(static_cast<const DGC_TDGCV0&>(source));
}

TCurve* UpgradeOldKind(const TCurve& source, Sarnith_TResourceMgr* manager, const std::string&)
{
    auto* curve = new (std::nothrow) DGC_TDGC(manager);
    if (curve)
        UpgradeFromOldFormat(static_cast<const DGC_TDGCV0&>(source), manager, *curve);
    return curve;
}

const CurveKindRegistrar oldKindRegistrar(SARNITH_TYPE_DGCV0, &ReadOldKind, &CopyOldKind);
const CurveConversionRegistrar oldKindUpgrade(SARNITH_TYPE_DGCV0, SARNITH_TYPE_DGC, &UpgradeOldKind);

} // namespace

DGC_TDGCV0::DGC_TDGCV0(const char* bytes, size_t size, Sarnith_TResourceMgr* manager)
{
    resourceManager = manager;
    auto damaged = [&](const std::string& what) {
        LogError("The old-format DGC file is damaged: " + what);
        status = -53;
    };
    if (!bytes || size < 512) {
        damaged("it is shorter than 512 bytes");
        return;
    }
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    LeadingWords[0] = static_cast<uint16_t>(b[0] | (b[1] << 8));
    LeadingWords[1] = static_cast<uint16_t>(b[2] | (b[3] << 8));
    std::memcpy(CompensationBytes, b + 4, 201);
    std::memcpy(ReservedBytes, b + 205, 51);
    const uint32_t count =
        uint32_t(b[256]) | (uint32_t(b[257]) << 8) | (uint32_t(b[258]) << 16) | (uint32_t(b[259]) << 24);
    std::memcpy(MeasuredBytes, b + 260, 200);
    MinValueByte = b[460];
    MaxValueByte = b[461];
    ReferenceFlag = b[462];
    Keep0Flag = b[463];
    Keep100Flag = b[464];
    Keep0RangeByte = b[465];
    std::memcpy(ReservedBytes2, b + 466, 24);
    std::memcpy(ReferenceName, b + 490, 21);
    ReferenceName[21] = '\0';
    FormByte = b[511];

    if (IsLogWanted(LOG_DEBUG)) {
        LogMessage(LOG_DEBUG, SARNITH_SEVERITY_INFO, "201 values that were read from old DGC file:");
        for (int i = 0; i < 201; ++i)
            LogMessage(LOG_DEBUG, SARNITH_SEVERITY_INFO,
                       NumberText::format("#%d: %u", i, CompensationBytes[i]));
    }
    // The measured area holds 200 bytes; the name field must end within its 21 bytes.
    if (count > 200) {
        damaged("it counts more measured bytes than its measured area holds");
        return;
    }
    if (std::memchr(b + 490, 0, 21) == nullptr) {
        damaged("its reference name has no end");
        return;
    }
    MeasuredByteCount = static_cast<int>(count);

    if (FormByte == 1) {
        LogOldFormatProgress("Vepra V9 DGC file format");
        return;
    }
    if (FormByte != 0) {
        status = -2;
        return;
    }
    if (MeasuredByteCount > 3) {
        LogOldFormatProgress("Vepra V8 DGC file format");
        LogOldFormatProgress("Upgrading to Rurare V9 DGC file format...");
        MeasuredByteCount -= 3;
        const int k = MeasuredByteCount;
        // The V8 form keeps minimum and maximum in percent behind the pairs.
        MaxValueByte = static_cast<uint8_t>(2 * MeasuredBytes[k]);
        MinValueByte = static_cast<uint8_t>(2 * MeasuredBytes[k + 1]);
        const uint8_t f = MeasuredBytes[k + 2];
        if ((f & 1) == 0) {
            ReferenceFlag = 1;
            if (ReferenceName[0] == '\0')
                std::strcpy(ReferenceName, "ref");
        } else {
            ReferenceFlag = 0;
        }
        Keep0Flag = (f >> 1) & 1;
        Keep100Flag = (f >> 2) & 1;
        Keep0RangeByte = 0;
        if ((f & 8) != 0) {
            int last = -1;
            while (last + 1 < 201 && CompensationBytes[last + 1] == 0)
                ++last;
            Keep0RangeByte = static_cast<uint8_t>(std::max(last, 0));
        }
    } else {
        LogOldFormatProgress("Vepra V8 DGC file format without measured values (written by Quillabor)");
        LogOldFormatProgress("Upgrading from Vepra V8 to V9 DGC file format...");
        MinValueByte = 0;
        MaxValueByte = 200;
        ReferenceFlag = 0;
        Keep0Flag = 0;
        Keep100Flag = 0;
        Keep0RangeByte = 0;
        int at = 0;
        for (int i = 0; i <= 5; ++i) {
            MeasuredBytes[at++] = CompensationBytes[2 * i];
            MeasuredBytes[at++] = static_cast<uint8_t>(2 * i);
        }
        for (int j = 0; j <= 18; ++j) {
            MeasuredBytes[at++] = CompensationBytes[20 + 10 * j];
            MeasuredBytes[at++] = static_cast<uint8_t>(10 * (j + 2));
        }
        MeasuredByteCount = at;
    }
    FormByte = 1;
}

DGC_TDGCV0::~DGC_TDGCV0() = default;

_dgc_tcurve_segment* DGC_TDGCV0::GetCompensationCurve(double, const Sarnith_TContext&)
{
    return nullptr;
}

double DGC_TDGCV0::GetCompensationValue(double x, const Sarnith_TContext&)
{
    std::vector<double> work;
    double value = 0.0;
    try {
        work.resize(kValueResolution + 1);
    } catch (const std::bad_alloc&) {
        return -100.0 / kValueResolution;
    }
    if (SmoothOldValue(CompensationBytes, work.data(), kInputResolution, kValueResolution, x, &value) != 0)
        return -100.0 / kValueResolution;
    return value * 100.0 / kValueResolution;
}

double DGC_TDGCV0::GetCompensationValueInverted(double, const Sarnith_TContext&)
{
    return -1.0;
}

int DGC_TDGCV0::GetCompensationTable(int n, double* out, const Sarnith_TContext& context)
{
    if (n <= 0 || !out)
        return 0;
    if (n == 1) {
        out[0] = GetCompensationValue(0.0, context);
        return 0;
    }
    const int m = n - 1;
    SmoothOldTable(CompensationBytes, out, kInputResolution, m);
    for (int j = 0; j < n; ++j)
        out[j] *= 100.0 / m;
    if (IsLogWanted(LOG_DEBUG)) {
        LogMessage(
            LOG_DEBUG, SARNITH_SEVERITY_INFO,
            NumberText::format("DGC curve after bezier smoothing and rescale to default range (%f)", 100.0));
        for (int j = 0; j < n; ++j)
            LogMessage(LOG_DEBUG, SARNITH_SEVERITY_INFO,
                       NumberText::format("x %f y %f ", j * 100.0 / m, out[j]));
    }
    return 0;
}

int DGC_TDGCV0::GetCompensationTableAdvanced(int n, const double* in, double* out,
                                             const Sarnith_TContext& context)
{
    for (int i = 0; i < n; ++i)
        out[i] = GetCompensationValue(in[i], context);
    return 0;
}

double DGC_TDGCV0::GetDotGainValue(double, const Sarnith_TContext&)
{
    return 0.0;
}

int DGC_TDGCV0::GetDotGainTable(int, double*, const Sarnith_TContext&)
{
    return -1;
}

int DGC_TDGCV0::GetDotGainTableAdvanced(int, const double*, double*, const Sarnith_TContext&)
{
    return -1;
}

std::string DGC_TDGCV0::GetFileExtension() const
{
    return ".dgc";
}

int DGC_TDGCV0::GetCurveType() const
{
    return SARNITH_TYPE_DGCV0;
}

int DGC_TDGCV0::GetDependentResources(std::vector<std::string>& list) const
{
    if (ReferenceFlag == 0)
        return 0;
    const std::string path = std::string("refdgc/") + ReferenceName + ".dgc";
    if (std::find(list.begin(), list.end(), path) == list.end())
        list.push_back(path);
    return 0;
}

void DGC_TDGCV0::GetVersion(int* major, int* minor) const
{
    *major = 0;
    *minor = 0;
}

} // namespace Sarnith
