// Ssb: raw Adobe threshold bytes in the two-square layout (B x B, then A x A), inverted.
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

#include <climits>
#include <vector>

using TileFiles::File;

int Ssb::LoadAdobe(const char* name, int A, int B, int M, int N)
{
    const char* where = "Ssb::LoadAdobe";
    if (A < 0 || B < 1 || M < 0 || N < 0 || (M == 0 && N == 0) ||
        int64_t{A} * A + int64_t{B} * B > INT_MAX || int64_t{M} * M + int64_t{N} * N > INT_MAX)
        return SetError(where, 108, "Invalid tile parameters (A=%d, B=%d, M=%d, N=%d)", A, B, M, N);
    File file = TileFiles::OpenRead("s", name, ".asb");
    if (!file)
        return SetError(where, 107, "Cannot open file");
    const int64_t count = int64_t{A} * A + int64_t{B} * B;
    if (fgeteof(file.get()) < count)
        return SetError(where, 108, "Adobe file %s holds fewer than %lld bytes", name, static_cast<long long>(count));
    std::vector<unsigned char> data(static_cast<size_t>(count));
    if (fgetm(file.get(), data.data(), static_cast<long>(count)) != count)
        return SetError(where, 108, "Adobe file %s cannot be read", name);
    ReleaseForReload();
    setABMN(A, B, M, N);
    calculateShifts();
    if (Allocate() != 0)
        return AppendError(where, 0, "Error in Allocate()");
    maxlevel = 0;
    setMaxlevel(255);
    const unsigned char* in = data.data();
    auto put = [&](int v, int h) {
        Normalise_fast(v, h);
        arrp[v][h].thr = 255 - *in++;
    };
    for (int r = 0; r < B; ++r)
        for (int c = 0; c < B; ++c)
            put(A + r, A + c);
    for (int r = 0; r < A; ++r)
        for (int c = 0; c < A; ++c)
            put(A + r, c);
    return 0;
}

int Ssb::OutAdobe(const char* name)
{
    const char* where = "Ssb::OutAdobe";
    if (arrp == nullptr || maxlevel < 1)
        return SetError(where, -1, "No tile to write");
    File file = TileFiles::OpenWrite("s", name, ".asb");
    if (!file)
        return SetError(where, 102, "Cannot open file for write");
    const int64_t count = cellArea();
    std::vector<unsigned char> data;
    data.reserve(static_cast<size_t>(count));
    auto take = [&](int v, int h) {
        Normalise_fast(v, h);
        const int64_t value = 255 - int64_t{arrp[v][h].thr} * 255 / maxlevel;
        data.push_back(static_cast<unsigned char>(value & 0xFF));
    };
    for (int r = 0; r < m_B; ++r)
        for (int c = 0; c < m_B; ++c)
            take(m_A + r, m_A + c);
    for (int r = 0; r < m_A; ++r)
        for (int c = 0; c < m_A; ++c)
            take(m_A + r, c);
    if (fputm(file.get(), data.data(), static_cast<long>(data.size())) != static_cast<long>(data.size()) ||
        fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write Adobe file %s", name);
    return 0;
}
