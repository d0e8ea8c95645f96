// Header readers of contone files, BMP files and pattern scripts.
#include "ImageHeaders.h"

#include "TsdItems.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/EffectGroup.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/StringFormatter.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace Gantrel {

namespace {

struct FdbCloser {
    void operator()(fdbtyp* fd) const { fdbfree(fd); }
};
using FdbHandle = std::unique_ptr<fdbtyp, FdbCloser>;

struct RdbCloser {
    void operator()(rdb_db* db) const { rdb_close(db); }
};
using RdbHandle = std::unique_ptr<rdb_db, RdbCloser>;

std::uint16_t U16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t I32(const unsigned char* p)
{
    const std::uint32_t u = U32(p);
    std::int32_t v;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

} // namespace

bool DecodeCtHeader(const unsigned char* bytes, CtHeader& h)
{
    h.version = U16(bytes + 2);
    h.level = U16(bytes + 4);
    h.resolutionNumerator = I32(bytes + 16);
    h.resolutionDenominator = I32(bytes + 28);
    h.rows = I32(bytes + 32);
    h.columns = I32(bytes + 36);
    h.channelCount = I32(bytes + 40);
    h.firstRowOffset = I32(bytes + 68);
    const double res = h.resolutionDenominator > 0
                           ? static_cast<double>(h.resolutionNumerator) * h.columns / h.resolutionDenominator
                           : 1.0;
    h.resolution = res >= 1.0 ? res : 1.0;
    switch (h.level) {
    case 0: case 2: case 16: case 18: h.channels = 1; break;
    case 1: case 17:
        // Checked before any record size is made from it.
        if (h.channelCount < 1 || h.channelCount > CtHeader::kMaxChannels)
            return false;
        h.channels = h.channelCount;
        break;
    case 3: case 19: h.channels = 3; break;
    case 4: case 20: h.channels = 4; break;
    default: return false;
    }
    h.extraRow = h.level >= 16 ? 1 : 0;
    h.rowsPerRecord = h.channels + h.extraRow;
    h.solidRow = h.channels >= 2 ? 1 : -1;
    return true;
}

int GetCTFileHeader(CQN_ErrorHandler& handler, const std::string& path, CtHeader& header)
{
    const char* where = "CQN_CTImage::GetCTFileHeader";
    FdbHandle fd(fdbset(0, "stream"));
    if (!fd)
        return handler.SetError(where, -1, "Error in fdbset()");
    unsigned char bytes[CtHeader::kSize];
    if (fopenr(fd.get(), path.c_str(), ".ct", 0) != 0 ||
        fgetm(fd.get(), bytes, CtHeader::kSize) != CtHeader::kSize)
        return handler.SetError(where, -1, "Error reading file %s", path.c_str());
    CtHeader h;
    if (!DecodeCtHeader(bytes, h))
        return handler.SetError(where, -1, "Invalid CT file format %s (level = %d)", path.c_str(), h.level);
    header = h;
    return 0;
}

int GetCTImageInfo(CQN_ErrorHandler& handler, const std::string& path, CtHeader& header)
{
    if (GetCTFileHeader(handler, path, header) != 0)
        return handler.AppendError("CQN_CTImage::GetCTImageInfo", 0, "Error in GetCTFileHeader()");
    return 0;
}

int GetBMPFileHeader(CQN_ErrorHandler& handler, const std::string& path, BmpHeader& header)
{
    const char* where = "CQN_BMPFileImage::GetBMPFileHeader";
    const char* p = path.c_str();
    try {
        FdbHandle fd(fdbset(0, "stream"));
        if (!fd)
            throw Stop("Error in fdbset()");
        if (fopenr(fd.get(), p, ".bmp", 0) != 0) {
            handler.SetError(where, -1, "fopenr err %d: cannot open BMP file %s", cdl_error, p);
            throw Stop("Error in fopenr()");
        }
        unsigned char fileHeader[BmpHeader::kFileHeaderSize];
        long n = fgetm(fd.get(), fileHeader, sizeof fileHeader);
        if (n < 0) {
            handler.SetError(where, -1, "fgetm err %d: cannot read BMP file header %s", cdl_error, p);
            throw Stop("Error in fgetm()");
        }
        if (n != static_cast<long>(sizeof fileHeader)) {
            handler.SetError(where, -1, "early EOF in reading bmfHeader of BMP file %s detected", p);
            throw Stop("Error in _BITMAPFILEHEADER EOF");
        }
        BmpHeader h;
        h.type = U16(fileHeader);
        h.fileSize = U32(fileHeader + 2);
        h.dataOffset = U32(fileHeader + 10);
        if (h.type != 0x4D42) {
            handler.SetError(where, -1, "No valid BMP file (DIB_HEADER_MARKER) %s", p);
            throw Stop("Error in reading DIB_HEADER_MARKER");
        }
        unsigned char info[BmpHeader::kInfoSize];
        n = fgetm(fd.get(), info, sizeof info);
        if (n < 0) {
            handler.SetError(where, -1, "fgetm err %d: cannot read m_BMPInfo of BMP file %s", cdl_error, p);
            throw Stop("Error in fgetm()");
        }
        if (n != static_cast<long>(sizeof info)) {
            handler.SetError(where, -1, "early EOF in reading m_BMPInfo of BMP file %s detected", p);
            throw Stop("Error in reading _MONOBITMAPINFO");
        }
        h.infoSize = U32(info);
        h.width = I32(info + 4);
        h.height = I32(info + 8);
        h.planes = U16(info + 12);
        h.bitCount = U16(info + 14);
        h.compression = U32(info + 16);
        h.sizeImage = U32(info + 20);
        h.palette[0] = U32(info + 40);
        h.palette[1] = U32(info + 44);
        header = h;
        return 0;
    } catch (const Stop& stop) {
        if (!handler.InError())
            handler.SetError(where, -1, "%s", stop.what());
        else
            handler.AppendError(where, -1, stop.what());
        return handler.GetErrorNr();
    }
}

int GetBMPFileImageInfo(CQN_ErrorHandler& handler, const std::string& path, int& columns, int& rows)
{
    BmpHeader header;
    if (GetBMPFileHeader(handler, path, header) != 0)
        return handler.AppendError("CQN_BMPFileImage::GetBMPFileImageInfo", 0, "Error in GetBMPFileHeader()");
    columns = header.width;
    rows = header.height;
    return 0;
}

const char* MetVariableName(int variable)
{
    switch (variable) {
    case 1: return "Angle";
    case 2: return "Ruling";
    case 3: return "Intensity";
    default: return "NONE";
    }
}

namespace {

int VariableOf(const std::string& type)
{
    if (Screening::CStringFormatter::EqualIgnoreCase(type, "angle_degrees"))
        return 1;
    if (Screening::CStringFormatter::EqualIgnoreCase(type, "lineature_lpi"))
        return 2;
    if (Screening::CStringFormatter::EqualIgnoreCase(type, "intensity"))
        return 3;
    return 0;
}

void ReadVariation(rdb_db* db, const char* topic, int version, MetVariation& v)
{
    FindInt(db, topic, "num_Repetitions", v.repetitions);
    FindInt(db, topic, "space_pix", v.space);
    std::string type;
    if (FindItem(db, topic, "type", type))
        v.variable = VariableOf(type);
    FindReal(db, topic, "delta", v.delta);
    if (version >= 2)
        FindInt(db, topic, "delta_auto", v.deltaAuto);
    else
        v.deltaAuto = v.delta < 0.00001 ? 1 : 0;
}

std::string Limited(const std::string& text)
{
    return text.size() > 4095 ? text.substr(0, 4095) : text;
}

// The "general" topic of a pattern script; a refused value raises RefusedValue.
void ReadMetGeneral(rdb_db* d, MetScript& s)
{
    std::string text;
    if (FindItem(d, "general", "info", text))
        s.info = Limited(text);
    FindInt(d, "general", "ShowHeader", s.showHeader);
    FindReal(d, "general", "HeaderFontSize_pt", s.headerFontSize);
    FindInt(d, "general", "ShowLabels", s.showLabels);
    FindReal(d, "general", "LabelFontSize_pt", s.labelFontSize);
    if (FindItem(d, "general", "FontName", text))
        s.fontName = Limited(text);
    FindReal(d, "general", "width_mm", s.width_mm);
    FindReal(d, "general", "height_mm", s.height_mm);
    FindInt(d, "general", "accuracy_angle", s.accuracyAngle);
    FindInt(d, "general", "accuracy_ruling", s.accuracyRuling);
    FindInt(d, "general", "accuracy_intensity", s.accuracyIntensity);
    if (s.version >= 2)
        FindInt(d, "general", "background_black", s.backgroundBlack);
    FindReal(d, "general", "default_intensity", s.defaultIntensity);
    FindInt(d, "general", "add_blackrow", s.addBlackRow);
}

} // namespace

int LoadMetaFileInfo(CQN_ErrorHandler& handler, const std::string& path, MetScript& script)
{
    const char* where = "CQN_MetaFileImage::LoadMetaFileInfo";
    RdbHandle db(rdb_open());
    if (!db)
        return handler.SetError(where, -1, "Error in rdb_open()");
    if (!rdb_push_rfile(db.get(), path.c_str())) {
        if (rdb_err == RDB_E_OPEN)
            handler.SetError(where, -1, "rdb err %d: cannot open .MET file %s", rdb_err, path.c_str());
        else
            handler.SetError(where, -1, "rdb err %d: problem reading .MET file %s, illegal ?", rdb_err, path.c_str());
        return handler.AppendError(where, 0, "Error in rdb_push_rfile()");
    }
    MetScript s;
    if (!FindInt(db.get(), "general", "version", s.version)) {
        handler.SetError(where, -1, "illegal .MET file %s, no version supplied", path.c_str());
        return handler.AppendError(where, 0, "Error in rdb_search(general,version)");
    }
    if (s.version > MetScript::kMaxVersion) {
        handler.SetError(where, -1, "Unsupported .MET file version %d (>%d)", s.version, MetScript::kMaxVersion);
        return handler.AppendError(where, 0, "Error in rdb_search(general,version)");
    }
    rdb_db* d = db.get();
    try {
        ReadMetGeneral(d, s);
        ReadVariation(d, "horizontal_variations", s.version, s.horizontal);
        ReadVariation(d, "vertical_variations", s.version, s.vertical);
    } catch (const RefusedValue& refused) {
        return RecordRefusal(handler, where, refused);
    }
    if (s.version <= 1 && s.accuracyIntensity < 0) {
        s.backgroundBlack = 1;
        s.accuracyIntensity = 1 - s.accuracyIntensity;
    }
    script = s;
    return 0;
}

void SetMetMiddleValues(MetScript& script, double angle, double ruling4000, double resolution, CEffectGroup* group)
{
    script.angle = angle;
    script.ruling = ruling4000 * resolution / 4000.0;
    script.intensity = script.defaultIntensity;
    if (group != nullptr && group->HasValidParams(kEffectWendrill)) {
        const wendrill_properties_t& groove = group->GetWendrillEffectParameter();
        script.angle = groove.approximate_angle;
        script.ruling = groove.approximate_ruling;
    }
    if (!std::isfinite(script.angle))
        script.angle = 0.0;
    script.angle = std::fmod(script.angle, 180.0);
    if (script.angle < 0.0)
        script.angle += 180.0;
    if (!(script.ruling >= 1.0))
        script.ruling = 1.0;
    if (!(script.intensity >= 0.0))
        script.intensity = 0.0;
}

int GetMETAFileImageInfo(CQN_ErrorHandler& handler, const std::string& path, double resolution, MetScript& script,
                         int& width, int& height, std::string& text)
{
    if (LoadMetaFileInfo(handler, path, script) != 0) {
        text = NumberText::format("No Valid MetaFile: %s\n", path.c_str());
        return handler.AppendError("CQN_MetaFileImage::GetMETAFileImageInfo", 0, "Error in LoadMetaFileInfo()");
    }
    width = MmToPixels(script.width_mm, resolution);
    height = MmToPixels(script.height_mm, resolution);
    if (!script.info.empty())
        text = NumberText::format("WDV script\n%s", script.info.c_str());
    else
        text = NumberText::format("WDV script\n%s-%s, %dX%d blocks", MetVariableName(script.horizontal.variable),
                                  MetVariableName(script.vertical.variable), script.horizontal.repetitions,
                                  script.vertical.repetitions);
    return 0;
}

int GetMETAShortImageInfo(const MetScript& s, std::string& text)
{
    text += NumberText::format("Chart - Hor: %s, steps=%d | Ver: %s, steps=%d\n", MetVariableName(s.horizontal.variable),
                               s.horizontal.repetitions, MetVariableName(s.vertical.variable), s.vertical.repetitions);
    text += NumberText::format("Chart - Middle Angle: %.0f\xB0, Ruling: %.0f lpi, Intensity: %.0f %%\n", s.angle, s.ruling,
                               s.intensity * 100.0);
    return 2;
}

int GetMETAExtendedImageInfo(const MetScript& s, int debugLevel, const char* prefix, std::string& text)
{
    const char* p = prefix != nullptr ? prefix : "";
    int lines = 0;
    auto add = [&](const std::string& line) {
        text += line;
        ++lines;
    };
    add(NumberText::format("%s Header info: %s\n", p, s.info.c_str()));
    add(NumberText::format("%s\t Version: %d\n", p, s.version));
    add(NumberText::format("%s\t Size: W=%.0fmm H=%.0fmm\n", p, s.width_mm, s.height_mm));
    add(NumberText::format("%s\t Middle Angle: %.0f\xB0, Ruling: %.0f lpi, Intensity: %.0f %%\n", p, s.angle, s.ruling,
                           s.intensity * 100.0));
    if (s.backgroundBlack)
        add(NumberText::format("%s\t Background black: %d\n", p, s.backgroundBlack));
    if (debugLevel > 0) {
        add(NumberText::format("%s\t Accuracy angle=%d, ruling=%d, intensity=%d\n", p, s.accuracyAngle, s.accuracyRuling,
                               s.accuracyIntensity));
        add(NumberText::format("%s\t Show headers=%d, labels=%d\n", p, s.showHeader, s.showLabels));
        add(NumberText::format("%s\t Font=%s, FntSize Header=%.0fpt, Labels=%.0fpt\n", p, s.fontName.c_str(),
                               s.headerFontSize, s.labelFontSize));
        add(NumberText::format("%s\t Default intensity=%.0f%%\n", p, s.defaultIntensity * 100.0));
    }
    for (const MetVariation* v : {&s.horizontal, &s.vertical}) {
        if (v == &s.horizontal)
            add(NumberText::format("%s Horizontal repetitions: %d\n", p, v->repetitions));
        else
            add(NumberText::format("%s Vertical repetitions: %d\n", p, v->repetitions));
        add(NumberText::format("%s\t Variable: %s\n", p, MetVariableName(v->variable)));
        if (v->deltaAuto)
            add(NumberText::format("%s\t Variable delta: automatic\n", p));
        else
            add(NumberText::format("%s\t Variable delta: %.3f\n", p, v->delta));
        if (debugLevel > 0)
            add(NumberText::format("%s\t Block space: %d\n", p, v->space));
    }
    return lines;
}

} // namespace Gantrel
