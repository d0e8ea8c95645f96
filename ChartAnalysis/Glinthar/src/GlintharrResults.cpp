#include "Quantities.h"

#include <utility>

namespace Glinthar {

GlintharrResults::GlintharrResults(const Lumidra::ScreenTechnology& technology, StripMap&& strips)
    : m_screenTechnology(technology), m_analysedPatches(std::move(strips))
{
    determineBestOverallMinDotAndDotPopulation();
}

GlintharrResults::GlintharrResults(const GlintharrResults&) = default;
GlintharrResults::GlintharrResults(GlintharrResults&&) noexcept = default;
GlintharrResults& GlintharrResults::operator=(const GlintharrResults&) = default;
GlintharrResults& GlintharrResults::operator=(GlintharrResults&&) noexcept = default;
GlintharrResults::~GlintharrResults() = default;

const GlintharrResults::MinDotStripInfo& GlintharrResults::getMinDotStripInfo(Lumidra::DotPopulation population) const
{
    const auto found = m_analysedPatches.find(population);
    if (found == m_analysedPatches.end())
        throw GlintharException("No PatchInfo found for requested dot population");
    return found->second;
}

const PatchInfo* GlintharrResults::findPatch(std::uint32_t minDot, Lumidra::DotPopulation population) const
{
    for (const PatchInfo& patch : getMinDotStripInfo(population).patches)
        if (patch.minDot == minDot)
            return &patch;
    return nullptr;
}

double GlintharrResults::getToneValue(std::uint32_t minDot, Lumidra::DotPopulation population) const
{
    const PatchInfo* patch = findPatch(minDot, population);
    return patch ? patch->toneValue : -1.0;
}

bool GlintharrResults::acceptPatch(std::uint32_t minDot, Lumidra::DotPopulation population) const
{
    const PatchInfo* patch = findPatch(minDot, population);
    return patch && patch->status == Accepted;
}

void GlintharrResults::determineBestOverallMinDotAndDotPopulation()
{
    m_bestMinDot = 0;
    m_bestDotPopulation = Lumidra::Population100;
    std::uint32_t best = 0;
    Lumidra::DotPopulation bestPopulation = Lumidra::Population100;
    double bestToneValue = 0.0;
    for (const auto& entry : m_analysedPatches) {
        const MinDotStripInfo& strip = entry.second;
        const std::uint32_t candidate = strip.bestMinDot;
        if (candidate == 0)
            continue;
        const double toneValue = getToneValue(candidate, entry.first);
        if (best == 0) {
            best = candidate;
            bestPopulation = entry.first;
            bestToneValue = toneValue;
            continue;
        }
        // A finer population wins only with a clearly smaller tone value at the same or the
        // next larger min dot.
        const auto position = [&strip](std::uint32_t minDot) {
            for (std::size_t i = 0; i < strip.patches.size(); ++i)
                if (strip.patches[i].minDot == minDot)
                    return static_cast<long long>(i);
            return -1LL;
        };
        const long long at = position(best);
        const long long candidateAt = position(candidate);
        if (!(bestToneValue > 1.2 * toneValue) || candidate < best || at < 0 || candidateAt > at + 1)
            break;
        best = candidate;
        bestPopulation = entry.first;
        bestToneValue = toneValue;
    }
    if (best != 0) {
        for (const PatchInfo& patch : getMinDotStripInfo(bestPopulation).patches)
            if (patch.minDot == best && !patch.enabled)
                best = 0;
    }
    m_bestDotPopulation = bestPopulation;
    m_bestMinDot = best;
}

} // namespace Glinthar
