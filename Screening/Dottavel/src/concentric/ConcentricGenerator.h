// ConcentricScreenGenerator: the concentric screen of a tile described by its cell vector (K, L)
// and its size M. Every pixel gets the list of tone levels at which it changes between white and
// black: a ring-level table of the round-to-diamond spot, a dot growth order over the tile (dot
// and hole cells, dispersed), and the lookup of each pixel's list, optionally remapped so that
// the black pixel count grows linearly with the level.
#pragma once

#include "LevelRingTable.h"

#include <Dottavel/RoundDiamondSpot.h>

#include <cstdint>
#include <string>
#include <vector>

namespace GenerateConcentric {

// A spot function with rings: for every spot height level, the levels at which a pixel of that
// height crosses a ring edge.
class DOTTAVEL_EXPORT ostrumSpotFunction {
public:
    ostrumSpotFunction();
    virtual ~ostrumSpotFunction();
    // The ring levels of the cell position (x, y), scaled to the maximum level.
    virtual void SpotValues(DoubleList& out, double x, double y) const = 0;

    int32_t maximumLevel() const { return m_maximumLevel; }
    const LevelRingTable& ringLevels() const { return m_table; }

protected:
    int32_t m_maximumLevel = 4095;
    LevelRingTable m_table;
};

class DOTTAVEL_EXPORT Concentric : public ostrumSpotFunction {
public:
    ~Concentric() override;
    void SpotValues(DoubleList& out, double x, double y) const override;

    // Builds the ring-level table; false with the reason when a level list exceeds its limit.
    bool MakeRingLevels(double frequency, double ring, double space, int32_t dotArea, std::string& error);
    const RoundDiamondSpot& spot() const { return m_spot; }
    // The ring rounds of the last table.
    int rounds() const { return m_rounds; }

private:
    int m_rounds = 0;
    double m_frequency = 0;
    double m_ring = 0;
    double m_space = 0;
    double m_dotArea = 0;
    RoundDiamondSpot m_spot;
};

} // namespace GenerateConcentric

struct ConcentricTileRequest {
    int32_t K = 0;
    int32_t L = 0;
    int32_t M = 0;
    double ringThickness = 0;
    double spaceThickness = 0;
    double displacementAmplitude = 0;
    int32_t dotArea = 1; // 1: levels follow the dot area, 0: the black pixel area
};

class DOTTAVEL_EXPORT ConcentricScreenGenerator {
public:
    static constexpr int kMaxLevelValues = 100;   // values per level in gap filling and lookup
    static constexpr int kMaxInversionValues = 500; // entries per level in the inversion

    ConcentricScreenGenerator();
    // Runs the three stages and copies the pixel table (one level per pixel of the M x M tile,
    // row by row) into out. 0, or -1 with error() telling why (a list limit, memory, geometry).
    int Build(LevelRingTable& out, const ConcentricTileRequest& request);
    const std::string& error() const { return m_error; }

    // The sampling offset of the pixels of the tile (K, L, M).
    static void SamplingOffset(int32_t K, int32_t L, int32_t M, double& e1, double& e2);
    const std::vector<int32_t>& rankMap() const { return m_rank; }
    double tileAngle() const { return m_angle; }
    double tileFrequency() const { return m_frequency; }
    const GenerateConcentric::Concentric& spotFunction() const { return m_concentric; }

private:
    int build(LevelRingTable& out, const ConcentricTileRequest& request);
    bool classify(const ConcentricTileRequest& request);
    void dispersedOrder(int cls, std::vector<int>& order);
    void assignRanks();
    bool lookupLists();
    void remapToPixelArea();
    int heightAt(int x, int y) const;

    GenerateConcentric::Concentric m_concentric;
    std::vector<int32_t> m_rank;
    int32_t m_maximumLevel = 4095;
    LevelRingTable m_pixels;
    double m_classThreshold = 0.5;
    double m_angle = 0;
    double m_frequency = 0;
    double m_ring = 0;
    double m_space = 0;
    int32_t m_dotArea = 1;
    int32_t m_K = 0, m_L = 0, m_M = 0;
    double m_e1 = 0, m_e2 = 0;
    std::vector<double> m_dispX, m_dispY;
    RoundDiamondSpot m_spot;
    std::vector<double> m_levelMap;
    // Per class (0 holes, 1 dots): the cells' pixels (x, y) and each cell's next pixel to take.
    struct Cell {
        std::vector<int32_t> x, y;
        size_t next = 0; // pixels taken so far, from the back
    };
    std::vector<Cell> m_cells[2];
    std::string m_error;
};
