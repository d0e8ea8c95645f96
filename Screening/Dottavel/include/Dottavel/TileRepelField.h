// TileRepelField: the repel field of a stochastic placement, one double per pixel of a tile's
// matrix, kept beside the tile while dots are placed. Kernels added near the matrix edge wrap
// around the tile; only values of pixels inside the tile are read.
#pragma once

#include <Dottavel/RepelField.h>
#include <Dottavel/Ssb.h>

class DOTTAVEL_EXPORT TileRepelField {
public:
    explicit TileRepelField(Ssb& tile) : m_tile(tile) {}
    ~TileRepelField();
    TileRepelField(const TileRepelField&) = delete;
    TileRepelField& operator=(const TileRepelField&) = delete;

    // (Re)creates the field: each inside pixel starts at the tile's rnd_glob() / 10000 (row
    // order). 0, or error 13001 in the tile's handler under "Vindral::InitRepel".
    int InitRepel();
    void FreeRepel();
    bool HasField() const { return m_values != nullptr; }

    int Repell(int row, int col, const RepelFieldVnd* k);
    void DeRepell(int row, int col, const RepelFieldVnd* k);
    void Repell_asym(int row, int col, const RepelFieldVnd* k, double f);
    void DeRepell_asym(int row, int col, const RepelFieldVnd* k, double f);

    // The free pixel (threshold -1) of the smallest value, first in row order; -1 and (-1, -1)
    // when no pixel is free.
    int GetMinimum(int& row, int& col) const;
    // The same within windows of -R..R-1 (R = ceil(dist)) around the centres not yet placed
    // (placed[i] == 0); the centre's index and the offsets. -1 and cluster -1 when none.
    int GetMinimum_fast(const ssb_point* centres, const unsigned char* placed, int count, int& cluster, int& row,
                        int& col, int& dv, int& dh, double dist) const;
    // Prints the smallest and largest field value at the given centres at debug level above 1.
    void AnalyseRepel(const RepelFieldVnd* k, const ssb_point* centres, int count) const;

    double Value(int row, int col) const { return m_rows[row][col]; }

private:
    void Add(int row, int col, const RepelFieldVnd* k, double f);

    Ssb& m_tile;
    double* m_values = nullptr;
    double** m_rows = nullptr;
    int m_side = 0;
};
