#include <Lumidra/MeasurementsTable.h>

#include <Colvarin/Illuminants.h>
#include <Nucleorin/TIlluminantAndObserver.h>
#include <Nucleorin/TLabSpace.h>
#include <Nucleorin/TOneMeasurement.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Lumidra {

namespace {

constexpr int kDensityChannels = 4;

template <typename T>
void sortUnique(std::vector<T>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

} // namespace

MeasurementsTable::MeasurementsTable(PatchList patches, std::vector<std::shared_ptr<TOneMeasurement>> measurements,
                                     TCMSLibraryPtr library, std::int32_t outputResolution,
                                     std::int32_t screenRuling, std::int32_t densityStandard)
    : m_patches(std::move(patches)), m_measurements(std::move(measurements)), m_library(std::move(library)),
      m_outputResolution(outputResolution), m_screenRuling(screenRuling), m_densityStandard(densityStandard)
{
    if (m_patches.size() != m_measurements.size())
        throw LumidraException("Patches and measurements differ in number");
    for (const auto& patch : m_patches)
        if (!patch)
            throw LumidraException("Patch index out of range");
    determineDensityChannelIndex();
    computeAverages();
}

MeasurementsTable::MeasurementsTable(const MeasurementsTable&) = default;
MeasurementsTable::~MeasurementsTable() = default;

std::vector<ScreenTechnology> MeasurementsTable::getAllTechnologies() const
{
    std::vector<ScreenTechnology> technologies;
    for (const auto& patch : m_patches)
        if (patch->screenTechnology.dotTechnology != NoDotTechnology)
            technologies.push_back(patch->screenTechnology);
    std::sort(technologies.begin(), technologies.end());
    technologies.erase(std::unique(technologies.begin(), technologies.end()), technologies.end());
    return technologies;
}

std::vector<DotPopulation> MeasurementsTable::getAllDotPopulations(const ScreenTechnology& technology,
                                                                   bool protection) const
{
    std::vector<DotPopulation> populations;
    for (const auto& patch : m_patches)
        if (patch->screenTechnology == technology && patch->protection == protection)
            populations.push_back(patch->dotPopulation);
    sortUnique(populations);
    return populations;
}

std::vector<std::uint32_t> MeasurementsTable::getAllMindots(const ScreenTechnology& technology, bool protection) const
{
    std::vector<std::uint32_t> minDots;
    for (const auto& patch : m_patches)
        if (patch->screenTechnology == technology && patch->protection == protection)
            minDots.push_back(patch->minDot);
    sortUnique(minDots);
    return minDots;
}

MinDotStrip MeasurementsTable::getMinDotStrip(const ScreenTechnology& technology, DotPopulation population,
                                              bool protection) const
{
    MinDotStrip strip;
    strip.screenTechnology = technology;
    strip.dotPopulation = population;
    strip.protection = protection;
    for (const auto& patch : m_patches)
        if (patch->screenTechnology == technology && patch->dotPopulation == population &&
            patch->protection == protection)
            strip.minDots.push_back(patch->minDot);
    std::sort(strip.minDots.begin(), strip.minDots.end());
    if (std::adjacent_find(strip.minDots.begin(), strip.minDots.end()) != strip.minDots.end())
        throw LumidraException("Found multiple patches with the same min dot");
    return strip;
}

double MeasurementsTable::getToneValue(const ScreenTechnology& technology, DotPopulation population, bool protection,
                                       std::uint32_t minDot, ToneValueFormula formula) const
{
    const auto found = findPatch(technology, population, protection, minDot);
    if (found == m_patches.end())
        return -1.0;
    return getToneValue(static_cast<std::uint32_t>(found - m_patches.begin()), formula);
}

const MeasurementsTable::Averages* MeasurementsTable::averagesOf(PatchType type, bool protection) const
{
    if (type < 0 || type >= kAveragedTypes)
        return nullptr;
    return &m_averages[type][protection ? 1 : 0];
}

void MeasurementsTable::computeAverages()
{
    // Paper first: the Lab averages are relative to the paper's XYZ average.
    for (const PatchType type : {Paper, Solid, SolidQOR})
        for (const bool protection : {false, true}) {
            Averages& averages = m_averages[type][protection ? 1 : 0];
            try {
                averages.density = computeAverageDensity(type, protection);
            } catch (const LumidraException&) {
            }
            try {
                averages.xyz = computeAverageXYZ(type, protection);
            } catch (const LumidraException&) {
            }
            try {
                averages.lab = computeAverageLab(type, protection);
            } catch (const LumidraException&) {
            }
        }
}

double MeasurementsTable::getAverageDensity(PatchType type, bool protection) const
{
    const Averages* averages = averagesOf(type, protection);
    return averages && averages->density ? *averages->density : computeAverageDensity(type, protection);
}

XYZValue MeasurementsTable::getAverageXYZ(PatchType type, bool protection) const
{
    const Averages* averages = averagesOf(type, protection);
    return averages && averages->xyz ? *averages->xyz : computeAverageXYZ(type, protection);
}

LabValue MeasurementsTable::getAverageLab(PatchType type, bool protection) const
{
    const Averages* averages = averagesOf(type, protection);
    return averages && averages->lab ? *averages->lab : computeAverageLab(type, protection);
}

double MeasurementsTable::computeAverageDensity(PatchType type, bool protection) const
{
    const auto indices = findAllPatchIndices(type, protection);
    if (indices.empty())
        throw LumidraException("Could not find any matching patches");
    double sum = 0.0;
    for (const auto index : indices)
        sum += getDensity(index);
    return sum / static_cast<double>(indices.size());
}

XYZValue MeasurementsTable::computeAverageXYZ(PatchType type, bool protection) const
{
    const auto indices = findAllPatchIndices(type, protection);
    if (indices.empty())
        throw LumidraException("Could not find any matching patches");
    XYZValue sum;
    for (const auto index : indices) {
        const XYZValue xyz = getXYZ(index);
        sum.X += xyz.X;
        sum.Y += xyz.Y;
        sum.Z += xyz.Z;
    }
    const double count = static_cast<double>(indices.size());
    return {sum.X / count, sum.Y / count, sum.Z / count};
}

LabValue MeasurementsTable::computeAverageLab(PatchType type, bool protection) const
{
    const auto indices = findAllPatchIndices(type, protection);
    if (indices.empty())
        throw LumidraException("Could not find any matching patches");
    const XYZValue paper = getAverageXYZ(Paper, protection);
    const double white[3] = {paper.X, paper.Y, paper.Z};
    const TObserver observer(0);
    const TIlluminant* illuminant = TCMS_GetDefaultIlluminant(m_library);
    LabValue sum;
    for (const auto index : indices) {
        double lab[3] = {0.0, 0.0, 0.0};
        const auto& reading = m_measurements[index];
        if (!reading || reading->GetLAB(illuminant, &observer, white, lab) != 0)
            throw LumidraException("Failed to read Lab measurement");
        sum.L += lab[0];
        sum.a += lab[1];
        sum.b += lab[2];
    }
    const double count = static_cast<double>(indices.size());
    return {sum.L / count, sum.a / count, sum.b / count};
}

MeasurementsTable::PatchList::const_iterator MeasurementsTable::findPatch(const ScreenTechnology& technology,
                                                                          DotPopulation population, bool protection,
                                                                          std::uint32_t minDot) const
{
    return std::find_if(m_patches.begin(), m_patches.end(), [&](const std::shared_ptr<Patch>& patch) {
        return patch->screenTechnology == technology && patch->dotPopulation == population &&
               patch->protection == protection && patch->minDot == minDot;
    });
}

const Patch& MeasurementsTable::getPatch(std::uint32_t index) const
{
    if (index >= m_patches.size())
        throw LumidraException("Patch index out of range");
    return *m_patches[index];
}

MeasurementsTable::PatchList MeasurementsTable::findAllPatches(PatchType type, bool protection) const
{
    PatchList found;
    for (const auto& patch : m_patches)
        if (patch->patchType == type && patch->protection == protection)
            found.push_back(patch);
    return found;
}

std::vector<std::uint32_t> MeasurementsTable::findAllPatchIndices(PatchType type, bool protection) const
{
    std::vector<std::uint32_t> indices;
    for (std::size_t i = 0; i < m_patches.size(); ++i)
        if (m_patches[i]->patchType == type && m_patches[i]->protection == protection)
            indices.push_back(static_cast<std::uint32_t>(i));
    return indices;
}

std::vector<bool> MeasurementsTable::getAllProtections(const ScreenTechnology& technology,
                                                       DotPopulation population) const
{
    std::vector<bool> protections;
    for (const auto& patch : m_patches)
        if (patch->screenTechnology == technology && patch->dotPopulation == population &&
            std::find(protections.begin(), protections.end(), patch->protection) == protections.end())
            protections.push_back(patch->protection);
    return protections;
}

double MeasurementsTable::getToneValue(std::uint32_t index, ToneValueFormula formula) const
{
    switch (formula) {
    case Density: {
        const double paper = getAverageDensity(Paper, false);
        const double solid = getAverageDensity(Solid, false);
        const double density = getDensity(index);
        const double range = 1.0 - std::pow(10.0, paper - solid);
        // Paper and solid of equal density span no range: no tone value.
        if (range == 0.0)
            return 0.0;
        const double value = (1.0 - std::pow(10.0, paper - density)) / range;
        return std::isfinite(value) && value > 0.0 ? value : 0.0;
    }
    case SqrtDeltaE: {
        const LabValue paper = getAverageLab(Paper, false);
        const LabValue solid = getAverageLab(Solid, false);
        const LabValue sample = getLab(index);
        const double p[3] = {paper.L, paper.a, paper.b};
        const double s[3] = {solid.L, solid.a, solid.b};
        const double l[3] = {sample.L, sample.a, sample.b};
        const double e = TLabSpace::CalcSquareDeltaEConvertedStatic(l, p, 0);
        const double f = TLabSpace::CalcSquareDeltaEConvertedStatic(s, p, 0);
        if (!(e > 0.0) || f == 0.0)
            return 0.0;
        return std::sqrt(e) / std::sqrt(f);
    }
    case SCTV: {
        const LabValue paper = getAverageLab(Paper, false);
        const LabValue solid = getAverageLab(Solid, false);
        const LabValue sample = getLab(index);
        const double p[3] = {paper.L, paper.a, paper.b};
        const double s[3] = {solid.L, solid.a, solid.b};
        const double l[3] = {sample.L, sample.a, sample.b};
        return TLabSpace::CalcSCTV(l, p, s);
    }
    }
    return 0.0;
}

double MeasurementsTable::getDensity(std::uint32_t index) const
{
    if (index >= m_measurements.size())
        throw LumidraException("Patch index out of range");
    std::array<double, kDensityChannels> densities{};
    int channel = 0;
    const auto& reading = m_measurements[index];
    if (!reading || reading->GetDensity(m_densityStandard, densities.data(), &channel) != 0)
        throw LumidraException("Failed to read density measurement");
    const int used = m_densityChannelIndex >= 0 && m_densityChannelIndex < kDensityChannels ? m_densityChannelIndex : 0;
    return densities[static_cast<std::size_t>(used)];
}

XYZValue MeasurementsTable::getXYZ(std::uint32_t index) const
{
    if (index >= m_measurements.size())
        throw LumidraException("Patch index out of range");
    const auto& reading = m_measurements[index];
    const TObserver observer(0);
    double xyz[3] = {0.0, 0.0, 0.0};
    if (!reading || reading->GetXYZ(TCMS_GetDefaultIlluminant(m_library), &observer, xyz) != 0)
        throw LumidraException("Failed to read XYZ measurement");
    return {xyz[0], xyz[1], xyz[2]};
}

LabValue MeasurementsTable::getLab(std::uint32_t index) const
{
    if (index >= m_measurements.size())
        throw LumidraException("Patch index out of range");
    const XYZValue paper = getAverageXYZ(Paper, m_patches[index]->protection);
    const double white[3] = {paper.X, paper.Y, paper.Z};
    const auto& reading = m_measurements[index];
    const TObserver observer(0);
    double lab[3] = {0.0, 0.0, 0.0};
    if (!reading || reading->GetLAB(TCMS_GetDefaultIlluminant(m_library), &observer, white, lab) != 0)
        throw LumidraException("Failed to read Lab measurement");
    return {lab[0], lab[1], lab[2]};
}

double MeasurementsTable::getNumberOfPixelsInScreenCell() const
{
    const double resolution = m_outputResolution;
    const double ruling = m_screenRuling;
    return (resolution * resolution) / (ruling * ruling);
}

void MeasurementsTable::determineDensityChannelIndex()
{
    std::array<int, kDensityChannels> counts{};
    for (const PatchType type : {Solid, SolidQOR}) {
        for (const auto index : findAllPatchIndices(type, false)) {
            std::array<double, kDensityChannels> densities{};
            int channel = 0;
            const auto& reading = m_measurements[index];
            if (!reading || reading->GetDensity(m_densityStandard, densities.data(), &channel) != 0)
                throw LumidraException("Failed to read density measurement");
            if (channel >= 0 && channel < kDensityChannels)
                ++counts[static_cast<std::size_t>(channel)];
        }
    }
    int winner = 0;
    for (int channel = 1; channel < kDensityChannels; ++channel)
        if (counts[static_cast<std::size_t>(channel)] > counts[static_cast<std::size_t>(winner)])
            winner = channel;
    m_densityChannelIndex = winner;
}

} // namespace Lumidra
