// Ssb: reading Tirrano PostScript threshold files (a text header of /Name=value lines up to
// "<<", or a 176-byte binary record, then the two squares of 8- or 16-bit inverted thresholds).
#include <Dottavel/Lattice.h>
#include <Dottavel/Ssb.h>

#include "../utilities/Rounding.h"
#include "TileFiles.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

using TileFiles::File;

namespace {

constexpr int kRecordSize = 176;
constexpr int kTextHeaderMax = 1023;
constexpr size_t kMaxParameter = 100;

// The header record of either form.
struct PscRecord {
    int ident = 0x3250;
    int fileType = 0;
    int bits = 0;
    int size1[2] = {0, 0};
    int size2[2] = {0, 0};
    int cells[2] = {0, 0};
    int shift[2] = {0, 0};
    int maxlevel = 0;
    int64_t dataLength = 0;
    int64_t dataOffset = 0;
    std::string description = "no descript";
};

// "\"%d\"" or "\"%d %d\"": count integers in quotes; false when fewer are found.
bool quotedInts(const std::string& value, int* out, int count)
{
    const char* p = value.c_str();
    if (*p != '"')
        return false;
    ++p;
    for (int k = 0; k < count; ++k) {
        while (*p == ' ')
            ++p;
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p || v < INT_MIN || v > INT_MAX)
            return false;
        out[k] = static_cast<int>(v);
        p = end;
    }
    return true;
}

std::string trimLeft(const std::string& text)
{
    size_t k = 0;
    while (k < text.size() && text[k] == ' ')
        ++k;
    return text.substr(k);
}

// Applies one parameter to the record; false when it is invalid.
bool apply(PscRecord& record, const std::string& rawName, const std::string& rawValue, int debug)
{
    if (rawName.size() >= kMaxParameter) {
        std::printf("Parameter name too long\n");
        return false;
    }
    if (rawValue.size() >= kMaxParameter) {
        std::printf("Parameter value too long\n");
        return false;
    }
    const std::string name = trimLeft(rawName);
    const std::string value = trimLeft(rawValue);
    if (debug > 0)
        std::printf("PST16: %s = %s\n", name.c_str(), value.c_str());
    auto is = [&](const char* text) { return strcasecmp(name.c_str(), text) == 0; };
    if (is("FileType")) {
        if (value == "\"PSType16\"") {
            record.fileType = 16;
            record.bits = 16;
        } else if (value == "\"PSType10\"") {
            record.fileType = 10;
            record.bits = 8;
        } else if (value == "\"ThresholdArrayData\"") {
            record.fileType = 20;
            record.bits = 16;
        }
    } else if (is("ThresholdResolution")) {
        const long bits = std::strtol(value.c_str(), nullptr, 10);
        if (bits < 0 || bits > 64)
            return false;
        record.bits = static_cast<int>((bits + 7) / 8 * 8);
    } else if (is("Maxlevel")) {
        int level = 0;
        if (!quotedInts(value, &level, 1)) {
            const long plain = std::strtol(value.c_str(), nullptr, 10);
            level = plain > INT_MAX || plain < INT_MIN ? 0 : static_cast<int>(plain);
        }
        record.maxlevel = level;
    } else if (is("Is16Bit")) {
        const bool sixteen = value == "\"true\"";
        record.bits = sixteen ? 16 : 8;
        record.maxlevel = sixteen ? 65535 : 255;
    } else if (is("Size1")) {
        return quotedInts(value, record.size1, 2);
    } else if (is("Size2")) {
        return quotedInts(value, record.size2, 2);
    } else if (is("NumCells")) {
        return quotedInts(value, record.cells, 2);
    } else if (is("Shift")) {
        return quotedInts(value, record.shift, 2);
    } else if (is("Description")) {
        record.description = value.substr(0, 63);
    }
    return true;
}

// Scans the text header; an empty text on success, else the error message.
std::string parseText(const unsigned char* text, long length, int64_t fileSize, PscRecord& record, int debug)
{
    enum class Mode { None, Name, Value, Done } mode = Mode::None;
    std::string name, value;
    auto pending = [&]() { return mode == Mode::Value || mode == Mode::Done; };
    for (long k = 0; k < length; ++k) {
        const char ch = static_cast<char>(text[k]);
        if (ch == '<' && k + 1 < length && text[k + 1] == '<') {
            if (mode == Mode::Name || (pending() && !apply(record, name, value, debug)))
                return "Invalid header parameter '<<'";
            record.dataOffset = k + 2;
            record.dataLength = fileSize - record.dataOffset;
            return "";
        }
        if (ch == '/' && mode != Mode::Value) {
            if (mode == Mode::Name || (pending() && !apply(record, name, value, debug)))
                return "Invalid header parameter";
            mode = Mode::Name;
            name.clear();
            value.clear();
        } else if (ch == '=' && mode == Mode::Name) {
            mode = Mode::Value;
        } else if (ch == '=' && mode != Mode::Name) {
            return "Invalid header - '=' out of sync";
        } else if (ch == '\n' || ch == '\r') {
            if (mode != Mode::Value)
                return "Invalid header - eol out of sync";
            mode = Mode::Done;
            const char other = ch == '\n' ? '\r' : '\n';
            if (k + 1 < length && text[k + 1] == other)
                ++k;
        } else if (mode == Mode::Name) {
            if (name.size() < kMaxParameter)
                name += ch;
        } else if (mode == Mode::Value) {
            if (value.size() < kMaxParameter)
                value += ch;
        }
    }
    return "Invalid PSH file: no data found";
}

} // namespace

int Ssb::ConvertPSTirranoHeaderToCSBHeader(const char* name, csbheader& header)
{
    const char* where = "Ssb::ConvertPSTirranoHeaderToCSBHeader";
    source_format = 3;
    char text[512];
    auto fail = [&](const std::string& message) { return AppendError(where, 0, message.c_str()); };
    File file = TileFiles::OpenRead("stream", name, ".psc");
    if (!file) {
        std::snprintf(text, sizeof text, "Could not open %s", name != nullptr ? name : "");
        fail(text);
        return TileFiles::AppendOpenFailure(*this, where, name, ".psc");
    }
    const int64_t fileSize = fgeteof(file.get());
    PscRecord record;
    unsigned char start[9] = {0};
    const bool isText = fgetm(file.get(), start, 9) == 9 && strncasecmp(reinterpret_cast<char*>(start), "/FileType", 9) == 0;
    fputp(file.get(), 0);
    if (!isText) {
        unsigned char bytes[kRecordSize];
        if (fgetm(file.get(), bytes, kRecordSize) != kRecordSize)
            return fail("Invalid PSC file: header too short");
        record.ident = bytes[0] | (bytes[1] << 8);
        record.fileType = bytes[2] | (bytes[3] << 8);
        record.bits = TileFiles::Le32(bytes + 4);
        for (int k = 0; k < 2; ++k) {
            record.size1[k] = TileFiles::Le32(bytes + 8 + 4 * k);
            record.size2[k] = TileFiles::Le32(bytes + 16 + 4 * k);
            record.cells[k] = TileFiles::Le32(bytes + 24 + 4 * k);
            record.shift[k] = TileFiles::Le32(bytes + 32 + 4 * k);
        }
        record.maxlevel = TileFiles::Le32(bytes + 40);
        record.dataLength = TileFiles::Le32(bytes + 44);
        record.dataOffset = TileFiles::Le32(bytes + 48);
        record.description.assign(reinterpret_cast<const char*>(bytes + 112), strnlen(reinterpret_cast<const char*>(bytes + 112), 63));
    } else {
        unsigned char bytes[kTextHeaderMax];
        const long got = fgetm(file.get(), bytes, kTextHeaderMax);
        const std::string message = parseText(bytes, got < 0 ? 0 : got, fileSize, record, GetDebugLevel());
        if (!message.empty())
            return fail(message);
    }
    file.reset();
    if (record.ident != 0x3250)
        return fail("Invalid PSC file: .PSC ident mismatch");
    if (record.size1[0] == 0 || record.size1[1] == 0)
        return fail("invalid PSC file: empty height or width");
    if (record.size1[0] != record.size1[1] || record.size2[0] != record.size2[1])
        return fail("Invalid PSC file: None square rectangles");
    const int64_t A = record.size2[0];
    const int64_t B = record.size1[0];
    int64_t M = std::llabs(record.cells[0]);
    int64_t N = std::llabs(record.cells[1]);
    if (M + N <= 0) {
        M = 1;
        N = 0;
    }
    const int level = record.maxlevel > 0 ? record.maxlevel : maxlevel;
    const int bytesPerSample = record.bits > 16 ? 4 : (record.bits > 8 ? 2 : 1);
    if (A < 0 || B < 1 || A * A + B * B > INT_MAX / 4 || M * M + N * N > INT_MAX)
        return fail("Invalid PSC file: tile size out of range");
    if (level < 1)
        return fail("Invalid PSC file: no maxlevel");
    if (record.dataOffset < 0 || record.dataLength < bytesPerSample * (A * A + B * B) ||
        record.dataOffset + record.dataLength > fileSize)
        return fail("Invalid PSC file: data outside the file");

    ReleaseForReload();
    setABMN(static_cast<int>(A), static_cast<int>(B), static_cast<int>(M), static_cast<int>(N));
    calculateShifts();
    setRefPoint(record.shift[1], record.shift[0]);
    nlevels = 1;
    multithreshold_original = 0;
    CalcTileGeometryParams();
    maxlevel = 0;
    setMaxlevel(level);

    std::memset(&header, 0, sizeof header);
    const int64_t dots = M * M + N * N;
    header.tileKind = CSB_KIND_SINGLE;
    header.version = CSB_VERSION;
    header.flags = record.bits > 16 ? 5 : (record.bits > 8 ? 3 : 1);
    header.A = m_A;
    header.B = m_B;
    header.N = m_N;
    header.M = m_M;
    ssb2csb_parameters(m_A, m_B, &header.height, &header.width, &header.bandShift, &header.closingShift);
    header.layout = 0;
    header.dotsPerTile = static_cast<int32_t>(int64_t{header.width} * header.height / dots);
    header.maxlevel = maxlevel;
    header.cellFrequency = roundAwayToInt(Calculate_Ruling(m_A, m_B, m_M, m_N, 10000.0));
    header.angle = roundAwayToInt(Calculate_ScreenAngle360(1));
    header.RefPointV = getRefPointV();
    header.RefPointH = getRefPointH();
    header.RefPointV_Rev = getRefPointV_Rev();
    header.RefPointH_Rev = getRefPointH_Rev();
    header.RefPointV_Rot90 = getRefPointV_Rot90();
    header.RefPointH_Rot90 = getRefPointH_Rot90();
    header.RefPointV_Rot90Rev = getRefPointV_Rot90Rev();
    header.RefPointH_Rot90Rev = getRefPointH_Rot90Rev();
    header.ExtraVShift = static_cast<int32_t>(((N - M) * B - (M + N) * A) / (2 * dots));
    header.ExtraHShift = static_cast<int32_t>(((N - M) * A + (M + N) * B) / (2 * dots));
    header.ExtraVShift_Rev = -header.ExtraVShift;
    header.ExtraHShift_Rev = header.ExtraHShift;
    header.writerCode = 213;
    header.thresholdsPerPixel = 1;
    header.writerValue = 1951;
    header.dataOffset = static_cast<int32_t>(record.dataOffset);
    header.dataLength = static_cast<int32_t>(record.dataLength > INT_MAX ? INT_MAX : record.dataLength);
    std::strncpy(header.tileName, record.description.c_str(), CSB_TILE_NAME_SIZE - 1);
    return 0;
}

int Ssb::LoadPSTirrano(const char* name, csbheader& header, int maxlevelIn, int factor)
{
    const char* where = "Ssb::LoadPSTirrano";
    if (ConvertPSTirranoHeaderToCSBHeader(name, header) != 0)
        return AppendError(where, 0, "Error in ConvertPSTirranoHeaderToCSBHeader()");
    if (int64_t{header.height} * header.width != cellArea())
        return AppendError(where, 0, "Inconsistant CSB file");
    const int bytes = csbheader_bytes_per_sample(&header);
    if (bytes == 4)
        return AppendError(where, 0, "Ssb::LoadPSTirrano(1): case 4 bytes per pixel not implemented");
    const int refA = m_A;
    const int refB = m_B;
    const int fileMaxlevel = maxlevel;
    const int target = maxlevelIn > 0 ? maxlevelIn : fileMaxlevel;
    // The reference point reduced by the lattice vectors (d, 0) and (0, d), d = A^2 + B^2.
    const int64_t d = cellArea();
    const int offV = static_cast<int>(((int64_t{refA} - getRefPointV()) % d + d) % d);
    const int offH = static_cast<int>(((-int64_t{getRefPointH()}) % d + d) % d);
    const int64_t length = bytes * d;
    if (PrepareLoadedTile(where, "PSC", refA, refB, m_M, m_N, factor) != 0)
        return GetErrorNr();
    // Only the two squares are read; the rest (the closing ">>") is not needed.
    std::vector<unsigned char> data;
    try {
        data.resize(static_cast<size_t>(length));
    } catch (const std::bad_alloc&) {
        ReleaseForReload();
        return AppendError(where, 0, "Not enough memory (buf)");
    }
    File file = TileFiles::OpenRead("stream", name, ".psc");
    if (!file) {
        char text[512];
        std::snprintf(text, sizeof text, "Error %d, Could not open %s", cdl_error, name);
        ReleaseForReload();
        AppendError(where, 0, text);
        return TileFiles::AppendOpenFailure(*this, where, name, ".psc");
    }
    fputp(file.get(), header.dataOffset);
    if (fgetm(file.get(), data.data(), static_cast<long>(length)) != length) {
        ReleaseForReload();
        return AppendError(where, 0, "Invalid PSC file: data outside the file");
    }
    file.reset();
    // One formula for both squares, the exact inverse of the writer: s = top - stored.
    const int64_t top = bytes == 1 ? 255 : 65535;
    const ScreenSquare reference(refA, refB);
    const unsigned char* in = data.data();
    auto place = [&](int v, int h) {
        const int64_t stored = bytes == 1 ? in[0] : (int64_t{in[0]} << 8) | in[1];
        in += bytes;
        int64_t s = top - stored;
        if (s > fileMaxlevel)
            s = fileMaxlevel;
        reference.Normalise(v, h);
        PlaceLoaded(refA, refB, factor, v, h, static_cast<int>(s * target / fileMaxlevel));
    };
    for (int r = 0; r < refB; ++r)
        for (int c = 0; c < refB; ++c)
            place(r + offV, c + refA + offH);
    for (int r = 0; r < refA; ++r)
        for (int c = 0; c < refA; ++c)
            place(r + offV, c + offH);
    FinishLoadedTile(target);
    return 0;
}
