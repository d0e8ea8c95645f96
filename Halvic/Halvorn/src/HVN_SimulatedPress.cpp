// The simulated press's smallest printable dot, applied to a min-dot strip's Lab values.
#include <HalvornCore/HVN_SimulatedPress.h>

#include <Glinthar/Glintharr.h>
#include <Nucleorin/TCgats.h>

#include <vector>

namespace Halvic {

namespace {

std::vector<std::string> fields(const std::string& label)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = label.find('_', start)) != std::string::npos; start = end + 1)
        parts.push_back(label.substr(start, end - start));
    parts.push_back(label.substr(start));
    return parts;
}

// A decimal number of at most six digits; false for anything else.
bool minDotOf(const std::string& text, unsigned& minDot)
{
    if (text.empty() || text.size() > 6)
        return false;
    minDot = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        minDot = minDot * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

} // namespace

bool minDotPatchHolds(const std::string& label, double outputResolution, double smallestDotMicron)
{
    // Dot technology, S (and R), min dot, dot population, protection.
    const std::vector<std::string> parts = fields(label);
    if (parts.size() < 5 || outputResolution <= 0.0)
        return true;
    Lumidra::DotTechnology technology;
    if (parts.front() == "Prismel")
        technology = Lumidra::Prismel;
    else if (parts.front() == "PrismelC")
        technology = Lumidra::PrismelC;
    else
        return true;
    unsigned minDot = 0;
    if (!minDotOf(parts[parts.size() - 3], minDot))
        return true;
    return Glinthar::calculateDotDiameterMicron(minDot, technology, outputResolution) >= smallestDotMicron;
}

void printOnSimulatedPress(TCgats& strip, double outputResolution, double smallestDotMicron)
{
    const int samples = strip.GetNrSamples(0);
    if (!strip.ContainsLab(0))
        return;
    TCgats::Rows lab(static_cast<std::size_t>(samples), std::vector<double>(3, 0.0));
    int paper = -1;
    for (int i = 0; i < samples; ++i) {
        if (strip.GetLab(0, i, lab[static_cast<std::size_t>(i)].data()) != 0)
            return;
        if (paper < 0 && strip.GetSampleName(0, i).rfind("Paper", 0) == 0)
            paper = i;
    }
    if (paper < 0)
        return;
    bool changed = false;
    for (int i = 0; i < samples; ++i)
        if (!minDotPatchHolds(strip.GetSampleName(0, i), outputResolution, smallestDotMicron)) {
            lab[static_cast<std::size_t>(i)] = lab[static_cast<std::size_t>(paper)];
            changed = true;
        }
    if (changed)
        strip.AddLab(0, lab);
}

} // namespace Halvic
