// The CIP3 painter: the PPF file composed in memory, its directory rewritten in place at the end.
#include <Plorvex/CIP3Painter.h>
#include <Plorvex/CIP3PainterException.h>
#include <Plorvex/PreviewFilters.h>

#include "CIP3Output.h"
#include "PostScriptText.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>

#include <cerrno>
#include <cstring>

namespace RasterOutput {

namespace {

// A sheet name (escaped) must fit the directory's 216-byte "(name)" field.
constexpr std::size_t kSheetNameLimit = 215;
constexpr const char kExtentKey[] = "CIP3AdmPSExtent";

std::string number(double value) { return NumberText::format("%g", value); }

} // namespace

CIP3Painter::CIP3Painter() = default;

CIP3Painter::~CIP3Painter() = default;

void CIP3Painter::OnBroadcast(std::uintptr_t, std::uintptr_t) {}

std::string CIP3Painter::ExtentUnitName(int units)
{
    switch (units) {
    case 0: return "mm";
    case 1: return "cm";
    case 2: return "inch";
    case 3: return "point";
    default: return {};
    }
}

std::string CIP3Painter::SideName(std::uint32_t side) { return side == 0 ? "Front" : "Back"; }

std::string CIP3Painter::CompressionName(int compression)
{
    switch (compression) {
    case 0: return "None";
    case 1: return "RunLengthDecode";
    default: return {};
    }
}

std::string CIP3Painter::EncodingName(int encoding)
{
    switch (encoding) {
    case 0: return "Binary";
    case 1: return "ASCIIHexDecode";
    case 2: return "ASCII85Decode";
    default: return {};
    }
}

// Writing outside a run (before InitializePainter or after FinalizePainter) is refused.
void CIP3Painter::write(const std::string& text)
{
    if (!m_output)
        throw CIP3PainterException("Could not write CIP3 file", 6);
    m_output->write(text.data(), text.size());
}

void CIP3Painter::write(const DataRef& bytes)
{
    if (!m_output)
        throw CIP3PainterException("Could not write CIP3 file", 6);
    m_output->write(reinterpret_cast<const char*>(bytes.begin()), bytes.size());
}

void CIP3Painter::WriteFileHeader()
{
    write("%!PS-Adobe-3.0\n");
    write("%%CIP3-File Version 3.0\n");
    write(std::string("%\xE2\xE3\xCF\xD3\n", 6));
    write("\n");
}

void CIP3Painter::WriteFileTrailer() { write("%%CIP3EndOfFile\n"); }

void CIP3Painter::InitializePainter()
{
    if (m_output)
        throw CIP3PainterException("InitializePainter called with file still open", 1);
    auto output = std::make_unique<CIP3Output>(m_positionOrigin, m_chunkSize);
    const std::string target = Fylgrin::toUtf8(m_outputPath);
    errno = 0;
    if (!output->open(target)) {
        // The message goes on with the target and the system's reason, so that a log tells
        // which file could not be made and why.
        const int failure = errno ? errno : EINVAL;
        throw CIP3PainterException("Could not open CIP3 file " + target + ": " + std::strerror(failure), 0);
    }
    m_output = std::move(output);
    m_directory.assign(m_sheetCount, PPFDirectoryEntry());
    WriteFileHeader();
    m_directoryPosition = directoryField(m_output->position());
    writeDirectory();
}

std::uint32_t CIP3Painter::directoryField(std::uint64_t value) const
{
    // Only a file with a directory stores positions; a single sheet may grow as it likes.
    if (m_directory.size() >= 2 && value > UINT32_MAX)
        throw CIP3PainterException("CIP3 file too large for its PPF directory", 7);
    return static_cast<std::uint32_t>(value);
}

void CIP3Painter::writeDirectory()
{
    if (m_directory.size() < 2)
        return;
    write("CIP3BeginPPFDirectory\n");
    for (const PPFDirectoryEntry& entry : m_directory) {
        std::string line = NumberText::format("%010u %010u ", entry.offset, entry.length);
        std::string name = "(" + entry.name + ")";
        name.resize(216, ' ');
        line += name;
        line += " CIP3PPFDirEntry \n";
        write(line);
    }
    write("CIP3EndPPFDirectory\n");
    write("\n");
}

void CIP3Painter::BeginSheet(const CIP3SheetParameters& sheet)
{
    if (m_sheetIndex >= m_directory.size())
        throw CIP3PainterException("More sheets than expected in CIP3 document", 2);
    if (!m_output)
        throw CIP3PainterException("Could not write CIP3 file", 6);
    PPFDirectoryEntry& entry = m_directory[m_sheetIndex];
    const std::string jobName = EscapePostScriptString(sheet.jobName);
    const std::string sheetName = EscapePostScriptString(sheet.sheetName);
    entry.offset = directoryField(m_output->position());
    entry.name = sheetName.size() < kSheetNameLimit ? sheetName : std::string();
    if (!(sheet.extentWidth > 0.0) || !(sheet.extentHeight > 0.0) || sheetName.size() >= kSheetNameLimit ||
        jobName.empty() || (sheetName.empty() && m_directory.size() > 1))
        throw CIP3PainterException("Invalid sheet parameters", 3);

    write("CIP3BeginSheet\n");
    write("/CIP3AdmJobName (" + jobName + ") def\n");
    if (!sheetName.empty())
        write("/CIP3AdmSheetName (" + sheetName + ") def\n");
    const auto extent = sheet.optionalParameters.find(kExtentKey);
    if (extent != sheet.optionalParameters.end() && !extent->second.empty()) {
        write("/CIP3AdmPSExtent " + extent->second + " def\n");
    } else {
        const std::string unit = ExtentUnitName(sheet.extentUnits);
        write("/CIP3AdmPSExtent [ " + number(sheet.extentWidth) + " " + unit + " " + number(sheet.extentHeight) +
              " " + unit + " ] def\n");
    }
    write("/CIP3TransferFilmCurveData [0.0 0.0 1.0 1.0] def\n");
    write("/CIP3TransferPlateCurveData [0.0 0.0 1.0 1.0] def\n");
    for (const auto& parameter : sheet.optionalParameters) {
        // A value without text ("/key  def") would stop a PostScript reader: it is left out.
        if (parameter.first.compare(0, std::strlen(kExtentKey), kExtentKey) == 0 || parameter.second.empty())
            continue;
        write("/" + parameter.first + " " + parameter.second + " def\n");
    }
    write("\n");
}

void CIP3Painter::BeginSurface(const CIP3SurfaceParameters& surface)
{
    if (surface.separationNames.empty())
        throw CIP3PainterException("Invalid surface parameters", 4);
    write("CIP3Begin" + SideName(surface.side) + "\n");
    std::string names = "/CIP3AdmSeparationNames [ ";
    for (const std::string& name : surface.separationNames)
        names += "(" + EscapePostScriptString(name) + ") ";
    write(names + "] def\n");
    for (const auto& parameter : surface.surfaceParameters)
        if (!parameter.second.empty())
            write("/" + parameter.first + " " + parameter.second + " def\n");
    write("CIP3BeginPreviewImage\n");
    write("\n");
    m_side = surface.side;
    m_separationNames = surface.separationNames;
    m_surfaceParameters = surface.surfaceParameters;
}

void CIP3Painter::BeginSeparation()
{
    const RasterFormat& format = GetFormat();
    if (format.bitsPerComponent != 8 || format.planar != 1)
        throw CIP3PainterException("CIP3 painter expects 8 bit planar data", 5);
    const std::string w = std::to_string(format.width);
    const std::string h = std::to_string(format.height);
    write("CIP3BeginSeparation\n");
    write("/CIP3PreviewImageWidth " + w + " def\n");
    write("/CIP3PreviewImageHeight " + h + " def\n");
    write("/CIP3PreviewImageBitsPerComp " + std::to_string(format.bitsPerComponent) + " def\n");
    write("/CIP3PreviewImageComponents 1 def\n");
    write("/CIP3PreviewImageMatrix [" + w + " 0 0 " + std::to_string(-static_cast<long long>(format.height)) +
          " 0 " + h + "] def\n");
    write("/CIP3PreviewImageResolution [" + number(format.xResolution) + " " + number(format.yResolution) +
          "] def\n");
    write("/CIP3PreviewImageCompression /" + CompressionName(m_compression) + " def\n");
    write("/CIP3PreviewImageEncoding /" + EncodingName(m_encoding) + " def\n");
    write("CIP3PreviewImage ");
    if (m_compression == 1)
        m_runLength = std::make_unique<RunLengthState>();
    if (m_encoding == 1)
        m_asciiHex = std::make_unique<ASCIIHexState>();
    else if (m_encoding == 2)
        m_ascii85 = std::make_unique<ASCII85State>();
}

void CIP3Painter::ProcessScanLine8Bit(const ScanLineRef& line)
{
    if (line.IsInterleaved())
        throw CIP3PainterException("Interleaved data not supported", 5);
    // The preview shows ink as dark: inverted into the painter's own line buffer, so that the
    // caller's memory is only read.
    const DataRef plane = line.size() ? line[0] : DataRef();
    m_line.resize(plane.size());
    for (std::size_t i = 0; i < plane.size(); ++i)
        m_line[i] = static_cast<unsigned char>(255 - plane.begin()[i]);
    DataRef data(m_line.data(), m_line.data() + m_line.size());
    if (m_compression == 1 && m_runLength)
        data = EncodeRunLength(*m_runLength, data);
    if (m_encoding == 1 && m_asciiHex) {
        write("\n");
        write(EncodeASCIIHex(*m_asciiHex, data));
    } else if (m_encoding == 2 && m_ascii85) {
        write("\n");
        write(EncodeASCII85(*m_ascii85, data));
    } else {
        write(data);
    }
}

void CIP3Painter::EndSeparation()
{
    static const unsigned char endOfData = 128;
    DataRef data;
    if (m_compression == 1)
        data = DataRef(&endOfData, &endOfData + 1);
    if (m_encoding == 1 && m_asciiHex) {
        if (!data.empty())
            write(EncodeASCIIHex(*m_asciiHex, data));
        write(">");
    } else if (m_encoding == 2 && m_ascii85) {
        if (!data.empty())
            write(EncodeASCII85(*m_ascii85, data));
        write(EncodeASCII85Tail(*m_ascii85));
    } else {
        write(data);
    }
    write("\n");
    write("CIP3EndSeparation\n");
    write("\n");
    deleteFilterStates();
}

void CIP3Painter::EndSurface()
{
    write("CIP3EndPreviewImage\n");
    write("CIP3End" + SideName(m_side) + "\n");
    write("\n");
}

void CIP3Painter::EndSheet()
{
    write("CIP3EndSheet\n");
    write("\n");
    PPFDirectoryEntry& entry = m_directory.at(m_sheetIndex);
    entry.length = directoryField(m_output->position() - entry.offset);
    directoryField(m_output->position());
    ++m_sheetIndex;
}

void CIP3Painter::FinalizePainter()
{
    if (!m_output)
        throw CIP3PainterException("Could not write CIP3 file", 6);
    WriteFileTrailer();
    const std::uint64_t end = m_output->position();
    m_output->seek(m_directoryPosition);
    writeDirectory();
    m_output->seek(end);
    m_directory.clear();
    m_directoryPosition = 0;
    m_sheetIndex = 0;
    deleteFilterStates();
    std::unique_ptr<CIP3Output> output = std::move(m_output);
    // As for the opening: the system's reason and the file after the text.
    if (!output->commit())
        throw CIP3PainterException("Could not write CIP3 file: " +
                                       std::string(output->cause() != 0 ? std::strerror(output->cause())
                                                                        : "no bytes transferred") +
                                       " (" + output->target() + ")",
                                   6);
}

void CIP3Painter::deleteFilterStates()
{
    m_runLength.reset();
    m_asciiHex.reset();
    m_ascii85.reset();
}

} // namespace RasterOutput
