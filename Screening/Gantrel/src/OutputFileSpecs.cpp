// Output descriptions: name tables, file names and versioned names, general values, the ".TSD"
// items of the "general" topic and the dump.
#include "OutputFileSpecs_Priv.h"

#include "TsdItems.h"

#include <Cadrillo/Cadrillo.h>
#include <Dottavel/ErrorHandler.h>
#include <Dottavel/StringFormatter.h>
#include <NumberText/NumberText.h>
#include <Rodaven/Rodaven.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

using namespace Gantrel;
using Screening::CStringFormatter;

namespace {

const char* const kFormatNames[] = {"TIFF", "LEN"};
const char* const kFormatExts[] = {".TIF", ".LEN"};
const char* const kDefaultNames[] = {"output.tif", "output.len"};

const char* const kTiffCompressions[] = {"Uncompressed", "CCITT Group 3 (ITU-T.4)", "CCITT Group 4 (ITU-T.6)",
                                         "Lempel-Zif-Welch (LZW)", "PackBits"};
const int kTiffCompressionCodes[] = {1, 2, 4, 5, 32773};
const char* const kTiffPaddings[] = {"NONE", "BLACK", "WHITE", "LAST"};
const char* const kLenTypes[] = {"FW8B - Linework", "FW88B - Raster", "FW16B - Contone", "HMRLE - Harkmoor"};
const char* const kLenCompressions[] = {"NOCOMPRESS", "MASK", "ZIP"};
const char* const kLenDestinations[] = {"Default compression", "Flate compression", "Sun Frontend", "User Defined"};

constexpr std::size_t kPathSize = 4096;

// The index of name in the table (case-blind), else fallback.
int IndexOf(const std::string& name, const char* const* table, int count, int fallback)
{
    for (int i = 0; i < count; ++i)
        if (CStringFormatter::EqualIgnoreCase(name, table[i]))
            return i;
    return fallback;
}

std::string Parse(const char* spec, const char* components)
{
    char out[kPathSize] = {};
    if (spec == nullptr || *spec == '\0' || !fparse_n(out, sizeof out, spec, nullptr, components))
        return std::string();
    return out;
}

// Whether a file of that name exists (exact name first, then a case-blind match).
bool FileExists(const std::string& path)
{
    char out[kPathSize] = {};
    return ffspec_n(out, sizeof out, path.c_str(), nullptr) != 0;
}

} // namespace

// ---- Exported statics and interface bases ------------------------------------------------------

COutputFileSpecs::COutputFileSpecs() = default;
COutputFileSpecs::~COutputFileSpecs() = default;
CTIFFOutputFileSpecs::CTIFFOutputFileSpecs() = default;
CTIFFOutputFileSpecs::~CTIFFOutputFileSpecs() = default;
CLENOutputFileSpecs::CLENOutputFileSpecs() = default;
CLENOutputFileSpecs::~CLENOutputFileSpecs() = default;

const char* COutputFileSpecs::GetOutputFormatName(int format)
{
    return format >= 0 && format < kNUMBER_OF_OUTPUT_FORMATS ? kFormatNames[format] : nullptr;
}

const char* COutputFileSpecs::GetOutputFormatExt(int format)
{
    return format >= 0 && format < kNUMBER_OF_OUTPUT_FORMATS ? kFormatExts[format] : nullptr;
}

int COutputFileSpecs::GetNumberOfOutputFormats()
{
    return kNUMBER_OF_OUTPUT_FORMATS;
}

const char* CTIFFOutputFileSpecs::GetCompressionStr(int compression)
{
    return compression >= 0 && compression < kNUM_TIFFCOMPRESSIONS ? kTiffCompressions[compression] : nullptr;
}

const char* CTIFFOutputFileSpecs::GetPaddingTypeStr(int padding)
{
    return padding >= 0 && padding < kNUM_TIFFPADDINGS ? kTiffPaddings[padding] : kTiffPaddings[0];
}

int CTIFFOutputFileSpecs::GetCompressionCode(int compression)
{
    return compression >= 0 && compression < kNUM_TIFFCOMPRESSIONS ? kTiffCompressionCodes[compression] : 1;
}

const char* CLENOutputFileSpecs::GetTypeStr(int type)
{
    return type >= 0 && type < kNUM_LENTYPES ? kLenTypes[type] : kLenTypes[0];
}

const char* CLENOutputFileSpecs::GetCompressionStr(int compression)
{
    return compression >= 0 && compression < kNUM_LENCOMPRESSIONS ? kLenCompressions[compression] : nullptr;
}

const char* CLENOutputFileSpecs::GetDestinationStr(int destination)
{
    return destination >= 0 && destination < kNUM_LENDESTS ? kLenDestinations[destination] : nullptr;
}

int CLENOutputFileSpecs::GetDestinationParameters(int destination, int* type, int* compression, int* bigEndian)
{
    int t = 0;
    int c = 0;
    int b = 0;
    if (destination == kLENDEST_FLATE)
        c = kLENCOMPR_ZIP;
    else if (destination == kLENDEST_SUN)
        b = 1;
    if (type != nullptr)
        *type = t;
    if (compression != nullptr)
        *compression = c;
    if (bigEndian != nullptr)
        *bigEndian = b;
    return 0;
}

// ---- The general part ---------------------------------------------------------------------------

COutputFileSpecs_Priv::COutputFileSpecs_Priv(CQN_ErrorHandler* handler) : m_handler(handler), m_bitReversal(65536)
{
    for (std::uint32_t i = 0; i < 65536; ++i) {
        std::uint16_t r = 0;
        for (int bit = 0; bit < 16; ++bit)
            if (i & (1u << bit))
                r = static_cast<std::uint16_t>(r | (1u << (15 - bit)));
        m_bitReversal[i] = r;
    }
}

COutputFileSpecs_Priv::~COutputFileSpecs_Priv() = default;

int COutputFileSpecs_Priv::SetDefaults()
{
    m_resolution = 2540.0;
    m_width = 210.0;
    m_height = 297.0;
    m_reverseExposure = 0;
    m_mirror = 0;
    m_jobRotation = 0;
    m_folder.clear();
    return SetOutputFileName(nullptr, kDefaultNames[m_format == 1 ? 1 : 0]);
}

int COutputFileSpecs_Priv::SetOutputFileName(const char* folder, const char* name)
{
    if (name == nullptr || *name == '\0')
        return m_handler->SetError("COutputFileSpecs_Priv::SetOutputFileName", 1, "OutputFileName empty");
    const std::string base = Parse(name, "NAM");
    m_fileName = base + GetOutputFormatExt(m_format == 1 ? 1 : 0);
    m_folder.clear();
    if (folder != nullptr && *folder != '\0') {
        // The argument is a folder: a last part without separator is a folder name too.
        std::string f = folder;
        if (f.back() != '/' && f.back() != '\\')
            f += '/';
        m_folder = Parse(f.c_str(), "NOD,DEV,DIR");
        if (m_folder.empty()) {
            for (char& c : f)
                if (c == '\\')
                    c = '/';
            m_folder = f;
        }
    }
    m_fullPath = m_folder + m_fileName;
    return 0;
}

int COutputFileSpecs_Priv::VersionedName(const std::string& folder, const std::string& name, const std::string& type,
                                         std::string& path)
{
    std::string stem = name;
    const std::size_t at = stem.rfind("_ver");
    if (at != std::string::npos) {
        const std::string digits = stem.substr(at + 4);
        long number = 0;
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos &&
            NumberText::parseInt(digits, number) && number > 0)
            stem.erase(at);
    }
    path = folder + stem + type;
    int count = 0;
    while (FileExists(path) && count < 999999) {
        ++count;
        path = NumberText::format("%s%s_ver%03d%s", folder.c_str(), stem.c_str(), count, type.c_str());
    }
    return count;
}

int COutputFileSpecs_Priv::GetVersionedOutputFileName(char* out) const
{
    const std::string name = Parse(m_fileName.c_str(), "NAM");
    const std::string type = Parse(m_fileName.c_str(), "TYP");
    std::string path;
    const int count = VersionedName(m_folder, name, type, path);
    if (out != nullptr) {
        const std::size_t n = std::min(path.size(), kPathSize - 1);
        std::memcpy(out, path.data(), n);
        out[n] = '\0';
    }
    return count;
}

int COutputFileSpecs_Priv::SetFullOutputFileName(const char* path, bool versioned)
{
    if (path == nullptr || std::strlen(path) < 2)
        return m_handler->SetError("COutputFileSpecs_Priv::SetFullOutputFileName", -1,
                                   "Invalid full output path specified");
    std::string folder = Parse(path, "NOD,DEV,DIR");
    std::string name = Parse(path, "NAM,TYP");
    if (versioned) {
        std::string versionedPath;
        VersionedName(folder, Parse(path, "NAM"), Parse(path, "TYP"), versionedPath);
        folder = Parse(versionedPath.c_str(), "NOD,DEV,DIR");
        name = Parse(versionedPath.c_str(), "NAM,TYP");
    }
    return SetOutputFileName(folder.c_str(), name.c_str());
}

const char* COutputFileSpecs_Priv::GeneralValueText(int check)
{
    switch (check) {
    case kInvalidSize: return "Invalid Width or Height";
    case kInvalidResolution: return "Invalid Resolution";
    case kInvalidJobRotation: return "Invalid Job Rotation";
    default: return "";
    }
}

int COutputFileSpecs_Priv::CheckResolution(double resolution)
{
    return resolution > 0.0 && std::isfinite(resolution) ? kGeneralValuesOk : kInvalidResolution;
}

int COutputFileSpecs_Priv::CheckSize(double mm, double resolution)
{
    if (!(mm > 0.0) || !std::isfinite(mm))
        return kInvalidSize;
    // A sheet of no pixel, or of more than the generator's rows and words can count, is no sheet.
    const double pixels = std::round(mm * resolution / 25.4);
    return pixels >= 1.0 && pixels <= kMaxSheetPixels ? kGeneralValuesOk : kInvalidSize;
}

int COutputFileSpecs_Priv::CheckJobRotation(int rotation)
{
    return rotation >= 0 && rotation <= 3 ? kGeneralValuesOk : kInvalidJobRotation;
}

int COutputFileSpecs_Priv::SetGeneralOutputFileSpecs(double width, double height, double resolution, int jobRotation,
                                                     int mirror, int reverseExposure)
{
    const char* where = "COutputFileSpecs_Priv::SetGeneralOutputFileSpecs";
    // A size that is no number above 0 comes before the resolution, its pixels after it.
    auto positive = [](double v) { return v > 0.0 && std::isfinite(v); };
    int check = kGeneralValuesOk;
    if (!positive(width) || !positive(height))
        check = kInvalidSize;
    else if (CheckResolution(resolution) != kGeneralValuesOk)
        check = kInvalidResolution;
    else if (CheckSize(width, resolution) != kGeneralValuesOk || CheckSize(height, resolution) != kGeneralValuesOk)
        check = kInvalidSize;
    else
        check = CheckJobRotation(jobRotation);
    if (check != kGeneralValuesOk)
        return m_handler->SetError(where, check, "%s", GeneralValueText(check));
    m_width = width;
    m_height = height;
    m_resolution = resolution;
    m_jobRotation = jobRotation;
    m_mirror = mirror;
    m_reverseExposure = reverseExposure;
    return 0;
}

int COutputFileSpecs_Priv::GetWidthPixels() const
{
    return MmToPixels(m_width, m_resolution);
}

int COutputFileSpecs_Priv::GetHeightPixels() const
{
    return MmToPixels(m_height, m_resolution);
}

bool COutputFileSpecs_Priv::IsComplete() const
{
    return !m_fileName.empty() && m_width > 0.0 && m_height > 0.0 && m_resolution > 0.0;
}

int COutputFileSpecs_Priv::TSDRead_OutputInfo(rdb_db* db, const char* topic, void* /*value*/)
{
    const char* where = "COutputFileSpecs_Priv::TSDRead_OutputInfo";
    // Every value passes the checks of SetGeneralOutputFileSpecs, refused with their codes and
    // texts and the item as the file holds it.
    auto check = [&](const char* item, int result) {
        if (result != kGeneralValuesOk)
            RefuseItem(db, topic, item, result, GeneralValueText(result));
    };
    // The values are kept only when all of them passed.
    int reverse = m_reverseExposure, mirror = m_mirror, rotation = m_jobRotation, format = m_format;
    double resolution = 0.0, width = 0.0, height = 0.0;
    try {
        FindInt(db, topic, "out_revexpos", reverse);
        FindInt(db, topic, "out_leftexpos", mirror);
        if (FindInt(db, topic, "out_jobrot", rotation))
            check("out_jobrot", CheckJobRotation(rotation));
        std::string type;
        if (FindItem(db, topic, "out_type", type))
            format = CStringFormatter::EqualIgnoreCase(type, "TIFF") ? 0 : 1;
        if (!FindNumber(db, topic, "out_ppi", resolution))
            throw Stop("No output ppi specified!");
        check("out_ppi", CheckResolution(resolution));
        if (!FindNumber(db, topic, "out_width_mm", width))
            throw Stop("No output Width specified!");
        check("out_width_mm", CheckSize(width, resolution));
        if (!FindNumber(db, topic, "out_height_mm", height))
            throw Stop("No output Height specified!");
        check("out_height_mm", CheckSize(height, resolution));
        m_reverseExposure = reverse;
        m_mirror = mirror;
        m_jobRotation = rotation;
        m_format = format;
        m_resolution = resolution;
        m_width = width;
        m_height = height;
        return 0;
    } catch (const RefusedValue& refused) {
        return RecordRefusal(*m_handler, where, refused);
    } catch (const Stop& stop) {
        return m_handler->AppendError(where, -1, stop.what());
    }
}

int COutputFileSpecs_Priv::TSDWrite_OutputInfo(rdb_db* db, int /*fileId*/, const char* topic)
{
    const struct {
        const char* item;
        std::string value;
    } items[] = {{"out_type", GetOutputFormatName(m_format == 1 ? 1 : 0)},
                 {"out_revexpos", IntText(m_reverseExposure)},
                 {"out_leftexpos", IntText(m_mirror)},
                 {"out_jobrot", IntText(m_jobRotation)},
                 {"out_name", m_fileName},
                 {"out_ppi", RealText(m_resolution)},
                 {"out_width_mm", RealText(m_width)},
                 {"out_height_mm", RealText(m_height)}};
    for (const auto& i : items)
        if (!AddItem(db, topic, i.item, i.value)) {
            const int error = rdb_err;
            const std::string text = NumberText::format("Error %d in rdb_add_item(<%s> <%s> %s)", error, topic, i.item,
                                                        i.value.c_str());
            return m_handler->AppendError("COutputFileSpecs_Priv::TSDWrite_OutputInfo", error, text.c_str());
        }
    return 0;
}

std::string COutputFileSpecs_Priv::DumpText(const char* prefix) const
{
    const char* p = prefix != nullptr ? prefix : "";
    std::string s = "\nOUTPUT INFO\n===========\n\n";
    s += NumberText::format("%sWidth (mm):        %.1f \n", p, m_width);
    s += NumberText::format("%sHeight (mm):      %.1f \n", p, m_height);
    s += NumberText::format("%sResolution (ppi): %.1f \n", p, m_resolution);
    s += NumberText::format("%sReverse exposure: %d \n", p, m_reverseExposure);
    s += NumberText::format("%sMirror: %d \n", p, m_mirror);
    s += NumberText::format("%sRotation: %d \n", p, m_jobRotation * 90);
    s += "\n";
    s += NumberText::format("%sOutput Filename:     %s \n", p, m_fullPath.c_str());
    return s;
}

void COutputFileSpecs_Priv::Dump(const char* prefix) const
{
    std::fputs(DumpText(prefix).c_str(), stdout);
}

// ---- TIFF ---------------------------------------------------------------------------------------

CTIFFOutputFileSpecs_Priv::CTIFFOutputFileSpecs_Priv(CQN_ErrorHandler* handler) : COutputFileSpecs_Priv(handler)
{
    m_format = kOUTTYPE_TIFF;
    for (int b = 0; b < 256; ++b) {
        int zeros = 0;
        while (zeros < 8 && (b & (1 << zeros)) == 0)
            ++zeros;
        m_trailingZeros[static_cast<std::size_t>(b)] = static_cast<unsigned char>(zeros);
    }
}

int CTIFFOutputFileSpecs_Priv::SetTIFFParams(int bigEndian, int compression, int stripSize, int padding)
{
    m_bigEndian = bigEndian;
    m_compression = compression;
    m_stripSize = stripSize;
    m_padding = padding;
    return 0;
}

int CTIFFOutputFileSpecs_Priv::SetDefaults()
{
    if (const int result = COutputFileSpecs_Priv::SetDefaults())
        return result;
    return SetTIFFParams(0, kTIFFCOMPR_CCITT4, 4096, kTIFFPAD_NONE);
}

int CTIFFOutputFileSpecs_Priv::TSDRead_OutputInfo(rdb_db* db, const char* topic, void* value)
{
    if (COutputFileSpecs_Priv::TSDRead_OutputInfo(db, topic, value) != 0)
        return m_handler->AppendError("CTIFFOutputFileSpecs_Priv::TSDRead_OutputInfo", 0,
                                      "Error in COutputFileSpecs_Priv::TSDRead_OutputInfo()");
    m_compression = kTIFFCOMPR_NONE;
    m_padding = kTIFFPAD_NONE;
    std::string text;
    if (FindItem(db, topic, "out_tiff_compression", text))
        m_compression = IndexOf(text, kTiffCompressions, kNUM_TIFFCOMPRESSIONS, m_compression);
    FindInt(db, topic, "out_tiff_stripsize", m_stripSize);
    FindInt(db, topic, "out_tiff_bigendian", m_bigEndian);
    if (FindItem(db, topic, "tiff_padding", text))
        m_padding = IndexOf(text, kTiffPaddings, kNUM_TIFFPADDINGS, m_padding);
    return 0;
}

int CTIFFOutputFileSpecs_Priv::TSDWrite_OutputInfo(rdb_db* db, int fileId, const char* topic)
{
    const char* where = "CTIFFOutputFileSpecs_Priv::TSDWrite_OutputInfo";
    if (COutputFileSpecs_Priv::TSDWrite_OutputInfo(db, fileId, topic) != 0)
        return m_handler->AppendError(where, 0, "Error in COutputFileSpecs_Priv::TSDWrite_OutputInfo()");
    const char* compression = GetCompressionStr(m_compression);
    const struct {
        const char* item;
        std::string value;
    } items[] = {{"out_tiff_compression", compression != nullptr ? compression : kTiffCompressions[0]},
                 {"out_tiff_stripsize", IntText(m_stripSize)},
                 {"out_tiff_bigendian", IntText(m_bigEndian)},
                 {"tiff_padding", GetPaddingTypeStr(m_padding)}};
    for (const auto& i : items)
        if (!AddItem(db, topic, i.item, i.value))
            return m_handler->SetError(where, -1, "Error %d in rdb_add_item(<%s> <%s> %s)", rdb_err, topic, i.item,
                                       i.value.c_str());
    return 0;
}

std::string CTIFFOutputFileSpecs_Priv::DumpText(const char* prefix) const
{
    const char* p = prefix != nullptr ? prefix : "";
    const char* compression = GetCompressionStr(m_compression);
    std::string s = COutputFileSpecs_Priv::DumpText(prefix);
    s += NumberText::format("%sTIFF Compression:\t%s \n", p, compression != nullptr ? compression : "");
    s += NumberText::format("%sTIFF Padding:\t%s \n", p, GetPaddingTypeStr(m_padding));
    s += NumberText::format("%sTIFF bigendian:\t%d \n", p, m_bigEndian);
    s += NumberText::format("%sTIFF stripsize:\t%d \n", p, m_stripSize);
    return s;
}

// ---- LEN ----------------------------------------------------------------------------------------

CLENOutputFileSpecs_Priv::CLENOutputFileSpecs_Priv(CQN_ErrorHandler* handler) : COutputFileSpecs_Priv(handler)
{
    m_format = kOUTTYPE_LEN;
}

int CLENOutputFileSpecs_Priv::SetLENParams(int bigEndian, int destination, int type, int compression)
{
    m_bigEndian = bigEndian;
    m_destination = destination;
    m_type = type;
    m_compression = compression;
    return 0;
}

int CLENOutputFileSpecs_Priv::SetDefaults()
{
    if (const int result = COutputFileSpecs_Priv::SetDefaults())
        return result;
    return SetLENParams(0, kLENDEST_DEFAULT, kLENTYPE_FW8B, kLENCOMPR_NONE);
}

int CLENOutputFileSpecs_Priv::TSDRead_OutputInfo(rdb_db* db, const char* topic, void* value)
{
    if (COutputFileSpecs_Priv::TSDRead_OutputInfo(db, topic, value) != 0)
        return m_handler->AppendError("CLENOutputFileSpecs_Priv::TSDRead_OutputInfo", 0,
                                      "Error in COutputFileSpecs::TSDRead_OutputInfo()");
    m_destination = kLENDEST_DEFAULT;
    m_type = kLENTYPE_FW8B;
    m_compression = kLENCOMPR_NONE;
    std::string text;
    if (FindItem(db, topic, "out_len_destination", text))
        m_destination = IndexOf(text, kLenDestinations, kNUM_LENDESTS, m_destination);
    FindInt(db, topic, "out_len_bigendian", m_bigEndian);
    if (FindItem(db, topic, "out_len_type", text))
        m_type = IndexOf(text, kLenTypes, kNUM_LENTYPES, m_type);
    if (FindItem(db, topic, "out_len_compression", text))
        m_compression = IndexOf(text, kLenCompressions, kNUM_LENCOMPRESSIONS, m_compression);
    return 0;
}

int CLENOutputFileSpecs_Priv::TSDWrite_OutputInfo(rdb_db* db, int fileId, const char* topic)
{
    const char* where = "CLENOutputFileSpecs_Priv::TSDWrite_OutputInfo";
    if (COutputFileSpecs_Priv::TSDWrite_OutputInfo(db, fileId, topic) != 0)
        return m_handler->AppendError(where, 0, "Error in COutputFileSpecs::TSDWrite_OutputInfo()");
    const char* destination = GetDestinationStr(m_destination);
    const char* compression = GetCompressionStr(m_compression);
    const struct {
        const char* item;
        std::string value;
        int code;
    } items[] = {{"out_len_destination", destination != nullptr ? destination : kLenDestinations[0], -1},
                 {"out_len_bigendian", IntText(m_bigEndian), -2},
                 {"out_len_type", GetTypeStr(m_type), -3},
                 {"out_len_compression", compression != nullptr ? compression : kLenCompressions[0], -4}};
    int result = 0;
    for (const auto& i : items)
        if (!AddItem(db, topic, i.item, i.value))
            result = m_handler->SetError(where, i.code, "Error %d in rdb_add_item(<%s> <%s> %s)", rdb_err, topic, i.item,
                                         i.value.c_str());
    return result;
}

std::string CLENOutputFileSpecs_Priv::DumpText(const char* prefix) const
{
    const char* p = prefix != nullptr ? prefix : "";
    const char* compression = GetCompressionStr(m_compression);
    const char* destination = GetDestinationStr(m_destination);
    std::string s = COutputFileSpecs_Priv::DumpText(prefix);
    s += NumberText::format("%sLEN Type:\t%s \n", p, GetTypeStr(m_type));
    s += NumberText::format("%sLEN Compression:\t%s \n", p, compression != nullptr ? compression : "");
    s += NumberText::format("%sLEN Destination:\t%s \n", p, destination != nullptr ? destination : "");
    s += NumberText::format("%sLEN Bigendian:\t%d \n", p, m_bigEndian);
    return s;
}

COutputFileSpecs_Priv* CreateOutputFileSpecs(int format, CQN_ErrorHandler* handler)
{
    if (format == COutputFileSpecs::kOUTTYPE_TIFF)
        return new (std::nothrow) CTIFFOutputFileSpecs_Priv(handler);
    if (format == COutputFileSpecs::kOUTTYPE_LEN)
        return new (std::nothrow) CLENOutputFileSpecs_Priv(handler);
    return nullptr;
}
