// A processor of raster data: dispatches lines, bands and tiles by bit depth and counts them.
#pragma once

#include <cstdint>

#include <Plorvex/Broadcaster.h>
#include <Plorvex/ClientParameterExtractor.h>
#include <Plorvex/Listener.h>
#include <Plorvex/RasterFormat.h>
#include <Plorvex/ScanLineRef.h>

namespace RasterOutput {

class PLORVEX_EXPORT Processor : public Listener, public Broadcaster {
public:
    Processor();
    ~Processor() override;

    void OnBroadcast(std::uintptr_t a, std::uintptr_t b) override;
    virtual int LinesInBand(const RawChunkRef& band);
    virtual void ExtensionHookA(std::uintptr_t x);
    virtual void ExtensionHookB(std::uintptr_t x);
    virtual void BeginProcessing() = 0;
    virtual void EndProcessing() = 0;
    virtual void ConfigureProcessing(const RasterFormat& format, ClientParameterExtractor& parameters) = 0;
    virtual void ExtensionHookC(std::uintptr_t x) = 0;
    virtual void ProcessScanLine1Bit(const ScanLineRef& line);
    virtual void ProcessScanLine8Bit(const ScanLineRef& line);
    virtual void ProcessRasterBand1Bit(const RawChunkRef& band);
    virtual void ProcessRasterBand8Bit(const RawChunkRef& band);
    virtual void ExtensionHookD(std::uintptr_t x) = 0;
    virtual void ProcessTile1Bit(const RawChunkRef& tile);
    virtual void ProcessTile8Bit(const RawChunkRef& tile);

    // Zeroes the counters, takes the format, dispatches the parameters, then begins and
    // configures processing.
    void Initialize(const RasterFormat& format, ClientParameterExtractor& parameters);
    void Finish();
    void ProcessScanLine(const ScanLineRef& line);
    void ProcessRasterBand(const RawChunkRef& band);
    void ProcessTile(const RawChunkRef& tile);

    const RasterFormat& GetFormat() const { return m_format; }
    // Describes the data that follows without starting a new run.
    void SetFormat(const RasterFormat& format) { m_format = format; }
    std::int32_t XPosition() const { return m_x; }
    std::int32_t YPosition() const { return m_y; }
    std::int32_t TileIndex() const { return m_tileIndex; }
    std::int32_t RowCount() const { return m_rowCount; }

private:
    void processBandAsLines(const RawChunkRef& band);

    RasterFormat m_format;
    std::int32_t m_x = 0;
    std::int32_t m_y = 0;
    std::int32_t m_tileIndex = 0;
    std::int32_t m_rowCount = 0;
};

} // namespace RasterOutput
