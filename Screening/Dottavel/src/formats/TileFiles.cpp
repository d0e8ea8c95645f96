// Helpers shared by the tile format readers and writers.
#include "TileFiles.h"

#include <Dottavel/Ssb.h>
#include <Fylgrin/Fylgrin.h>

#include <cstring>
#include <strings.h>

namespace TileFiles {

File OpenRead(const char* kind, const char* name, const char* defspec)
{
    File file(fdbset(0, kind));
    if (!file || name == nullptr)
        return nullptr;
    if (fopenr(file.get(), name, defspec, 0) != 0 || cdl_error != CDL_OK)
        return nullptr;
    return file;
}

File OpenWrite(const char* kind, const char* name, const char* defspec)
{
    File file(fdbset(0, kind));
    if (!file || name == nullptr)
        return nullptr;
    if (fopenw(file.get(), name, defspec, 0) != 0 || cdl_error != CDL_OK)
        return nullptr;
    return file;
}

int AppendOpenFailure(CQN_ErrorHandler& handler, const char* where, const char* name, const char* defspec)
{
    if (name == nullptr || *name == '\0')
        return handler.GetErrorNr();
    char path[CDL_NAME_MAX] = {0};
    const std::string shown = fparse_n(path, sizeof path, name, defspec, "") != 0 ? path : name;
    return handler.AppendError(where, 0, Fylgrin::openFailureText(shown).c_str(), true);
}

std::string Extension(const char* name, const char* defaultExtension)
{
    if (name == nullptr)
        return "";
    char type[CDL_NAME_MAX] = {0};
    if (fparse_n(type, sizeof type, name, defaultExtension, "TYP") == 0)
        return "";
    return type;
}

bool SameText(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

bool LineWriter::Flush()
{
    if (m_line.empty())
        return true;
    const bool ok = fputstr(m_fd, m_line.c_str()) == 0;
    m_line.clear();
    return ok;
}

} // namespace TileFiles

int Ssb::PrepareLoadedTile(const char* where, const char* format, int A, int B, int M, int N, int factor)
{
    csbheader header{};
    header.A = A;
    header.B = B;
    header.M = M;
    header.N = N;
    setABMN(A, B, M, N);
    int refA = 0, refB = 0;
    return PrepareCsbTile(where, format, header, factor, refA, refB);
}

void Ssb::PlaceLoaded(int refA, int refB, int factor, int v, int h, int threshold)
{
    for (int i = 0; i < factor; ++i)
        for (int j = 0; j < factor; ++j) {
            int pv = v + i * refB + (factor - 1 - j) * refA;
            int ph = h + i * refA + j * refB;
            Normalise_fast(pv, ph);
            arrp[pv][ph].thr = threshold;
        }
}

void Ssb::FinishLoadedTile(int target)
{
    CalcTileGeometryParams();
    setMaxlevel(target);
    status = kStatusFilled;
}
