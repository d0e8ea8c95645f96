// The painter that writes a CIP3 PPF file with one preview image per separation.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <Plorvex/CIP3Parameters.h>
#include <Plorvex/Painter.h>

namespace RasterOutput {

class CIP3Output;
struct RunLengthState;
struct ASCIIHexState;
struct ASCII85State;

struct PPFDirectoryEntry {
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    // As written in the file, PostScript string escapes included.
    std::string name;
};

class PLORVEX_EXPORT CIP3Painter : public Painter {
public:
    CIP3Painter();
    ~CIP3Painter() override;

    void OnBroadcast(std::uintptr_t a, std::uintptr_t b) override;
    void ProcessScanLine8Bit(const ScanLineRef& line) override;
    // Makes the temporary file beside the target and writes the header and the placeholder
    // directory into the text buffer.
    void InitializePainter() override;
    // Writes the trailer and the final directory, then the whole buffer into the temporary
    // file, which replaces the target; a failure leaves the target as it was (code 6).
    void FinalizePainter() override;

    void BeginSheet(const CIP3SheetParameters& sheet);
    void BeginSurface(const CIP3SurfaceParameters& surface);
    // Reads the processor's format, which describes the separation's lines.
    void BeginSeparation();
    void EndSeparation();
    void EndSurface();
    void EndSheet();

    void WriteFileHeader();
    void WriteFileTrailer();

    // Set through the parameter dispatcher before the painter is initialised.
    void SetOutputPath(const std::u16string& path) { m_outputPath = path; }
    void SetSheetCount(std::uint32_t count) { m_sheetCount = count; }
    void SetCompression(int compression) { m_compression = compression; }
    void SetEncoding(int encoding) { m_encoding = encoding; }
    const std::u16string& GetOutputPath() const { return m_outputPath; }
    std::uint32_t GetSheetCount() const { return m_sheetCount; }
    int GetCompression() const { return m_compression; }
    int GetEncoding() const { return m_encoding; }

    static std::string ExtentUnitName(int units);
    static std::string SideName(std::uint32_t side);
    static std::string CompressionName(int compression);
    static std::string EncodingName(int encoding);

protected:
    // Positions in the file counted from origin instead of 0, as if origin bytes came before
    // the header: lets a painter reach the far positions of the directory's 32-bit fields
    // without writing gigabytes. Takes effect at the next InitializePainter.
    void SetPositionOrigin(std::uint64_t origin) { m_positionOrigin = origin; }
    // The buffer the file is composed in grows by chunks of this many bytes (0: the default
    // size): small chunks let a small file cross their boundaries. Takes effect at the next
    // InitializePainter.
    void SetBufferChunkSize(std::size_t bytes) { m_chunkSize = bytes; }

private:
    void write(const std::string& text);
    void write(const DataRef& bytes);
    void writeDirectory();
    void deleteFilterStates();
    // The current position as a directory field; refuses (code 7) a position the field cannot hold.
    std::uint32_t directoryField(std::uint64_t value) const;

    std::u16string m_outputPath;
    std::uint32_t m_sheetCount = 0;
    int m_compression = 0;
    int m_encoding = 0;
    std::vector<PPFDirectoryEntry> m_directory;
    std::uint32_t m_directoryPosition = 0;
    std::uint64_t m_positionOrigin = 0;
    std::size_t m_chunkSize = 0;
    std::unique_ptr<CIP3Output> m_output;
    std::uint32_t m_sheetIndex = 0;
    std::uint32_t m_side = 0;
    std::vector<std::string> m_separationNames;
    CIP3ParameterMap m_surfaceParameters;
    std::unique_ptr<RunLengthState> m_runLength;
    std::unique_ptr<ASCIIHexState> m_asciiHex;
    std::unique_ptr<ASCII85State> m_ascii85;
    std::vector<unsigned char> m_line;
};

} // namespace RasterOutput
