// Repel kernels and repel fields: the bump that every placed dot adds to a field of one real
// number per tile pixel, so that the next dot goes to the lowest point and dots keep apart.
//
// RepelFieldVnd is the kernel of the stochastic placement; RepelField is a tile of its own that
// orders the dots of a supercell (a field value per pixel, the kernel and its own seed).
// Positions outside the matrix or on outside pixels wrap around the tile.
#pragma once

#include <Dottavel/Ssb.h>

#include <cstddef>
#include <vector>

class DOTTAVEL_EXPORT RepelFieldVnd {
public:
    // The largest radius: a kernel square of at most Ssb::kMaxMaxlevel weights, the pixels of
    // the largest tile. A larger radius gives error 101 and no weights.
    static constexpr int kMaxRadius = 16383;

    // Kernel of radius r (offsets -r..r), type 1, 2 or 3, every weight divided by scale.
    RepelFieldVnd(int r, int type, double scale);
    ~RepelFieldVnd();
    RepelFieldVnd(const RepelFieldVnd&) = delete;
    RepelFieldVnd& operator=(const RepelFieldVnd&) = delete;

    int radius() const { return m_radius; }
    int error() const { return m_error; }
    // The weight of row offset i and column offset j (|i|, |j| <= radius).
    double weight(int i, int j) const
    {
        return m_weights[ptrdiff_t{i + m_radius} * (2 * m_radius + 1) + (j + m_radius)];
    }
    const double* weights() const { return m_weights; }

private:
    int m_radius = 0;
    double* m_weights = nullptr;
    int m_error = 0;
};

class DOTTAVEL_EXPORT RepelField : public Ssb {
public:
    // A tile of side vector (a, b) ((0, a) when b is 0) with M = 0, N = 1, maxlevel 255, its field
    // filled with amplitude * rnd(seed) in row order and the kernel of the given radius and type.
    RepelField(int a, int b, int debug, int type, int radius, int seed, double amplitude);
    ~RepelField() override;

    void InitFactors(int radius, int type);
    void FreeFactors();
    void Repel(int row, int col, double f);
    void DeRepel(int row, int col, double f);
    // The smallest (largest) value over the pixels inside the tile; 1e30 (-1e30) when none.
    double GetMinimum(int& row, int& col) const;
    double GetMaximum(int& row, int& col) const;
    // The message of the error code into text (at least 64 characters); returns the code.
    int GetError(char* text) const;
    double rnd();

    double Value(int row, int col) const { return m_field[ptrdiff_t{row} * (m_A + m_B) + col]; }
    double Factor(int i, int j) const
    {
        return m_factors[ptrdiff_t{i + m_radius} * (2 * m_radius + 1) + (j + m_radius)];
    }
    int radius() const { return m_radius; }
    int error() const { return m_error; }

private:
    // The field's extremes are kept per square block of pixels and found again only in blocks
    // whose values changed: a dot order takes a minimum and adds a kernel once per dot, and the
    // kernel reaches a few blocks of the tile, not all of it.
    static constexpr int kBlockSide = 16;
    struct BlockExtremes {
        double low = 1e30;
        double high = -1e30;
        int lowAt = -1; // pixel index (row * side + column) of the first lowest, -1 when none
        int highAt = -1;
    };

    void AddScaled(int row, int col, double f);
    void InitBlocks();
    void RefreshBlock(int block) const;
    // The smallest (or the largest) value inside the tile and where it first stands.
    double Extreme(bool smallest, int& row, int& col) const;

    int m_radius = 0;
    int m_type = 0;
    double* m_field = nullptr;
    double* m_factors = nullptr;
    double m_amplitude = 0;
    int m_seed = 0;
    int m_error = 0;
    int m_debug = 0;
    // Per row of the box its inside columns (first > last when none).
    std::vector<int> m_rowFirst;
    std::vector<int> m_rowLast;
    // Per row the first run of pixels that the tile marks inside (a kernel row within it reaches
    // its pixels without wrapping), from > to when none.
    std::vector<int> m_markedFrom;
    std::vector<int> m_markedTo;
    int m_blocksAcross = 0;
    mutable std::vector<BlockExtremes> m_blocks;
    mutable std::vector<unsigned char> m_blockDirty;
};
