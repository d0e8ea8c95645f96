// The measurement model's CGATS exchange: device coordinates and measurements out, measurement
// files in (whole model, one page, or matched by device coordinates).
#include "Ivrolek/Model.h"

#include <algorithm>
#include <cmath>
#include <set>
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

// The layout walk's sample numbers, in walk order.
std::vector<unsigned int> walkOf(const Model& model)
{
    std::vector<unsigned int> walk;
    for (Model::Iterator it = model.iterator(DefaultLayout); !it.end(); ++it)
        walk.push_back(it.sampleNr());
    return walk;
}

// " (SAMPLE_ID x)" of a row that has one, else nothing.
std::string rowName(const TCgats& cgats, int row)
{
    const std::string id = cgats.GetSampleID(0, row);
    return "row " + std::to_string(row + 1) + (id.empty() ? std::string() : " (SAMPLE_ID " + id + ")");
}

// Where the rows of a file go among the walk places first to first + count - 1 (0-based), or
// why they cannot go anywhere. A file's SAMPLE_IDs are the rows' 1-based places in the whole
// walk, as the export numbers them: when every row has one within the places, and no two rows
// the same, the rows go there in whatever order they come. Any other file is placed row by row
// only when it holds exactly as many rows as there are places (a whole chart or page in walk
// order); otherwise it is refused, as no row of it can be known to belong to a patch.
struct Placement {
    std::vector<unsigned int> places; // walk place of each row
    std::string refusal;              // empty when placed
};

Placement placeRows(const TCgats& cgats, unsigned int first, unsigned int count)
{
    const int rows = cgats.GetNrSamples(0);
    Placement byId;
    std::vector<int> rowOfPlace(count, -1);
    std::string why;
    for (int row = 0; row < rows && why.empty(); ++row) {
        const std::string id = cgats.GetSampleID(0, row);
        // At most nine digits: the number stays far inside an unsigned int.
        if (id.empty() || id.size() > 9 || id.find_first_not_of("0123456789") != std::string::npos) {
            why = id.empty()
                      ? "row " + std::to_string(row + 1) + " has no SAMPLE_ID"
                      : "SAMPLE_ID \"" + id + "\" of row " + std::to_string(row + 1) + " is no whole number";
            break;
        }
        const unsigned long number = std::stoul(id);
        if (number <= first || number > static_cast<unsigned long>(first) + count) {
            why = "SAMPLE_ID " + id + " of row " + std::to_string(row + 1) + " is not one of the places " +
                  std::to_string(first + 1) + " to " + std::to_string(first + count);
            break;
        }
        const unsigned int place = static_cast<unsigned int>(number - 1);
        int& earlier = rowOfPlace[place - first];
        if (earlier >= 0) {
            why = "SAMPLE_ID " + id + " of row " + std::to_string(row + 1) + " is that of row " +
                  std::to_string(earlier + 1) + " as well";
            break;
        }
        earlier = row;
        byId.places.push_back(place);
    }
    if (why.empty())
        return byId;
    Placement inOrder;
    if (rows >= 0 && static_cast<unsigned int>(rows) == count) {
        for (unsigned int i = 0; i < count; ++i)
            inOrder.places.push_back(first + i);
        return inOrder;
    }
    inOrder.refusal = "the rows cannot be placed: " + why + ", and the file's " + std::to_string(rows) +
                      " rows are not the " + std::to_string(count) + " samples in walk order";
    return inOrder;
}

// Whether the device values a file gives for a row are those of the sample it is placed on
// (within the tolerance of a patch). A row without device values has nothing to compare; with
// a channel mask wider than the row, the row's values stand for the marked channels.
bool rowMatchesSample(const std::vector<double>& fileCoordinates, const std::vector<bool>& channelMask,
                      const Sample& sample)
{
    if (fileCoordinates.empty())
        return true;
    std::vector<double> compared = fileCoordinates;
    if (channelMask.size() > fileCoordinates.size()) {
        compared = sample.deviceCoordinates();
        if (compared.size() != channelMask.size())
            return false;
        std::size_t next = 0;
        for (std::size_t c = 0; c < channelMask.size(); ++c)
            if (channelMask[c])
                compared[c] = next < fileCoordinates.size() ? fileCoordinates[next++] : compared[c];
    }
    return Sample(compared).deviceCoordinatesMatch(sample);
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
    static const char* const kPrefix = "Error in Measure::Model::loadPageMeasurementsFromCgats() - ";
    if (!cgats || cgats->GetErrorCode() != 0) {
        logError(std::string(kPrefix) + "error in cgats file");
        return false;
    }
    const std::vector<unsigned int> walk = walkOf(*this);
    // Targets of each file sample.
    std::vector<std::vector<unsigned int>> targets;
    // Samples the file should fill (all but those matched by coordinates): each one no row
    // with a reading lands on is missing.
    std::vector<unsigned int> expected;
    if (!matchByCoordinates) {
        // One page's places in the walk, or the whole walk.
        const unsigned int walked = static_cast<unsigned int>(walk.size());
        const unsigned int first = page >= 0 ? std::min(samplesBefore(*this, page), walked) : 0;
        const unsigned int count =
            page >= 0 ? std::min(nrSamples(static_cast<unsigned int>(page), DefaultLayout), walked - first)
                      : walked;
        const Placement placement = placeRows(*cgats, first, count);
        if (!placement.refusal.empty()) {
            logError(std::string(kPrefix) + placement.refusal);
            return false;
        }
        for (unsigned int place : placement.places)
            targets.push_back({walk[place]});
        for (unsigned int i = 0; i < count; ++i)
            expected.push_back(walk[first + i]);
    } else {
        // The reference export is written in walk order; its indices are turned back into
        // sample numbers.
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

    // Every row is read and checked against the samples it lands on before any is stored: a
    // row whose device values are not its patch's refuses the file.
    const Defaults defaults;
    std::vector<std::shared_ptr<TOneMeasurement>> kernels;
    unsigned int rowsWithout = 0;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::shared_ptr<TOneMeasurement> kernel = cgats->GetMeasurement(
            0, static_cast<int>(i), defaults.illuminant, defaults.observer, defaults.geometry);
        kernels.push_back(kernel);
        if (!kernel) {
            ++rowsWithout;
            continue;
        }
        const std::vector<double> fileCoordinates = kernel->GetCoord();
        for (unsigned int number : targets[i]) {
            if (matchByCoordinates || rowMatchesSample(fileCoordinates, channelMask, sample(number)))
                continue;
            const auto place = std::find(walk.begin(), walk.end(), number) - walk.begin();
            logError(std::string(kPrefix) + rowName(*cgats, static_cast<int>(i)) +
                     " does not hold the device values of the sample at place " + std::to_string(place + 1) +
                     " of the chart's walk");
            return false;
        }
    }

    std::set<unsigned int> filled;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const std::shared_ptr<TOneMeasurement>& kernel = kernels[i];
        if (!kernel)
            continue;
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
            if (addMeasurement(number, type, Measurement(kernel, std::string()), false, name) == 0)
                filled.insert(number);
    }
    if (missingCount) {
        if (matchByCoordinates) {
            *missingCount = rowsWithout;
        } else {
            *missingCount = 0;
            for (unsigned int number : expected)
                *missingCount += filled.count(number) ? 0u : 1u;
        }
    }
    emit dataChanged(Sample::invalidNr());
    return true;
}

} // namespace Measure
