// The measurement model's CGATS exchange: device coordinates and measurements out, measurement
// files in (whole model, one page, or matched by device coordinates).
#include "Ivrolek/Model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <Colvarin/CgatsDuplicates.h>
#include <Colvarin/Illuminants.h>
#include <Ivrolek/Library.h>
#include <Nucleorin/TCgats.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>
#include <Nucleorin/TSpectrum.h>

#include "ErrorLog.h"
#include "Layout.h"

namespace Measure {
namespace {

using Rows = std::vector<std::vector<double>>;

constexpr int kBands = 36;

std::vector<double> waveLengthGrid()
{
    std::vector<double> grid;
    for (int i = 0; i < kBands; ++i)
        grid.push_back(380.0 + 10.0 * i);
    return grid;
}

// The coordinates of the channels the mask marks, or all of them when the mask does not fit.
std::vector<double> maskedRow(const std::vector<double>& coordinates, const std::vector<bool>& mask)
{
    if (mask.size() != coordinates.size())
        return coordinates;
    std::vector<double> row;
    for (std::size_t c = 0; c < coordinates.size(); ++c)
        if (mask[c])
            row.push_back(coordinates[c]);
    return row;
}

// The ceiling of n / columns; 0 without columns.
int rowsFor(std::size_t n, unsigned int columns)
{
    return columns == 0 ? 0 : static_cast<int>((n + columns - 1) / columns);
}

struct Defaults {
    std::shared_ptr<TCMSLibrary> library = GetCMSLib();
    const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library);
    const TObserver* observer = TCMS_GetDefaultObserver(library);
    const TMeasGeom* geometry = TCMS_GetDefaultGeometry(library);
};

std::shared_ptr<TCgats> newCgats(const Rows& coordinates, const Rows& lab, const Rows& spectra, int columns,
                                 int rows, int pages)
{
    return std::make_shared<TCgats>(100.0, 0.0, coordinates, lab, Rows(), spectra,
                                    spectra.empty() ? std::vector<double>() : waveLengthGrid(),
                                    std::vector<std::string>(), std::vector<std::string>(), columns, rows,
                                    pages, false);
}

// Samples with equal device coordinates made one: the first one's coordinates, the mean CIELAB
// (labOnly) or the mean spectrum with its CIELAB. Null when the chart cannot be reduced.
std::shared_ptr<TCgats> mergeDuplicates(const TCgats& full, const Rows& coordinates, const Rows& lab,
                                        const Rows& spectra, bool labOnly, unsigned int columns)
{
    char errorText[256] = {0};
    const std::shared_ptr<TCgats> reduced = TCMS_CGATSRemoveDuplicates(&full, errorText);
    if (!reduced)
        return nullptr;
    const std::vector<std::set<int>> mapping = TCMS_CGATSCreateMapping(reduced.get(), &full, errorText);
    if (mapping.empty() || static_cast<int>(mapping.size()) != reduced->GetNrSamples(0))
        return nullptr;
    const auto mean = [](const Rows& rows, const std::set<int>& members, std::size_t width) {
        std::vector<double> sum(width, 0.0);
        for (int m : members)
            for (std::size_t k = 0; k < width; ++k)
                sum[k] += rows[static_cast<std::size_t>(m)][k];
        for (double& v : sum)
            v /= static_cast<double>(members.size());
        return sum;
    };
    Rows mergedCoordinates, mergedLab, mergedSpectra;
    for (const std::set<int>& members : mapping) {
        if (members.empty() || *members.rbegin() >= static_cast<int>(coordinates.size()))
            return nullptr;
        mergedCoordinates.push_back(coordinates[static_cast<std::size_t>(*members.begin())]);
        if (labOnly)
            mergedLab.push_back(mean(lab, members, 3));
        else
            mergedSpectra.push_back(mean(spectra, members, kBands));
    }
    const int rows = rowsFor(mapping.size(), columns);
    if (labOnly)
        return newCgats(mergedCoordinates, mergedLab, Rows(), static_cast<int>(columns), rows, 1);

    const Defaults defaults;
    double white[3] = {0.0, 0.0, 0.0};
    TIlluminantAndObserver(defaults.illuminant, defaults.observer, kBands).GetXYZWhite(white);
    const TLabSpace space(white);
    if (space.GetError() != 0)
        return nullptr;
    const std::vector<double> grid = waveLengthGrid();
    for (const std::vector<double>& values : mergedSpectra) {
        const TReflectionSpectrum reflection(TSpectrum(grid, values), defaults.geometry);
        double xyz[3] = {0.0, 0.0, 0.0};
        double labRow[3] = {0.0, 0.0, 0.0};
        reflection.GetXYZ(defaults.illuminant, defaults.observer, xyz);
        space.XYZToLab(xyz, labRow);
        mergedLab.push_back({labRow[0], labRow[1], labRow[2]});
    }
    return newCgats(mergedCoordinates, mergedLab, mergedSpectra, static_cast<int>(columns), rows, 1);
}

// The number of samples on the pages before page in the default layout's walk.
unsigned int samplesBefore(const Model& model, int page)
{
    unsigned int count = 0;
    for (int p = 0; p < page; ++p)
        for (Model::Iterator it = model.pageIterator(DefaultLayout, static_cast<unsigned int>(p)); !it.end(); ++it)
            ++count;
    return count;
}

// The chart samples of a file's rows by their SAMPLE_IDs, as the export numbers them (a row's
// sample is the one a whole file holds in row SAMPLE_ID - 1): when every row's SAMPLE_ID is a
// whole number, the numbers ascend (so they are distinct) and they lie within the chart's count
// samples. Empty for any other file.
std::vector<unsigned int> samplesOfRows(const TCgats& cgats, unsigned int count)
{
    std::vector<unsigned int> samples;
    const int rows = cgats.GetNrSamples(0);
    for (int row = 0; row < rows; ++row) {
        const std::string id = cgats.GetSampleID(0, row);
        // At most nine digits: the number stays far inside an unsigned int.
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos)
            return {};
        const unsigned long number = std::stoul(id);
        if (number < 1 || number > count || (!samples.empty() && number - 1 <= samples.back()))
            return {};
        samples.push_back(static_cast<unsigned int>(number - 1));
    }
    return samples;
}

} // namespace

unsigned int Model::exportColumns(int page) const
{
    const Layout* l = m_error == NoError ? layout(DefaultLayout) : nullptr;
    if (!l)
        return 0;
    return l->nrColumns(page == -1 ? 0u : static_cast<unsigned int>(page));
}

std::shared_ptr<TCgats> Model::saveDeviceCoordinatesToCgats(int page, const std::vector<bool>& channelMask)
{
    Rows coordinates;
    for (Iterator it = page == -1 ? iterator(DefaultLayout)
                                  : pageIterator(DefaultLayout, static_cast<unsigned int>(page));
         !it.end(); ++it)
        coordinates.push_back(maskedRow(it.sample().deviceCoordinates(), channelMask));
    const unsigned int columns = exportColumns(page);
    return newCgats(coordinates, Rows(), Rows(), static_cast<int>(columns),
                    rowsFor(coordinates.size(), columns), 1);
}

std::shared_ptr<TCgats> Model::saveMeasurementsToCgats(int page, MeasurementType type, bool labOnly,
                                                       const std::vector<bool>& channelMask,
                                                       bool mergeDuplicatesFlag)
{
    Rows coordinates, lab, spectra;
    // Each written row's sample by its 1-based number in the layout walk: a file of some
    // samples keeps their places, and a whole file (or one that ends early) is numbered 1 to n.
    std::vector<int> walkNumbers;
    int walkNumber = page == -1 ? 0 : static_cast<int>(samplesBefore(*this, page));
    const bool readingsOnly = !labOnly;
    for (Iterator it = page == -1 ? iterator(DefaultLayout)
                                  : pageIterator(DefaultLayout, static_cast<unsigned int>(page));
         !it.end(); ++it) {
        ++walkNumber;
        const Measurement& m = it.sample().measurement(type);
        const std::shared_ptr<TOneMeasurement> kernel = m.measurement();
        // Only what is there is written: a sample without a reading (with spectra asked for)
        // or without a CIELAB value is left out, and the walk goes on to the next one.
        if (readingsOnly ? !kernel : m.lab().empty())
            continue;
        coordinates.push_back(maskedRow(it.sample().deviceCoordinates(), channelMask));
        walkNumbers.push_back(walkNumber);
        if (!labOnly) {
            // Spectra on other grids are written on the kernel's 36-band grid.
            std::vector<double> values;
            if (kernel->GetSpectrum())
                values = kernel->GetUniformSpectrum(nullptr, nullptr, nullptr);
            if (values.size() == static_cast<std::size_t>(kBands)) {
                spectra.push_back(values);
            } else {
                spectra.clear();
                labOnly = true;
            }
        }
        lab.push_back({m.lab().L(), m.lab().a(), m.lab().b()});
    }
    if (coordinates.empty())
        return nullptr;

    const unsigned int columns = exportColumns(page);
    int rows = 0;
    int pages = 1;
    if (page == -1) {
        const Layout* l = m_error == NoError ? layout(DefaultLayout) : nullptr;
        rows = l ? static_cast<int>(l->nrRows(0)) : 0;
        pages = l ? static_cast<int>(l->nrPages()) : 0;
    } else {
        rows = rowsFor(coordinates.size(), columns);
    }
    const std::shared_ptr<TCgats> full =
        newCgats(coordinates, lab, labOnly ? Rows() : spectra, static_cast<int>(columns), rows, pages);
    full->SetSampleIDs(0, walkNumbers);
    if (!mergeDuplicatesFlag)
        return full;
    const std::shared_ptr<TCgats> merged =
        mergeDuplicates(*full, coordinates, lab, spectra, labOnly, columns);
    return merged ? merged : full;
}

int Model::addCgats(MeasurementType type, const TCgats* cgats)
{
    static const char* const kPrefix = "Error in Measure::Model::addCgats() - ";
    if (m_error != NoError)
        return -1;
    if (!cgats) {
        logError(std::string(kPrefix) + "invalid argument");
        return -1;
    }
    if (cgats->GetErrorCode() != 0) {
        logError(std::string(kPrefix) + "cgats error: " + cgats->GetErrorMsg());
        return -1;
    }
    if (!cgats->ContainsLab(0) && !cgats->ContainsWaveLengths(0) && !cgats->ContainsXyz(0)) {
        logError(std::string(kPrefix) + "no measurements");
        return -1;
    }
    if (cgats->GetNrSamples(0) < 0 || static_cast<std::size_t>(cgats->GetNrSamples(0)) != m_samples.size()) {
        logError(std::string(kPrefix) + "wrong number of samples");
        return -1;
    }
    const bool process = cgats->ContainsProcessColors(0);
    const bool spot = !process && cgats->ContainsSpotColors(0);
    const int channels = process ? cgats->GetNrProcessColors(0) : spot ? cgats->GetNrSpotColors(0) : 0;
    // A model without samples has no first sample to compare channels with.
    if (m_samples.empty() || static_cast<int>(m_samples[0].deviceCoordinates().size()) != channels) {
        logError(std::string(kPrefix) + "wrong number of device coordinates");
        return -1;
    }
    bool compatible = true;
    std::vector<double> values(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const int read = process ? cgats->GetCoordinates(0, static_cast<int>(i), values.data())
                         : spot  ? cgats->GetSpotCoordinates(0, static_cast<int>(i), values.data())
                                 : 0;
        const std::vector<double>& mine = m_samples[i].deviceCoordinates();
        if (read != 0 || mine.size() != values.size()) {
            compatible = false;
            continue;
        }
        for (std::size_t c = 0; c < mine.size(); ++c) {
            const double d = mine[c] - values[c];
            if (!(d >= -0.09 && d <= 0.09))
                compatible = false;
        }
    }
    if (!compatible) {
        logError(std::string(kPrefix) + "data not compatible");
        return -1;
    }
    // Every measurement is made and checked before any is stored: a failing file changes nothing.
    const Defaults defaults;
    std::vector<Measurement> measurements;
    measurements.reserve(m_samples.size());
    const bool storable = type != AnyMeasurementType && static_cast<int>(type) != -1;
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        measurements.emplace_back(cgats->GetMeasurement(0, static_cast<int>(i), defaults.illuminant,
                                                        defaults.observer, defaults.geometry),
                                  std::string());
        if (!storable || measurements.back().empty()) {
            logError(std::string(kPrefix) + "error adding measurements");
            return -1;
        }
    }
    {
        QWriteLocker lock(&m_lock);
        for (std::size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i].addMeasurement(type, measurements[i]);
    }
    emit dataChanged(Sample::invalidNr());
    return 0;
}

bool Model::loadPageMeasurementsFromCgats(std::shared_ptr<TCgats> cgats, int page, unsigned int* missingCount,
                                          const std::vector<bool>& channelMask, MeasurementType type,
                                          const std::string& name, bool matchByCoordinates)
{
    if (!cgats || cgats->GetErrorCode() != 0) {
        logError("Error in Measure::Model::loadPageMeasurementsFromCgats() - error in cgats file");
        return false;
    }
    // Targets of each file sample.
    std::vector<std::vector<unsigned int>> targets;
    // Chart samples that a file placed by its SAMPLE_IDs does not name: missing as well.
    unsigned int unnamed = 0;
    if (page >= 0) {
        const unsigned int first = samplesBefore(*this, page);
        const unsigned int count = nrSamples(static_cast<unsigned int>(page), DefaultLayout);
        for (unsigned int i = 0; i < count; ++i)
            targets.push_back({first + i});
    } else if (!matchByCoordinates) {
        // A file that numbers its rows by their places in the chart (a partly measured export)
        // is placed by those numbers; any other file row by row.
        const std::vector<unsigned int> named = samplesOfRows(*cgats, nrSamples());
        if (!named.empty()) {
            for (unsigned int number : named)
                targets.push_back({number});
            unnamed = nrSamples() - static_cast<unsigned int>(named.size());
        } else {
            for (unsigned int i = 0; i < nrSamples(); ++i)
                targets.push_back({i});
        }
    } else {
        // The reference export is written in walk order; its indices are turned back into
        // sample numbers.
        std::vector<unsigned int> walk;
        for (Iterator it = iterator(DefaultLayout); !it.end(); ++it)
            walk.push_back(it.sampleNr());
        const std::shared_ptr<TCgats> reference =
            saveMeasurementsToCgats(-1, LayoutReference, true, std::vector<bool>(), false);
        char errorText[256] = {0};
        const std::vector<std::set<int>> mapping =
            reference ? TCMS_CGATSCreateMapping(cgats.get(), reference.get(), errorText)
                      : std::vector<std::set<int>>();
        for (const std::set<int>& members : mapping) {
            std::vector<unsigned int> numbers;
            for (int m : members)
                if (m >= 0 && static_cast<std::size_t>(m) < walk.size())
                    numbers.push_back(walk[static_cast<std::size_t>(m)]);
            std::sort(numbers.begin(), numbers.end());
            targets.push_back(numbers);
        }
    }

    if (missingCount)
        *missingCount = 0;
    const Defaults defaults;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::shared_ptr<TOneMeasurement> kernel = cgats->GetMeasurement(
            0, static_cast<int>(i), defaults.illuminant, defaults.observer, defaults.geometry);
        if (!kernel) {
            if (missingCount)
                ++*missingCount;
            continue;
        }
        const std::vector<double> fileCoordinates = kernel->GetCoord();
        if (channelMask.size() > fileCoordinates.size()) {
            // Fewer channels in the file: spread them onto the marked channels, then store.
            std::vector<double> spread(channelMask.size(), 1.0);
            std::size_t next = 0;
            for (std::size_t c = 0; c < channelMask.size() && next < fileCoordinates.size(); ++c)
                if (channelMask[c])
                    spread[c] = fileCoordinates[next++];
            kernel->SetCoord(spread);
        }
        for (unsigned int number : targets[i])
            addMeasurement(number, type, Measurement(kernel, std::string()), false, name);
    }
    if (missingCount)
        *missingCount += unnamed;
    emit dataChanged(Sample::invalidNr());
    return true;
}

} // namespace Measure
