// Dispatch of raster data by bit depth and the position counters.
#include <Plorvex/Processor.h>
#include <Plorvex/ParameterDispatcher.h>
#include <Plorvex/RasterOutputException.h>

namespace RasterOutput {

Processor::Processor() = default;
Processor::~Processor() = default;

void Processor::OnBroadcast(std::uintptr_t, std::uintptr_t) {}
int Processor::LinesInBand(const RawChunkRef& band) { return band.GetHeight(); }
void Processor::ExtensionHookA(std::uintptr_t) {}
void Processor::ExtensionHookB(std::uintptr_t) {}

void Processor::ProcessScanLine1Bit(const ScanLineRef&)
{
    throw Exception("1 bit data is not supported by this painter process");
}
void Processor::ProcessScanLine8Bit(const ScanLineRef&)
{
    throw Exception("8 bit data is not supported by this painter process");
}
void Processor::ProcessRasterBand1Bit(const RawChunkRef& band) { processBandAsLines(band); }
void Processor::ProcessRasterBand8Bit(const RawChunkRef& band) { processBandAsLines(band); }
void Processor::ProcessTile1Bit(const RawChunkRef&)
{
    throw Exception("1 bit data is not supported by this painter process");
}
void Processor::ProcessTile8Bit(const RawChunkRef&)
{
    throw Exception("8 bit data is not supported by this painter process");
}

void Processor::Initialize(const RasterFormat& format, ClientParameterExtractor& parameters)
{
    m_x = m_y = m_tileIndex = m_rowCount = 0;
    m_format = format;
    DispatchParameters(*this, parameters);
    BeginProcessing();
    ConfigureProcessing(format, parameters);
}

void Processor::Finish() { EndProcessing(); }

void Processor::ProcessScanLine(const ScanLineRef& line)
{
    switch (line.BitsPerComponent()) {
    case 1: ProcessScanLine1Bit(line); break;
    case 8: ProcessScanLine8Bit(line); break;
    default: throw Exception("Unsupported bit depth in Processor::ProcessScanLine");
    }
    ++m_y;
    ++m_rowCount;
}

void Processor::ProcessRasterBand(const RawChunkRef& band)
{
    switch (band.BitsPerComponent()) {
    case 1: ProcessRasterBand1Bit(band); break;
    case 8: ProcessRasterBand8Bit(band); break;
    default: throw Exception("Unsupported bit depth in Processor::ProcessRasterBand");
    }
    m_y += band.GetHeight();
    m_rowCount += LinesInBand(band);
}

void Processor::ProcessTile(const RawChunkRef& tile)
{
    switch (tile.BitsPerComponent()) {
    case 1: ProcessTile1Bit(tile); break;
    case 8: ProcessTile8Bit(tile); break;
    default: throw Exception("Unsupported bit depth in Processor::ProcessTile");
    }
    ++m_tileIndex;
    m_x += tile.GetWidth();
    if (m_x >= m_format.width) {
        m_x = 0;
        m_y += tile.GetHeight();
        ++m_rowCount;
        m_tileIndex = 0;
    }
}

// The band's planes hold its lines back to back; this system's bands start at their planes'
// first byte.
void Processor::processBandAsLines(const RawChunkRef& band)
{
    const unsigned lineBytes = band.BytesPerLine();
    ScanLineRef line;
    line.SetFormat(band.ComponentsPerSample(), band.Planar(), band.BitsPerComponent(), band.GetWidth());
    line.Reset(lineBytes, 0);
    for (std::size_t i = 0; i < line.size() && i < band.size(); ++i)
        line.SetPlane(i, DataRef(band[i].begin(), band[i].begin() + lineBytes));
    const std::int32_t y = m_y;
    const std::int32_t rows = m_rowCount;
    for (std::int32_t i = 0; i < band.GetHeight(); ++i) {
        ScanLineRef working = line;
        ProcessScanLine(working);
        line.AdvancePlanes(lineBytes);
    }
    // ProcessRasterBand counts the band once.
    m_y = y;
    m_rowCount = rows;
}

} // namespace RasterOutput
