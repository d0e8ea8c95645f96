// Ssb: the export writers of the stored rectangle: ASCII hexadecimal text, a C header with the
// array, and DSF 16-bit words.
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

#include <NumberText/NumberText.h>

#include <cmath>

using TileFiles::File;

namespace {

// The threshold of plane t of pixel p: its own array entry when it has one.
int planeValue(const Ssb::pixel& p, int t)
{
    return p.vals != nullptr ? p.vals[t] : p.thr;
}

} // namespace

int Ssb::OutAscii(const char* name, int maxlevelIn)
{
    const char* where = "Ssb::OutAscii";
    if (arrp == nullptr || maxlevel < 1)
        return SetError(where, -1, "No tile to write");
    const int out = maxlevelIn > 0 ? maxlevelIn : maxlevel;
    File file = TileFiles::OpenWrite("var", name, ".asc");
    if (!file)
        return SetError(where, -1, "Cannot open file ASCII file\n");
    int height = 0, width = 0;
    ssb2csb_parameters(m_A, m_B, &height, &width, nullptr, nullptr);
    TileFiles::LineWriter lines(file.get());
    bool ok = true;
    for (int t = 0; ok && t < nlevels; ++t) {
        for (int r = 0; ok && r < height; ++r)
            for (int c = 0; ok && c < width; ++c) {
                int v = r, h = c;
                Normalise_fast(v, h);
                const bool last = r == height - 1 && c == width - 1;
                const int64_t value = TileFiles::OutputValue(planeValue(arrp[v][h], t), maxlevel, out);
                lines.Add(NumberText::format("%llx%s", static_cast<unsigned long long>(value), last ? ";" : ","));
                ok = lines.FlushLong();
            }
        ok = ok && lines.Flush();
    }
    if (!ok || fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write ASCII file %s", name);
    return 0;
}

int Ssb::OutCHeader(const char* name, int maxlevelIn)
{
    const char* where = "Ssb::OutCHeader";
    if (arrp == nullptr || maxlevel < 1)
        return SetError(where, -1, "No tile to write");
    const int out = maxlevelIn > 0 ? maxlevelIn : maxlevel;
    File file = TileFiles::OpenWrite("var", name, ".asc");
    if (!file)
        return SetError(where, -1, "Cannot open file CHeader file");
    int height = 0, width = 0, shift = 0;
    ssb2csb_parameters(m_A, m_B, &height, &width, &shift, nullptr);
    const char* type = out < 256 ? "char" : (out < 65536 ? "short" : "long");
    TileFiles::LineWriter lines(file.get());
    bool ok = true;
    for (const std::string& text :
         {NumberText::format("// mA = %d", m_A), NumberText::format("// mB = %d", m_B),
          NumberText::format("// number of chains = %d", height), NumberText::format("// chain length = %d", width),
          NumberText::format("// chain step = %d", shift), NumberText::format("// maximum intensity = %d", out),
          NumberText::format("// number of gray levels = %d", nlevels),
          NumberText::format("#define SCREEN_NO_CHAINS %d", height),
          NumberText::format("#define SCREEN_CHAINLEN %d", width), NumberText::format("#define SCREEN_ZMOD %d", nlevels),
          nlevels > 1
              ? NumberText::format("const unsigned %s screendef [SCREEN_NO_CHAINS][SCREEN_CHAINLEN][SCREEN_ZMOD] = ",
                                   type)
              : NumberText::format("const unsigned %s screendef [SCREEN_NO_CHAINS][SCREEN_CHAINLEN] = ", type),
          std::string("{")})
        ok = ok && lines.Put(text);
    for (int r = 0; ok && r < height; ++r) {
        ok = lines.Put(NumberText::format("\t{ // chain %d", r + 1));
        for (int c = 0; ok && c < width; ++c) {
            int v = r, h = c;
            Normalise_fast(v, h);
            std::string pixelText;
            for (int t = 0; t < nlevels; ++t) {
                const int64_t value = TileFiles::OutputValue(planeValue(arrp[v][h], t), maxlevel, out);
                pixelText += NumberText::format(t == 0 ? "%lld" : ",%lld", static_cast<long long>(value));
            }
            if (nlevels > 1)
                pixelText = "{" + pixelText + "}";
            if (c + 1 < width)
                pixelText += ",";
            // A data line is written before a value that would follow more than 60 characters.
            if (lines.Line().size() > 60)
                ok = lines.Flush();
            if (lines.Line().empty())
                lines.Add("\t\t");
            lines.Add(pixelText);
            if (ok && nlevels > 3)
                ok = lines.Flush();
        }
        ok = ok && lines.Flush() && lines.Put(r + 1 < height ? "\t}," : "\t}");
    }
    ok = ok && lines.Put("};") && lines.Put("");
    if (!ok || fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write C header file %s", name);
    return 0;
}

int Ssb::OutDsf(const char* name)
{
    const char* where = "Ssb::OutDsf";
    if (m_A != 0)
        return SetError(where, -1, "outdsf is not allowed when mA!=0");
    if (arrp == nullptr || maxlevel < 1)
        return SetError(where, -1, "No tile to write");
    File file = TileFiles::OpenWrite("Stream", name, "XJ_DATA_SCREENS:.dsf");
    if (!file)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_OPEN, "Could not open DSF file for writing");
    int height = 0, width = 0;
    ssb2csb_parameters(m_A, m_B, &height, &width, nullptr, nullptr);
    bool ok = fputl(file.get(), width) == 0 && fputl(file.get(), height) == 0 && fputl(file.get(), 0) == 0 &&
              fputl(file.get(), 0) == 0;
    for (int r = 0; ok && r < height; ++r)
        for (int c = 0; ok && c < width; ++c) {
            const double word = std::trunc(arrp[r][c].thr * 65535.0 / maxlevel + 0.499);
            const uint16_t low = static_cast<uint16_t>(static_cast<int64_t>(word) & 0xFFFF);
            ok = fputw(file.get(), static_cast<int16_t>(low)) == 0;
        }
    if (!ok || fclosx(file.get()) != 0)
        return SetError(where, cdl_error != CDL_OK ? cdl_error : CDL_E_WRITE, "Cannot write DSF file %s", name);
    return 0;
}
