// Ssb: reading SSB text tiles (a header line of decimal fields, then the band layout values).
#include <Dottavel/Ssb.h>

#include "TileFiles.h"

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

using TileFiles::File;

namespace {

constexpr size_t kMaxField = 131;
constexpr size_t kMaxHeaderLine = 151;
constexpr size_t kRecordBuffer = 1 << 16;

// A decimal integer read as far as it is numeric (leading blanks and a sign allowed).
bool leadingInt(const std::string& text, int64_t& value)
{
    size_t k = 0;
    while (k < text.size() && (text[k] == ' ' || text[k] == '\t'))
        ++k;
    bool negative = false;
    if (k < text.size() && (text[k] == '-' || text[k] == '+'))
        negative = text[k++] == '-';
    int64_t v = 0;
    size_t digits = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k, ++digits) {
        v = v * 10 + (text[k] - '0');
        if (v > INT_MAX)
            return false;
    }
    if (digits == 0)
        return false;
    value = negative ? -v : v;
    return true;
}

} // namespace

int Ssb::LoadSsbHeader(const char* name, fdbtyp** handle)
{
    const char* where = "Ssb::LoadSsbHeader";
    if (handle != nullptr)
        *handle = nullptr;
    File file = TileFiles::OpenRead("var", name, ".ssb");
    if (!file) {
        SetError(where, 128, "Could not open %s", name != nullptr ? name : "");
        return TileFiles::AppendOpenFailure(*this, where, name, ".ssb");
    }
    std::vector<char> record(kRecordBuffer);
    const int length = fgetstr_n(file.get(), record.data(), record.size());
    if (length < 0 || static_cast<size_t>(length) > kMaxHeaderLine)
        return SetError(where, 108, "Invalid SSB header line in %s", name);
    const std::string line(record.data(), static_cast<size_t>(length));
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        fields.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    if (fields.size() < 7)
        return SetError(where, 108, "Invalid SSB header in %s: %zu fields, at least 7 needed", name, fields.size());
    std::vector<int64_t> values(fields.size(), 0);
    for (size_t k = 0; k < fields.size(); ++k) {
        if (k == 3 || (k == 6 && fields.size() > 7))
            continue; // the rectangle width and the dot count are not used
        if (fields[k].size() > kMaxField || !leadingInt(fields[k], values[k]))
            return SetError(where, 108, "Invalid SSB header in %s: field %zu", name, k + 1);
    }
    const int64_t B = values[1];
    const int64_t A = values[0] - B;
    const int64_t level = values[2];
    const int64_t M = fields.size() > 7 ? values[7] : 0;
    const int64_t N = values.back();
    if (A < 0 || B < 1 || level < 1 || M < 0 || N < 0 || M + N == 0 || A * A + B * B > INT_MAX ||
        M * M + N * N > INT_MAX)
        return SetError(where, 108, "Invalid SSB header in %s: A=%lld, B=%lld, M=%lld, N=%lld, maxlevel %lld", name,
                        static_cast<long long>(A), static_cast<long long>(B), static_cast<long long>(M),
                        static_cast<long long>(N), static_cast<long long>(level));
    ReleaseForReload();
    setABMN(static_cast<int>(A), static_cast<int>(B), static_cast<int>(M), static_cast<int>(N));
    calculateShifts();
    setRefPoint(static_cast<int>(values[4]), static_cast<int>(values[5]));
    nlevels = 1;
    source_format = 0;
    CalcTileGeometryParams();
    maxlevel = 0;
    setMaxlevel(static_cast<int>(level));
    // The first-dot offset as whole pixels, as the format defines it.
    const int64_t dots = M * M + N * N;
    halfdia_v = static_cast<double>(((N - M) * B - (M + N) * A) / dots);
    halfdia_h = static_cast<double>(((N - M) * A + (M + N) * B) / dots);
    if (handle != nullptr)
        *handle = file.release();
    return 0;
}

int Ssb::LoadSsb(const char* name, int maxlevelIn, int factor)
{
    const char* where = "Ssb::LoadSsb";
    fdbtyp* handle = nullptr;
    if (LoadSsbHeader(name, &handle) != 0)
        return AppendError(where, 0, "Error in LoadSsbHeader()");
    File file(handle);
    const int refA = m_A;
    const int refB = m_B;
    const int fileMaxlevel = maxlevel;
    const int64_t expected = (int64_t{refA} + refB) * refB;
    // Every value takes at least two characters but the last: more than the file holds is refused
    // before the matrix is allocated.
    if (expected > fgeteof(file.get()))
        return SetError(where, 108, "SSB file %s holds fewer values than its header promises", name);
    if (PrepareLoadedTile(where, "SSB", refA, refB, m_M, m_N, factor) != 0)
        return GetErrorNr();
    const int target = maxlevelIn > 0 ? maxlevelIn : fileMaxlevel;
    const ScreenSquare reference(refA, refB);
    std::vector<char> record(kRecordBuffer);
    int64_t k = 0;
    std::string token;
    auto place = [&]() -> bool {
        if (token.empty())
            return true;
        if (token.size() > kMaxField)
            return false;
        int64_t v = 0;
        if (!leadingInt(token, v))
            v = 0;
        token.clear();
        if (k >= expected)
            return true;
        int64_t t = v <= fileMaxlevel ? (v - 1) * target / fileMaxlevel : -1;
        if (t < -1)
            t = -1; // a free pixel; lower values would pass for the outside marker
        int pv = static_cast<int>(k / refB);
        int ph = static_cast<int>(k % refB);
        reference.Normalise(pv, ph);
        PlaceLoaded(refA, refB, factor, pv, ph, static_cast<int>(t));
        ++k;
        return true;
    };
    auto refuseLong = [&]() {
        ReleaseForReload();
        return SetError(where, 108, "SSB file %s has a value longer than %zu characters", name, kMaxField);
    };
    while (k < expected) {
        const int length = fgetstr_n(file.get(), record.data(), record.size());
        if (length < 0)
            break;
        if (cdl_error == CDL_E_TOOLONG) {
            ReleaseForReload();
            return SetError(where, 108, "SSB file %s has a line longer than %zu characters", name, kRecordBuffer - 1);
        }
        if (length > 0 && record[0] == ';')
            continue;
        for (int c = 0; c < length; ++c) {
            const char ch = record[static_cast<size_t>(c)];
            if (ch == '\n' || ch == '\0' || ch == '\r')
                continue;
            if (ch == ' ') {
                if (!place())
                    return refuseLong();
            } else {
                token += ch;
                if (token.size() > kMaxField)
                    return refuseLong();
            }
        }
        if (!place())
            return refuseLong();
    }
    if (k < expected) {
        ReleaseForReload();
        return SetError(where, 108, "SSB file %s holds %lld of %lld values", name, static_cast<long long>(k),
                        static_cast<long long>(expected));
    }
    FinishLoadedTile(target);
    return 0;
}
