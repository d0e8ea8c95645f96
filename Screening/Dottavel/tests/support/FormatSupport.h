// Test helpers for the further tile formats: frozen files under golden/formats/, small tiles
// with thresholds from a formula, and the thresholds of a tile as a table over its box.
#pragma once

#include "CsbSupport.h"

#include <Dottavel/Ssb.h>

#include <clocale>
#include <string>
#include <vector>

namespace FormatSupport {

inline std::vector<unsigned char> Golden(const std::string& name, const std::vector<unsigned char>& got)
{
    const std::string path = std::string(HALVORN_TEST_SOURCE_DIR) + "/golden/formats/" + name;
    const char* rewrite = std::getenv("HALVORN_REWRITE_GOLDEN");
    if (rewrite != nullptr && std::string(rewrite) == "1")
        CsbSupport::WriteBytes(path, got);
    return CsbSupport::ReadBytes(path);
}

inline std::string Text(const std::vector<unsigned char>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A tile (A, B, M, N) of maxlevel whose inside pixels get formula(k), k counting them in box order.
template <class F>
void Make(Ssb& tile, int A, int B, int M, int N, int maxlevel, F formula)
{
    tile.Init(A, B, M, N, maxlevel, 1);
    int k = 0;
    CsbSupport::FillWith(tile, [&](int, int) { return formula(k++); });
}

// The thresholds of every inside box pixel, -3 outside.
inline std::vector<int> Thresholds(const Ssb& tile)
{
    std::vector<int> out;
    const int side = tile.getA() + tile.getB();
    for (int v = 0; v < side; ++v)
        for (int h = 0; h < side; ++h)
            out.push_back(tile.Pixel(v, h)->thr);
    return out;
}

// Threshold of tile position (v, h), wrapped into the tile.
inline int At(const Ssb& tile, int v, int h)
{
    tile.Normalise_fast(v, h);
    return tile.Pixel(v, h)->thr;
}

// Switches the process to a German number format for the scope (when the locale exists).
class GermanLocale {
public:
    GermanLocale() : m_old(std::setlocale(LC_ALL, nullptr)) { m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr; }
    ~GermanLocale() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool Active() const { return m_ok; }

private:
    std::string m_old;
    bool m_ok = false;
};

} // namespace FormatSupport
