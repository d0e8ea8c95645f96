// Ssb: construction, allocation of the pixel matrix, the supercell marks, the geometry
// parameters and the maxlevel.
#include <Dottavel/Ssb.h>

#include "TileMemory.h"

#include <cmath>
#include <cstdio>

Ssb::Ssb(const CQN_ErrorHandler* parent) : SuperCell(0, 0, 0, 0), CQN_ErrorHandler("SSB", parent)
{
    init_instance();
}

Ssb::Ssb(int debugLevel) : SuperCell(0, 0, 0, 0), CQN_ErrorHandler("SSB", nullptr)
{
    SetDebugLevel(debugLevel, 3);
    init_instance();
}

Ssb::~Ssb()
{
    Destroy();
}

void Ssb::init_instance()
{
    nlevels = 1;
    maxlevel = out_maxlevel = 0;
    arrp = nullptr;
    dotcenters = dotcenters_theo = holecenters = holecenters_theo = nullptr;
    density_filter = nullptr;
    sequence = nullptr;
    stochastic = nullptr;
    halfdia_v = halfdia_h = 0;
    cell_a = cell_b = 0;
    multithreshold = multithreshold_original = tile_property = 0;
    angle = ruling = resolution = 0;
    dot_code = 0;
    pixels_per_dot = levels_per_pixel = half_period = 0;
    cell_span = nclus = nclus_dots = 0;
    tile_area = 0;
    seed = -1234;
    seamless_length = 0;
    seamless_mismatch_across = seamless_mismatch_along = 0;
    moire_period = -1.0;
    status = kStatusConstructed;
}

void Ssb::Cellab()
{
    if (m_M != 0) {
        const double p = double(m_B) * m_M + double(m_N) * m_A;
        const double q = double(m_N) * m_B - double(m_M) * m_A;
        const double d = double(m_M) * m_M + double(m_N) * m_N;
        if (q > 0) {
            cell_a = p / d;
            cell_b = q / d;
        } else if (q < 0) {
            if (p == 0) {
                cell_a = 0;
                cell_b = -q / d;
            } else {
                cell_a = -q / d;
                cell_b = p / d;
            }
        } else {
            cell_a = 0;
            cell_b = p / d;
        }
    } else if (m_N != 0) {
        cell_a = double(m_A) / m_N;
        cell_b = double(m_B) / m_N;
    } else {
        cell_a = cell_b = 0;
    }
    halfdia_v = (cell_b - cell_a) / 2;
    halfdia_h = (cell_a + cell_b) / 2;
}

void Ssb::CalcTileGeometryParams()
{
    Cellab();
    const int64_t dots = int64_t{m_M} * m_M + int64_t{m_N} * m_N;
    nclus = nclus_dots = static_cast<int>(dots);
    tile_area = cellArea();
    if (nclus <= 0) {
        std::printf("%s: INTERNAL ERROR: nclus <=0\n", "Ssb::CalcTileGeometryParams");
        pixels_per_dot = 1.0;
    } else {
        pixels_per_dot = static_cast<double>(tile_area) / nclus;
    }
    half_period = std::sqrt(cell_a * cell_a + cell_b * cell_b) / 2;
    cell_span = static_cast<int>(std::ceil(2 * half_period)) + 1;
}

int Ssb::setMaxlevel(int level)
{
    if (level > 0)
        maxlevel = level;
    levels_per_pixel = pixels_per_dot > 0 ? maxlevel / pixels_per_dot : 1.0;
    return maxlevel;
}

namespace {

// The maximum level a tile starts with: the one asked, or with 0 one per level of every pixel,
// capped at Ssb::kMaxMaxlevel; negative leaves the tile's own.
int64_t initialMaxlevel(int asked, int64_t levelsOfAllPixels)
{
    int64_t level = asked;
    if (level == 0)
        level = levelsOfAllPixels;
    if (level >= (int64_t{1} << 30))
        level = Ssb::kMaxMaxlevel;
    return level;
}

} // namespace

int Ssb::Init(int A, int B, int M, int N, int maxlevelIn, int nlevelsIn)
{
    if (status >= kStatusAllocated)
        return SetError("Ssb::Init", 115, "Ssb in wrong status");
    setABMN(A, B, M, N);
    nlevels = nlevelsIn < 1 ? 1 : nlevelsIn;
    if (Allocate() != 0)
        return AppendError("Ssb::Init", 0, "Error in Allocate()");
    const int64_t level = initialMaxlevel(maxlevelIn, tile_area * nlevels);
    if (level >= 0)
        setMaxlevel(static_cast<int>(level));
    status = kStatusInitialised;
    return 0;
}

int Ssb::init_simulate(int A, int B, int M, int N, int maxlevelIn, int nlevelsIn)
{
    if (status >= kStatusAllocated)
        return SetError("Ssb::init_simulate", 115, "Ssb in wrong status");
    setABMN(A, B, M, N);
    nlevels = nlevelsIn < 1 ? 1 : nlevelsIn;
    CalcTileGeometryParams();
    const int64_t level = initialMaxlevel(maxlevelIn, tile_area * nlevels);
    if (level >= 0)
        setMaxlevel(static_cast<int>(level));
    return 0;
}

Ssb::pixel** Ssb::NewMatrix(int side, bool* rowTableFailed) const
{
    if (rowTableFailed != nullptr)
        *rowTableFailed = true;
    if (side < 0)
        return nullptr;
    pixel** rows = tile_new<pixel*>(static_cast<size_t>(side));
    if (rows == nullptr)
        return nullptr;
    if (rowTableFailed != nullptr)
        *rowTableFailed = false;
    for (int v = 0; v < side; ++v)
        rows[v] = nullptr;
    for (int v = 0; v < side; ++v) {
        rows[v] = tile_new<pixel>(static_cast<size_t>(side));
        if (rows[v] == nullptr) {
            DeAllocate(side, 0, rows);
            return nullptr;
        }
        for (int h = 0; h < side; ++h)
            rows[v][h] = pixel{-1, -1, nullptr, -1.0f, 0};
        if (nlevels > 1) {
            for (int h = 0; h < side; ++h) {
                rows[v][h].vals = tile_new<int>(static_cast<size_t>(nlevels));
                if (rows[v][h].vals == nullptr) {
                    DeAllocate(side, 0, rows);
                    return nullptr;
                }
            }
        }
    }
    return rows;
}

int Ssb::Allocate()
{
    if (status >= kStatusAllocated)
        return SetError("Ssb::Allocate", 115, "Ssb in wrong status");
    CalcTileGeometryParams();
    if (GetDebugLevel() > 6)
        std::printf("Allocate memory: a %d getB() %d \n", m_A, m_B);
    const int side = m_A + m_B;
    if (side < 0)
        return SetError("Ssb::Allocate", 113, "Not enough memory to allocate pixel");
    // Beyond kMaxMaxlevel pixels neither the levels nor the sorts of a tile can count them.
    if (int64_t{m_A} * m_A + int64_t{m_B} * m_B > kMaxMaxlevel)
        return SetError("Ssb::Allocate", 113, "Not enough memory to allocate pixel: A=%d, B=%d beyond %d pixels",
                        m_A, m_B, kMaxMaxlevel);
    bool rowTableFailed = false;
    pixel** rows = NewMatrix(side, &rowTableFailed);
    if (rows == nullptr)
        return SetError("Ssb::Allocate", 113, rowTableFailed ? "Not enough memory to allocate pixel"
                                                             : "Not enough memory to allocate pixel[]");
    arrp = rows;
    status = kStatusAllocated;
    if (Init_Supercell(1) != 0)
        return AppendError("Ssb::Allocate", 0, "Error in Init_Supercell()");
    return 0;
}

void Ssb::MarkSupercell(pixel** rows) const
{
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v) {
        int first = 0;
        int last = -1;
        ValidBoundaries(v, first, last);
        for (int h = 0; h < side; ++h) {
            pixel& p = rows[v][h];
            const int mark = (h < first || h > last) ? -3 : -1;
            p.thr = mark;
            if (p.vals != nullptr)
                for (int k = 0; k < nlevels; ++k)
                    p.vals[k] = mark;
            p.clus = -1;
            p.height = -1.0f;
        }
    }
}

int Ssb::Init_Supercell(int /*factor: every row holds A+B pixels*/)
{
    if (status < kStatusAllocated)
        return SetError("Ssb::Init_Supercell", 115, "Ssb in wrong status");
    if (status == kStatusInitialised)
        return 0;
    if (GetDebugLevel() > 3)
        std::printf("Begin Initialise supercell\n");
    MarkSupercell(arrp);
    if (GetDebugLevel() >= 4)
        std::printf("Supercel Initialised.\n");
    status = kStatusInitialised;
    return 0;
}

void Ssb::DeAllocate(int A, int B, pixel** rows)
{
    if (rows == nullptr)
        return;
    const int side = A + B;
    for (int v = 0; v < side; ++v) {
        if (rows[v] == nullptr)
            continue;
        for (int h = 0; h < side; ++h)
            delete[] rows[v][h].vals;
        delete[] rows[v];
    }
    delete[] rows;
}

int Ssb::DeAllocate()
{
    if (status < kStatusAllocated)
        return SetError("Ssb::DeAllocate", 115, "Ssb in wrong status");
    DeAllocate(m_A, m_B, arrp);
    arrp = nullptr;
    status = kStatusReleased;
    return 0;
}

Ssb::pixel** Ssb::ReleaseMatrix()
{
    pixel** rows = arrp;
    arrp = nullptr;
    status = kStatusReleased;
    return rows;
}

void Ssb::AdoptMatrix(pixel** rows, int A, int B, int M, int N, int level, int newStatus)
{
    DeAllocate(m_A, m_B, arrp);
    setABMN(A, B, M, N);
    arrp = rows;
    CalcTileGeometryParams();
    setMaxlevel(level);
    status = newStatus;
}

void Ssb::Destroy()
{
    DeAllocate(m_A, m_B, arrp);
    arrp = nullptr;
    Free_DotCenters();
    FreeSequence();
    DeleteStoch();
    status = kStatusDestroyed;
}

void Ssb::FreeSequence()
{
    delete[] sequence;
    sequence = nullptr;
}

void Ssb::DeleteStoch()
{
    delete[] stochastic;
    stochastic = nullptr;
    delete[] density_filter;
    density_filter = nullptr;
    filter_size = 0;
}

void Ssb::Normalise_fast(int& v, int& h) const
{
    const int side = m_A + m_B;
    if (arrp != nullptr && v >= 0 && h >= 0 && v < side && h < side && arrp[v][h].thr != -3)
        return;
    Normalise(v, h);
}

int Ssb::SsbFillInit()
{
    if (GetDebugLevel() > 3)
        std::printf("SsbFillInit : Initialise supercell for filling\n");
    if (arrp != nullptr) {
        // A filled tile is marked afresh: drop to "allocated" so the marks are redone.
        if (status >= kStatusAllocated)
            status = kStatusAllocated;
        Init_Supercell(1);
    } else {
        if (status >= kStatusAllocated)
            status = kStatusReleased;
        Allocate();
    }
    if (InError())
        return AppendError("Ssb::SsbFillInit", 0, "Error initialising supercell");
    const int side = m_A + m_B;
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            arrp[v][h].clus = arrp[v][h].thr == -3 ? -3 : -1;
    return 0;
}
