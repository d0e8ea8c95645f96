// Ssb: writing SSB text tiles.
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

#include <NumberText/NumberText.h>

#include <cmath>
#include <cstdio>

using TileFiles::File;

int Ssb::OutSsb(const char* name, int maxlevelIn)
{
    const char* where = "Ssb::OutSsb";
    if (arrp == nullptr || maxlevel < 1 || (m_M == 0 && m_N == 0))
        return SetError(where, -1, "No tile to write");
    const int out = maxlevelIn > 0 ? maxlevelIn : maxlevel;
    File file = TileFiles::OpenWrite("var", name, ".ssb");
    if (!file)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_OPEN, "Cannot open Ssb file for write");
    // The width field: (A^2 + B^2) / g, g the largest of 1 ... A dividing A and B; B for A = 0.
    int64_t width = m_B;
    if (m_A != 0) {
        int g = 1;
        for (int d = m_A; d >= 1; --d)
            if (m_A % d == 0 && m_B % d == 0) {
                g = d;
                break;
            }
        width = cellArea() / g;
    }
    std::string header = NumberText::format("%d,%d,%d,%lld,%d,%d", m_A + m_B, m_B, out,
                                            static_cast<long long>(width), m_A, 0);
    if (m_M != 0) {
        const int count = static_cast<int>(std::sqrt(static_cast<double>(numScreenDots())) + 0.5);
        header += NumberText::format(",%d,%d,%d", count, m_M, m_N);
    } else {
        header += NumberText::format(",%d", m_N);
    }
    if (GetDebugLevel() > 2)
        std::printf("maxlevel %d outmaxlevel %d \n", maxlevel, out);
    TileFiles::LineWriter lines(file.get());
    bool ok = lines.Put(header) && lines.Put(";");
    const int side = m_A + m_B;
    for (int r = 0; ok && r < side; ++r)
        for (int c = 0; ok && c < m_B; ++c) {
            int v = r, h = c;
            if (arrp[v][h].thr == -3)
                Normalise(v, h);
            const int64_t value = TileFiles::OutputValue(arrp[v][h].thr, maxlevel, out);
            lines.Add(NumberText::format(lines.Line().empty() ? "%lld" : " %lld", static_cast<long long>(value)));
            ok = lines.FlushLong();
        }
    ok = ok && lines.Flush();
    if (!ok || fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write Ssb file %s", name);
    return 0;
}
