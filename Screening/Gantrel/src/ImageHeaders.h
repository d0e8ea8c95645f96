// The header readers of the sample images: the 512-byte contone (".ct") header, the BMP file and
// information headers, and the items, size and description texts of ".MET" pattern scripts.
// Every reader records its failure in the given handler and returns its error number.
#pragma once

#include <cstdint>
#include <string>

class CQN_ErrorHandler;
class CEffectGroup;

namespace Gantrel {

// ---- Contone files ----------------------------------------------------------------------------
struct CtHeader {
    static constexpr int kSize = 512;
    // Channels of a level 1 or 17 record: far more than any separation set.
    static constexpr int kMaxChannels = 4096;
    int version = 0;
    int level = 0;
    int resolutionNumerator = 0;
    int resolutionDenominator = 0;
    int rows = 0;
    int columns = 0;
    int channelCount = 0; // the header's n (levels 1 and 17)
    int firstRowOffset = 0;
    // Derived from the level.
    int channels = 0;
    int extraRow = 0;
    int rowsPerRecord = 0;
    int solidRow = -1;
    double resolution = 1.0; // pixels per inch, never below 1
};

// Decodes a 512-byte header; false (with the level kept) when the level is not known.
bool DecodeCtHeader(const unsigned char* bytes, CtHeader& header);
int GetCTFileHeader(CQN_ErrorHandler& handler, const std::string& path, CtHeader& header);
int GetCTImageInfo(CQN_ErrorHandler& handler, const std::string& path, CtHeader& header);

// ---- BMP files ----------------------------------------------------------------------------------
struct BmpHeader {
    static constexpr int kFileHeaderSize = 14;
    static constexpr int kInfoSize = 48; // information header and two palette entries
    std::uint16_t type = 0;
    std::uint32_t fileSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::uint32_t palette[2] = {};
};

int GetBMPFileHeader(CQN_ErrorHandler& handler, const std::string& path, BmpHeader& header);
int GetBMPFileImageInfo(CQN_ErrorHandler& handler, const std::string& path, int& columns, int& rows);

// ---- Pattern scripts ---------------------------------------------------------------------------
struct MetVariation {
    int repetitions = 1;
    int space = 0;
    int variable = 0; // 0 none, 1 angle, 2 ruling, 3 intensity
    double delta = 0.0;
    int deltaAuto = 0;
};

struct MetScript {
    static constexpr int kMaxVersion = 2;
    int version = 0;
    int showHeader = 1;
    int showLabels = 1;
    double headerFontSize = 10.0;
    double labelFontSize = 8.0;
    std::string fontName = "Arial";
    std::string info;
    double width_mm = 100.0;
    double height_mm = 100.0;
    int accuracyAngle = 0;
    int accuracyRuling = 0;
    int accuracyIntensity = 0;
    int backgroundBlack = 0;
    double defaultIntensity = 0.2;
    int addBlackRow = 0;
    MetVariation horizontal;
    MetVariation vertical;
    // Middle values of the chart.
    double angle = 0.0;
    double ruling = 1.0; // lines per inch at the output resolution
    double intensity = 0.0;
};

const char* MetVariableName(int variable);
// Reads the items of the script; the database is closed in every case.
int LoadMetaFileInfo(CQN_ErrorHandler& handler, const std::string& path, MetScript& script);
// The middle values from the sample's angle and ruling (at 4000 ppi), or from the groove effect
// of the group when it holds valid parameters.
void SetMetMiddleValues(MetScript& script, double angle, double ruling4000, double resolution, CEffectGroup* group);

// Reads the script, then its size in pixels at the resolution and its description text; an
// unreadable script gives the text "No Valid MetaFile: <path>" and the error.
int GetMETAFileImageInfo(CQN_ErrorHandler& handler, const std::string& path, double resolution, MetScript& script,
                         int& width, int& height, std::string& text);
// The two short lines of the chart; the number of lines (2).
int GetMETAShortImageInfo(const MetScript& script, std::string& text);
// The long description with the prefix; the number of lines.
int GetMETAExtendedImageInfo(const MetScript& script, int debugLevel, const char* prefix, std::string& text);

} // namespace Gantrel
