// New CGATS charts on a layout: from instrument measurements, from a measured chart placed by
// position, identifier or name, from prepared tables, and measured CMYK charts mapped onto the
// standard layouts.
#include <Brimtal/CVCALC_TCGats.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <Cadrillo/Cadrillo.h>

#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TOneMeasurement.h>

#include <Brimtal/CErrorHandler.h>
#include <Brimtal/CMSWrapper.h>
#include <Brimtal/CVCALC_CFileSpecs.h>
#include <Brimtal/CVCALC_Utilities.h>

#include "TCGatsHelpers.h"

namespace CorvaneCalculator {

namespace {

const char* const kMakeFunction = "CorvaneCalculator::CVCALC_TCGats::MakeCGATSFromMeasurement";
const char* const kMergeFunction = "CorvaneCalculator::CVCALC_TCGats::MergeCGATSData";
const char* const kMappedFunction = "CorvaneCalculator::CVCALC_TCGats::CreateCMYKMappedCgats";
const int kBands = 36;
const double kFirstBand = 380.0;
const double kBandStep = 10.0;

// The tables a new chart is made of, one row per layout sample.
struct Tables {
    TCgats::Rows coordinates;
    TCgats::Rows lab;
    TCgats::Rows xyz;
    TCgats::Rows spectra;
    std::vector<double> waveLengths;
    std::vector<std::string> names;
    bool anySpectrum = false;
    bool everySpectrum = true;

    explicit Tables(std::size_t n)
        : coordinates(n), lab(n, std::vector<double>(3, 0.0)), xyz(n, std::vector<double>(3, 0.0)),
          spectra(n, std::vector<double>(kBands, 0.0))
    {
        for (int i = 0; i < kBands; ++i)
            waveLengths.push_back(kFirstBand + kBandStep * i);
    }
};

// The default colorimetry of the wrapper and the white of its illuminant and observer.
struct Colorimetry {
    TIlluminant* illuminant;
    TObserver* observer;
    TMeasGeom* geometry;
    double white[3] = {0.0, 0.0, 0.0};

    Colorimetry()
    {
        CMSWrapper* wrapper = CMSWrapper::getCMSWrapper();
        illuminant = wrapper->WRAP_TCMS_GetDefaultIlluminant();
        observer = wrapper->WRAP_TCMS_GetDefaultObserver();
        geometry = wrapper->WRAP_TCMS_GetDefaultGeometry();
        TIlluminantAndObserver(illuminant, observer, kBands).GetXYZWhite(white);
    }
};

// Lab, XYZ and spectral row of sample i from one measurement.
void fillColour(const TOneMeasurement& m, const Colorimetry& c, Tables& t, std::size_t i)
{
    m.GetLAB(c.illuminant, c.observer, c.white, t.lab[i].data());
    m.GetXYZ(c.illuminant, c.observer, t.xyz[i].data());
    if (!m.GetSpectrum()) {
        t.everySpectrum = false;
        return;
    }
    t.anySpectrum = true;
    double start = 0.0;
    double interval = 0.0;
    int count = 0;
    const std::vector<double> values = m.GetUniformSpectrum(&start, &interval, &count);
    if (start == kFirstBand && count == kBands && values.size() == static_cast<std::size_t>(kBands))
        t.spectra[i] = values;
}

std::vector<std::string> inkNamesOf(const std::vector<CVCALC_CInk>& inks)
{
    std::vector<std::string> names;
    for (const CVCALC_CInk& ink : inks)
        names.push_back(std::string(ink.GetInkBookName()) + "/" + ink.GetInkName());
    return names;
}

// A kernel chart from the tables and inks; null with the event recorded when it fails. The
// device values are CMYK fields for four channels, channel fields otherwise, and the inks
// are written only when there is one per channel.
std::unique_ptr<TCgats> newKernelChart(const Tables& t, bool withSpectra,
                                       const std::vector<CVCALC_CInk>& inks, CErrorHandler* handler,
                                       const char* function)
{
    const std::size_t channels = t.coordinates.empty() ? 0 : t.coordinates[0].size();
    std::vector<std::string> inkNames = inkNamesOf(inks);
    if (inkNames.size() != channels)
        inkNames.clear();
    static const TCgats::Rows none;
    std::unique_ptr<TCgats> chart(new (std::nothrow) TCgats(100.0, 0.0, t.coordinates, t.lab, t.xyz,
                                                            withSpectra ? t.spectra : none, t.waveLengths,
                                                            t.names, inkNames, 0, 0, 0, channels != 4));
    if (!chart) {
        handler->SetEvent(function, -2, CErrorHandler::eError, "Error in creating new CGATS object");
        return nullptr;
    }
    if (chart->GetErrorCode() != 0) {
        handler->SetFormattedEvent(function, -1, CErrorHandler::eError,
                                   "Error [%s] in creating CGATS file from measurements",
                                   chart->GetErrorMsg());
        return nullptr;
    }
    return chart;
}

} // namespace

// Adds the layout information, wraps the chart under "<layout>_merged" with the layout's tags
// and today's date. Null only when wrapping could not be done at all.
CVCALC_TCGats* CVCALC_TCGats::newMergedChart(TCgats& chart, int inkSet, const char* function) const
{
    int rows = 0;
    int cols = 0;
    GetRowsCols(rows, cols);
    const int added =
        chart.AddLayoutInfo(rows, cols, GetNrOfPages(), IsZandorLayout() ? 1 : 0, GetPatchHeight(),
                            GetPatchWidth(), GetGapSizeY(), GetGapSizeX(), keywordInteger(34, 0),
                            keywordInteger(35, -1), inkSet, keywordInteger(40, 0), nullptr);
    if (added != 0)
        handler()->SetFormattedEvent(function, -2, CErrorHandler::eError,
                                     "Error %d in TCMS_CGATSAddLayoutInfo()", added);
    auto* merged = new CVCALC_TCGats(&chart, (mCgatsFileName + "_merged").c_str(), handler());
    TInfoTags tags = getInfoTags();
    tags.created = GetCurrentDateTime_ISO80601Format();
    merged->setInfoTags(tags);
    return merged;
}

int CVCALC_TCGats::MakeCGATSFromMeasurement(const std::vector<const TOneMeasurement*>& measurements,
                                            const std::vector<CVCALC_CInk>& inks,
                                            CVCALC_TCGats** output) const
{
    if (!output)
        return handler()->SetEvent(kMakeFunction, -1, CErrorHandler::eError, "No output given");
    *output = nullptr;
    // The kernel's error state tells of the last operation: a failed query made before this
    // call is no error of the layout.
    SetError(0);
    const int n = static_cast<int>(measurements.size());
    if (n != GetNrSamples(0))
        return handler()->SetFormattedEvent(kMakeFunction, -1, CErrorHandler::eError,
                                            "Number of samples not equal to layout: %d %d", n,
                                            GetNrSamples(0));
    Tables t(static_cast<std::size_t>(n));
    const Colorimetry colour;
    for (int i = 0; i < n; ++i) {
        const TOneMeasurement* m = measurements[static_cast<std::size_t>(i)];
        if (!m)
            return handler()->SetEvent(kMakeFunction, -1, CErrorHandler::eError, "Empty measurement");
        if (readCoordinates(i, t.coordinates[static_cast<std::size_t>(i)]) != 0)
            return handler()->AppendFormattedEvent(kMakeFunction, 0, CErrorHandler::eInfo, false,
                                                   "Error in getSampleCoordinates(%d)", i);
        fillColour(*m, colour, t, static_cast<std::size_t>(i));
    }
    if (GetErrorCode() != 0 && SetErrorCode(GetErrorCode()))
        return handler()->GetEventNr();
    t.names = !mSampleNames.empty() ? mSampleNames : mSampleIDs;
    if (!t.names.empty() && t.names.size() != static_cast<std::size_t>(n))
        t.names.resize(static_cast<std::size_t>(n)); // a short list: the rest get empty names
    // One sample without a spectrum drops the whole spectral table.
    const bool withSpectra = t.everySpectrum && n > 0;
    std::unique_ptr<TCgats> chart = newKernelChart(t, withSpectra, inks, handler(), kMakeFunction);
    if (!chart)
        return handler()->GetEventNr();
    std::unique_ptr<CVCALC_TCGats> temporary(
        new CVCALC_TCGats(chart.get(), (mCgatsFileName + "_temp").c_str(), handler()));
    chart.reset();
    if (handler()->hasError())
        return handler()->AppendEvent(kMakeFunction, 0, CErrorHandler::eInfo, false,
                                      "Error in new CVCALC_TCGats()");
    std::vector<CVCALC_CInk> recognised;
    temporary->getInksInCGATS(recognised, nullptr, true);
    temporary.reset();
    chart = newKernelChart(t, withSpectra, recognised, handler(), kMakeFunction);
    if (!chart)
        return handler()->GetEventNr();
    *output = newMergedChart(*chart, TCMS::kInkSetCustom, kMakeFunction);
    return handler()->hasEvent() ? handler()->GetEventNr() : 0;
}

int CVCALC_TCGats::MergeCGATSData(const std::vector<CVCALC_CColorComposition>* compositions,
                                  const std::vector<std::shared_ptr<TOneMeasurement>>& measurements,
                                  int mapInks, const std::vector<CVCALC_CInk>* candidates, bool useIDs,
                                  bool useNames, CVCALC_TCGats** output) const
{
    if (!output)
        return handler()->SetEvent(kMergeFunction, -1, CErrorHandler::eError, "No output given");
    *output = nullptr;
    // The kernel's error state tells of the last operation: a failed query made before this
    // call is no error of the layout.
    SetError(0);
    const int n = static_cast<int>(measurements.size());
    if (n != GetNrSamples(0))
        return handler()->SetFormattedEvent(kMergeFunction, -1, CErrorHandler::eError,
                                            "Number of samples not equal to layout: %d %d", n,
                                            GetNrSamples(0));
    Tables t(static_cast<std::size_t>(n));
    if (useIDs || useNames) {
        t.names.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            const char* name = useIDs ? getSampleID(i) : getSampleNAME(i);
            t.names[static_cast<std::size_t>(i)] = name ? name : "";
        }
    }
    const Colorimetry colour;
    const std::size_t channels = static_cast<std::size_t>(std::max(getNrInkChannels(), 0));
    for (int i = 0; i < n; ++i) {
        const std::size_t row = static_cast<std::size_t>(i);
        const TOneMeasurement* m = measurements[row].get();
        if (!m)
            return handler()->SetEvent(kMergeFunction, -1, CErrorHandler::eError, "Empty measurement");
        if (compositions) {
            std::vector<double> values(channels, 0.0);
            if (row < compositions->size()) {
                const std::vector<double>& c = (*compositions)[row].GetTVComponents();
                std::copy_n(c.begin(), std::min(c.size(), channels), values.begin());
            }
            t.coordinates[row] = std::move(values);
        } else if (readCoordinates(i, t.coordinates[row]) != 0) {
            return handler()->AppendFormattedEvent(kMergeFunction, 0, CErrorHandler::eInfo, false,
                                                   "Error in getSampleCoordinates(%d)", i);
        }
        fillColour(*m, colour, t, row);
    }
    if (GetErrorCode() != 0 && SetErrorCode(GetErrorCode()))
        return handler()->GetEventNr();
    // Rows without a spectrum stay 0; measurements without any spectrum write no spectral table.
    const bool withSpectra = t.anySpectrum;
    std::vector<CVCALC_CInk> layoutInks;
    getInksInCGATS(layoutInks, nullptr, false);
    std::unique_ptr<TCgats> chart = newKernelChart(t, withSpectra, layoutInks, handler(), kMergeFunction);
    if (!chart)
        return handler()->GetEventNr();
    int inkSet = TCMS::kInkSetCustom;
    if (mapInks != 0) {
        std::unique_ptr<CVCALC_TCGats> temporary(
            new CVCALC_TCGats(chart.get(), (mCgatsFileName + "_temp").c_str(), handler()));
        std::vector<CVCALC_CInk> recognised;
        const int found = temporary->getInksInCGATS(recognised, candidates, true);
        if (found == temporary->getNrInkChannels() && found > 0) {
            chart = newKernelChart(t, withSpectra, recognised, handler(), kMergeFunction);
            if (!chart)
                return handler()->GetEventNr();
        } else {
            inkSet = TCMS::kInkSetNone;
        }
    }
    *output = newMergedChart(*chart, inkSet, kMergeFunction);
    return handler()->hasEvent() ? handler()->GetEventNr() : 0;
}

int CVCALC_TCGats::MergeCGATSData(const CVCALC_TCGats* measured, int byPosition, int mapInks,
                                  const std::vector<CVCALC_CInk>* candidates, CVCALC_TCGats** output) const
{
    if (!output)
        return handler()->SetEvent(kMergeFunction, -1, CErrorHandler::eError, "No output given");
    *output = nullptr;
    if (!measured)
        return handler()->SetEvent(kMergeFunction, -1, CErrorHandler::eError,
                                   "Invalid measuremeent cgats handler");
    const int n = GetNrSamples(0);
    if (measured->GetNrSamples(0) != n)
        return handler()->SetFormattedEvent(kMergeFunction, -1, CErrorHandler::eError,
                                            "Number of samples not equal to layout: %d %d",
                                            measured->GetNrSamples(0), n);
    std::vector<CVCALC_CColorComposition> compositions(static_cast<std::size_t>(n),
                                                       CVCALC_CColorComposition(0));
    std::vector<std::shared_ptr<TOneMeasurement>> measurements(static_cast<std::size_t>(n));
    int rows = 0;
    int cols = 0;
    GetRowsCols(rows, cols);
    const bool flip = measured->IsZandorLayout() != IsZandorLayout();
    auto positionOf = [&](int i) -> long long {
        if (!flip || rows <= 0)
            return i;
        return static_cast<long long>(i % rows) * cols + i / rows;
    };
    const Colorimetry colour;
    auto measurementOf = [&](int i) {
        return measured->GetMeasurement(0, i, colour.illuminant, colour.observer, colour.geometry);
    };
    auto unknownSample = [&](int i) {
        return handler()->SetFormattedEvent(kMergeFunction, -1, CErrorHandler::eError,
                                            "Sample %d: 'Sample_NAME' or 'Sample_ID' value of sample in "
                                            "measurement does not match a sample in the "
                                            "layout",
                                            i);
    };
    // Places every measured sample by position; the compositions come from the measured file
    // (own) or from the layout.
    auto byPositions = [&](bool own) -> int {
        for (int i = 0; i < n; ++i) {
            const long long p = positionOf(i);
            if (p < 0 || p >= n)
                return unknownSample(i);
            const std::size_t pos = static_cast<std::size_t>(p);
            const CVCALC_TCGats& source = own ? *measured : *this;
            const int index = own ? i : static_cast<int>(p);
            if (source.getSampleCoordinates(index, compositions[pos]) != 0)
                return handler()->AppendFormattedEvent(kMergeFunction, 0, CErrorHandler::eInfo, false,
                                                       "Error in getSampleCoordinates(%d)", index);
            measurements[pos] = measurementOf(i);
        }
        return 0;
    };
    bool useIDs = false;
    bool useNames = false;
    if (byPosition != 0) {
        if (const int r = byPositions(true))
            return r;
    } else {
        useIDs = measured->hasSampleIDs() && hasSampleIDs();
        useNames = measured->hasSampleNAMEs() && hasSampleNAMEs();
        bool positional = !useIDs && !useNames;
        if (!positional) {
            for (int i = 0; i < n; ++i) {
                int p = -1;
                if (useIDs) {
                    p = getSampleIDIndex(measured->getSampleID(i));
                    if (p < 0)
                        useIDs = false;
                }
                if (p < 0 && useNames)
                    p = getSampleNAMEIndex(measured->getSampleNAME(i));
                if (p < 0) {
                    if (useNames)
                        return unknownSample(i);
                    positional = true; // the identifiers do not fit: start again by position
                    break;
                }
                if (getSampleCoordinates(p, compositions[static_cast<std::size_t>(p)]) != 0)
                    return handler()->AppendFormattedEvent(kMergeFunction, 0, CErrorHandler::eInfo, false,
                                                           "Error in getSampleCoordinates(%d)", p);
                measurements[static_cast<std::size_t>(p)] = measurementOf(i);
            }
        }
        if (positional) {
            std::fill(measurements.begin(), measurements.end(), nullptr);
            useIDs = hasSampleIDs();
            useNames = hasSampleNAMEs();
            if (const int r = byPositions(false))
                return r;
        }
    }
    return MergeCGATSData(&compositions, measurements, mapInks, candidates, useIDs, useNames, output);
}

namespace {

bool nameHas(const std::string& name, std::initializer_list<const char*> parts)
{
    for (const char* p : parts)
        if (name.find(p) != std::string::npos)
            return true;
    return false;
}

} // namespace

int CVCALC_TCGats::CreateCMYKMappedCgats(const std::vector<CVCALC_CInk>& /*inks*/,
                                         CVCALC_TCGats** output) const
{
    if (!output)
        return handler()->SetEvent(kMappedFunction, -1, CErrorHandler::eError, "No output given");
    *output = nullptr;
    if (!IsCMYKDefined(0))
        return handler()->SetEvent(kMappedFunction, -1, CErrorHandler::eError,
                                   "GATS not a standard CMYK type");
    // A value that is no finite number would stop the merge without naming its row.
    if (refuseUnusableRows(mCgatsFileName, false) < 0)
        return handler()->GetEventNr();
    const int n = GetNrSamples(0);
    const char* bySize = n == 300    ? "P2P25"
                         : n == 1617 ? "IT874_cmyk_Visual"
                         : n == 1638 ? "IT874_cmyk_Random"
                                     : nullptr;
    const char* layout = nullptr;
    int byPosition = 1;
    int mapInks = 0;
    // The chart kind is in the file's own name; the folders above it say nothing of it.
    const std::string ownName = std::filesystem::path(mCgatsFileName).filename().string();
    if (nameHas(ownName, {"Omyk", "Rmyk", "cGyk", "cmBk", "cmVk"})) {
        layout = bySize;
        mapInks = 1;
    } else if (nameHas(ownName, {"OGB", "RGB", "OGV", "RGV"})) {
        layout = "SolvaneChart_OGB";
        byPosition = 0;
        mapInks = 1;
    } else {
        layout = bySize;
    }
    if (!layout)
        return 0;
    std::string folder;
    std::string extension;
    CVCALC_CFileSpecs::GetInstance()->GetCGATSLayout_Spec(folder, extension);
    std::string path = (std::filesystem::path(folder) / (std::string(layout) + extension)).generic_string();
    std::vector<char> found(CDL_PATH_MAX, '\0');
    if (ffspec_n(found.data(), found.size(), path.c_str(), nullptr))
        path = found.data(); // the exact name, else a case-blind match
    std::unique_ptr<CVCALC_TCGats> layoutChart(new CVCALC_TCGats(path.c_str(), handler()));
    if (handler()->hasError())
        return handler()->AppendFormattedEvent(kMappedFunction, -1, CErrorHandler::eInfo, true,
                                               "Error loading CGATS layout %s", path.c_str());
    CVCALC_TCGats* merged = nullptr;
    const int r = layoutChart->MergeCGATSData(this, byPosition, mapInks, nullptr, &merged);
    if (r == 0) {
        *output = merged;
        return 0;
    }
    delete merged;
    return handler()->AppendFormattedEvent(kMappedFunction, -1001, CErrorHandler::eInfo, true,
                                           "Error merging CGATS %s with layout %s", mCgatsFileName.c_str(),
                                           path.c_str());
}

} // namespace CorvaneCalculator
