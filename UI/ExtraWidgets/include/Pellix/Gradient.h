// The colour-stop list behind the gradient editor: positions, midpoints and colours in order.
#pragma once

#include <Pellix/Pellix_export.h>

#include <QColor>

#include <set>
#include <vector>

namespace Tessary {

class PELLIX_EXPORT Gradient {
public:
    struct PELLIX_EXPORT Stop {
        Stop();
        Stop(double inPosition, double inMidpoint, const QColor& inColor);

        double position;
        // Where the transition to the next stop is centred, as a fraction of the distance.
        double midpoint;
        QColor color;
    };

    Gradient();
    Gradient(const Gradient&);
    Gradient& operator=(const Gradient&);
    ~Gradient();

    // Placed after every stop of lower or equal position; returns its index.
    int AddStop(double inPosition, double inMidpoint, const QColor& inColor);
    // These four ignore an index past the stops.
    void SetMidpointPercentage(unsigned int inIndex, double inValue);
    void SetStopPosition(unsigned int inIndex, double inPosition);
    void SetColor(unsigned int inIndex, const QColor& inColor);
    void DuplicateStop(unsigned int inIndex, double inPosition);
    void Clear();
    bool IsEmpty() const;
    // Throws std::out_of_range for an index past the stops.
    const Stop& GetStop(unsigned int inIndex) const;
    const std::vector<Stop>& GetStops() const;
    unsigned int GetNumberOfStops() const;
    unsigned int GetNumberOfMidpoints() const;
    // Indices past the stops are ignored.
    void RemoveStopsAtIndex(std::set<unsigned int> inIndices);
    std::set<unsigned int> GetIndicesAt(double inPosition) const;

private:
    void SortStops();

    std::vector<Stop> m_stops;
};

PELLIX_EXPORT bool operator==(const Gradient::Stop& inLeft, const Gradient::Stop& inRight);
PELLIX_EXPORT bool operator!=(const Gradient::Stop& inLeft, const Gradient::Stop& inRight);
PELLIX_EXPORT bool operator==(const Gradient& inLeft, const Gradient& inRight);
PELLIX_EXPORT bool operator!=(const Gradient& inLeft, const Gradient& inRight);

}  // namespace Tessary
