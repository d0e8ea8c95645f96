// The colour-stop list: ordered placement, stable re-sorting and checked access.
#include "Pellix/Gradient.h"

#include <algorithm>
#include <stdexcept>

namespace Tessary {

Gradient::Stop::Stop() : position(0.0), midpoint(0.5), color() {}

Gradient::Stop::Stop(double inPosition, double inMidpoint, const QColor& inColor)
    : position(inPosition), midpoint(inMidpoint), color(inColor)
{
}

Gradient::Gradient() = default;
Gradient::Gradient(const Gradient&) = default;
Gradient& Gradient::operator=(const Gradient&) = default;
Gradient::~Gradient() = default;

int Gradient::AddStop(double inPosition, double inMidpoint, const QColor& inColor)
{
    const auto place = std::upper_bound(m_stops.begin(), m_stops.end(), inPosition,
                                        [](double position, const Stop& stop) { return position < stop.position; });
    return static_cast<int>(m_stops.insert(place, Stop(inPosition, inMidpoint, inColor)) - m_stops.begin());
}

void Gradient::SetMidpointPercentage(unsigned int inIndex, double inValue)
{
    if (inIndex < m_stops.size())
        m_stops[inIndex].midpoint = inValue;
}

void Gradient::SetStopPosition(unsigned int inIndex, double inPosition)
{
    if (inIndex >= m_stops.size() || m_stops[inIndex].position == inPosition)
        return;
    m_stops[inIndex].position = inPosition;
    SortStops();
}

void Gradient::SetColor(unsigned int inIndex, const QColor& inColor)
{
    if (inIndex < m_stops.size())
        m_stops[inIndex].color = inColor;
}

void Gradient::DuplicateStop(unsigned int inIndex, double inPosition)
{
    if (inIndex >= m_stops.size())
        return;
    Stop copy = m_stops[inIndex];
    copy.position = inPosition;
    if (inPosition == 1.0) {
        // The stop already at the right end stays last.
        const auto end = std::find_if(m_stops.begin(), m_stops.end(), [](const Stop& s) { return s.position == 1.0; });
        if (end != m_stops.end())
            m_stops.insert(end, copy);
        return;
    }
    m_stops.push_back(copy);
    SortStops();
}

void Gradient::Clear() { m_stops.clear(); }

bool Gradient::IsEmpty() const { return m_stops.empty(); }

const Gradient::Stop& Gradient::GetStop(unsigned int inIndex) const { return m_stops.at(inIndex); }

const std::vector<Gradient::Stop>& Gradient::GetStops() const { return m_stops; }

unsigned int Gradient::GetNumberOfStops() const { return static_cast<unsigned int>(m_stops.size()); }

unsigned int Gradient::GetNumberOfMidpoints() const
{
    return m_stops.empty() ? 0 : static_cast<unsigned int>(m_stops.size() - 1);
}

void Gradient::RemoveStopsAtIndex(std::set<unsigned int> inIndices)
{
    std::vector<Stop> kept;
    kept.reserve(m_stops.size());
    for (unsigned int i = 0; i < m_stops.size(); ++i)
        if (inIndices.count(i) == 0)
            kept.push_back(m_stops[i]);
    m_stops.swap(kept);
}

std::set<unsigned int> Gradient::GetIndicesAt(double inPosition) const
{
    std::set<unsigned int> indices;
    for (unsigned int i = 0; i < m_stops.size(); ++i)
        if (m_stops[i].position == inPosition)
            indices.insert(i);
    return indices;
}

void Gradient::SortStops()
{
    std::stable_sort(m_stops.begin(), m_stops.end(),
                     [](const Stop& a, const Stop& b) { return a.position < b.position; });
}

bool operator==(const Gradient::Stop& inLeft, const Gradient::Stop& inRight)
{
    return inLeft.position == inRight.position && inLeft.midpoint == inRight.midpoint && inLeft.color == inRight.color;
}

bool operator!=(const Gradient::Stop& inLeft, const Gradient::Stop& inRight) { return !(inLeft == inRight); }

bool operator==(const Gradient& inLeft, const Gradient& inRight) { return inLeft.GetStops() == inRight.GetStops(); }

bool operator!=(const Gradient& inLeft, const Gradient& inRight) { return !(inLeft == inRight); }

}  // namespace Tessary
