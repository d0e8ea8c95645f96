// Reading one separation: file callbacks over a table of file-library descriptors.
#include "TiffSeparation.h"

#include "CIP3Throw.h"

#include <Cadrillo/Cadrillo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace Plorvex {

namespace {

// The reader's int handles index this table; one conversion runs at a time.
std::vector<fdbtyp*> descriptors;
// The errors of the separation being opened (the open callback has no user data).
TiffSeparation::Errors* openingErrors = nullptr;

void record(TiffSeparation::Errors* errors, const char* message)
{
    if (errors && errors->first.empty())
        errors->first = message;
}

fdbtyp* descriptor(int handle)
{
    return handle >= 0 && static_cast<std::size_t>(handle) < descriptors.size() ? descriptors[handle] : nullptr;
}

int openFile(const char* name, int, int)
{
    fdbtyp* fd = fdbset(0, "STR,SEQ");
    if (!fd) {
        record(openingErrors, "Could not allocate file handle");
        return -1;
    }
    if (fopenr(fd, name, ".tif", 0) != 0) {
        fdbfree(fd);
        record(openingErrors, "Problems opening TIFF input file");
        return -1;
    }
    for (std::size_t i = 0; i < descriptors.size(); ++i) {
        if (!descriptors[i]) {
            descriptors[i] = fd;
            return static_cast<int>(i);
        }
    }
    descriptors.push_back(fd);
    return static_cast<int>(descriptors.size() - 1);
}

int seekFile(int handle, int offset, int whence)
{
    fdbtyp* fd = descriptor(handle);
    if (!fd)
        return -1;
    // A position query must not move the file.
    if (whence == 1 && offset == 0)
        return static_cast<int>(fgetp(fd));
    return static_cast<int>(fputp(fd, offset));
}

int readFile(int handle, void* buffer, int count)
{
    fdbtyp* fd = descriptor(handle);
    return fd ? static_cast<int>(fgetm(fd, buffer, count)) : -1;
}

int closeFile(int handle)
{
    fdbtyp* fd = descriptor(handle);
    if (!fd)
        return -1;
    descriptors[handle] = nullptr;
    const int result = fclosx(fd);
    fdbfree(fd);
    return result;
}

void message(void*, void*, const char*) {}

void error(void* userData, void*, const char* module, int, const char* text)
{
    auto* errors = static_cast<TiffSeparation::Errors*>(userData);
    if (errors && errors->first.empty() && errors->cause.empty())
        errors->cause = std::string(module ? module : "") + ": " + (text ? text : "");
    record(errors, "Could not read intermediate tiff file");
}

// The first value of a tag of the page (16-bit values are held as 32-bit numbers), or fallback
// when the page has none.
std::uint32_t tagValue(TIFFRD_Reader* reader, unsigned short tag, std::uint32_t fallback)
{
    unsigned short type = 0;
    unsigned int count = 0;
    void* values = nullptr;
    if (TIFFRD_get_tag_content(reader, tag, &type, &count, &values) != 0 || values == nullptr)
        return fallback;
    std::uint32_t value = fallback;
    const int size = TIFFRD_get_tagtype_size(type);
    if (count > 0 && size == 1)
        value = *static_cast<unsigned char*>(values);
    else if (count > 0 && size == 4)
        std::memcpy(&value, values, sizeof value);
    std::free(values);
    return value;
}

std::uint32_t tagCount(TIFFRD_Reader* reader, unsigned short tag)
{
    unsigned int count = 0;
    return TIFFRD_get_tag_content(reader, tag, nullptr, &count, nullptr) == 0 ? count : 0;
}

const char* photometricName(std::uint32_t photometric)
{
    switch (photometric) {
    case 2:
        return "RGB";
    case 3:
        return "palette";
    case 4:
        return "transparency mask";
    case 5:
        return "CMYK";
    case 6:
        return "YCbCr";
    case 8:
        return "CIELab";
    case 9:
        return "ICCLab";
    case 10:
        return "ITULab";
    case 32803:
        return "CFA";
    case 32844:
        return "LogL";
    case 32845:
        return "LogLuv";
    case 34892:
        return "LinearRaw";
    default:
        return "unknown colour";
    }
}

// Why a page the header step refuses is not a separation, for the log: only one gray sample of 8
// bits per pixel fits the one byte per pixel the converter reads. Its PhotometricInterpretation
// names it unless it is gray; a separated page of fewer inks than CMYK (which the reader takes
// for CMYK all the same) is named with its sample count as well, and with its bit depth when
// that is not 8; a gray page by its bit depth. Empty when none of these is the cause (the
// reader's own report then stays).
std::string refusedPageKind(TIFFRD_Reader* reader)
{
    const std::uint32_t photometric = tagValue(reader, 262, 0);
    const std::uint32_t bits = tagValue(reader, 258, 1);
    const std::uint32_t samples = tagValue(reader, 277, 1);
    const std::uint32_t extra = std::min(tagCount(reader, 338), samples);
    const std::string need = ": each file must be one gray separation of 8 bits per sample";
    const std::string depth = std::to_string(bits) + (bits == 1 ? " bit" : " bits");
    auto named = [photometric](const std::string& kind) {
        return kind + " page (PhotometricInterpretation " + std::to_string(photometric) + ")";
    };
    if (photometric == 5 && samples - extra < 4)
        return named("separated") + " of " + std::to_string(samples) + (samples == 1 ? " sample" : " samples") +
               (bits != 8 ? " of " + depth : std::string()) + need;
    if (photometric > 1)
        return named(photometricName(photometric)) + need;
    if (bits != 8)
        return "gray page of " + depth + " per sample" + need;
    return std::string();
}

std::uint32_t header32(const CTFileHeader& header, int offset)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | header.bytes[offset + i];
    return value;
}

} // namespace

TiffSeparation::TiffSeparation(const std::string& utf8Path, int line, std::string* cause) : m_cause(cause)
{
    TIFFRD_InitParams params;
    std::memset(&params, 0, sizeof params);
    if (utf8Path.size() >= sizeof params.fileName)
        ThrowCIP3("Problems opening TIFF input file", line);
    std::memcpy(params.fileName, utf8Path.c_str(), utf8Path.size() + 1);
    params.openFile = openFile;
    params.seekFile = seekFile;
    params.readFile = readFile;
    params.closeFile = closeFile;
    params.messageCallback = message;
    params.errorCallback = error;
    params.userData = &m_errors;
    params.ctLowValue = 0;
    params.ctHighValue = 255;
    params.lpLowValue = 0;
    params.lpHighValue = 255;
    openingErrors = &m_errors;
    m_reader.reset(TIFFRD_init(&params));
    openingErrors = nullptr;
    if (m_reader && !m_errors.first.empty())
        refuseKind(line);
    if (!m_reader || !m_errors.first.empty())
        check(-1, "Problems opening TIFF input file", line);

    CTFileHeader header;
    const int headerRead = TIFFRD_get_cthdr(m_reader.get(), &header);
    // One output plane of one byte per pixel: only gray images fit.
    const unsigned model = headerRead != 0 ? 0
                                           : header.bytes[TIFFRD_CTHDR_OFF_COLOR_MODEL] |
                                                 (header.bytes[TIFFRD_CTHDR_OFF_COLOR_MODEL + 1] << 8);
    if (headerRead != 0 || !m_errors.first.empty() || model != 0)
        refuseKind(line);
    check(headerRead, "Problems reading TIFF input header", line);
    m_width = header32(header, TIFFRD_CTHDR_OFF_PIXELS);
    m_lines = header32(header, TIFFRD_CTHDR_OFF_LINES);
    const std::uint32_t widthThousandths = header32(header, TIFFRD_CTHDR_OFF_WIDTH);
    const std::uint32_t resolutionThousandths = header32(header, TIFFRD_CTHDR_OFF_RESOLUTION);
    if (model != 0)
        check(-1, "Problems reading TIFF input header", line);
    if (m_width == 0 || widthThousandths == 0 || resolutionThousandths == 0)
        ThrowCIP3("Problems reading TIFF input header", line);
    const double inches = static_cast<double>(widthThousandths) / static_cast<double>(resolutionThousandths);
    m_resolution = m_width / inches;
    // The header gives the height in thousandths of a pixel at the horizontal resolution; for
    // pixels that are not square it differs from the lines, and their ratio is that of the
    // resolutions.
    const std::uint32_t heightThousandths = header32(header, TIFFRD_CTHDR_OFF_HEIGHT);
    const double linesThousandths = static_cast<double>(m_lines) * 1000.0;
    m_yResolution = heightThousandths == 0 || linesThousandths == heightThousandths
                        ? m_resolution
                        : m_resolution * linesThousandths / static_cast<double>(heightThousandths);
    // Strips that cannot hold the lines the size declares make a corrupt file: refused here,
    // before a line buffer of the declared width is made or any line is read.
    check(TIFFRD_check_ct_data(m_reader.get()), "TIFF input data shorter than its image size", line);
}

void TiffSeparation::refuseKind(int line)
{
    const std::string kind = refusedPageKind(m_reader.get());
    if (kind.empty())
        return;
    if (m_cause)
        *m_cause = kind;
    ThrowCIP3("Problems reading TIFF input header", line);
}

void TiffSeparation::check(int result, const char* message, int line)
{
    if (result == 0 && m_errors.first.empty())
        return;
    if (m_cause && !m_errors.cause.empty())
        *m_cause = m_errors.cause;
    ThrowCIP3(m_errors.first.empty() ? message : m_errors.first, line);
}

void TiffSeparation::readLine(unsigned char* buffer)
{
    unsigned char* planes[1] = {buffer};
    check(TIFFRD_ct_line_or_tile(m_reader.get(), planes, 1), "Problems reading TIFF scanlines", __LINE__);
}

} // namespace Plorvex
