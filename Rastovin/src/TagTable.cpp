// The table of known TIFF and TIFF/IT tags.
#include "TagTable.h"

#include <algorithm>
#include <iterator>

namespace Reader {
namespace {

const KnownTag kTags[] = {
    {254, "NewSubfileType", 1}, {255, "SubfileType", 1}, {256, "ImageWidth", 1},
    {257, "ImageLength", 1}, {258, "BitsPerSample", 0}, {259, "Compression", 1},
    {262, "PhotometricInterpretation", 1}, {263, "Tresholding", 1}, {264, "CellWidth", 1},
    {265, "CellLength", 1}, {266, "FillOrder", 1}, {269, "DocumentName", 0},
    {270, "ImageDescription", 0}, {271, "Make", 0}, {272, "Model", 0}, {273, "StripOffsets", 0},
    {274, "Orientation", 1}, {277, "SamplesPerPixel", 1}, {278, "RowsPerStrip", 1},
    {279, "StripByteCounts", 0}, {280, "MinSampleValue", 0}, {281, "MaxSampleValue", 0},
    {282, "XResolution", 1}, {283, "YResolution", 1}, {284, "PlanarConfiguration", 1},
    {285, "PageName", 0}, {286, "XPosition", 1}, {287, "YPosition", 1}, {288, "FreeOffsets", 0},
    {289, "FreeByteCounts", 0}, {290, "GrayResponseUnit", 1}, {291, "GrayResponseCurve", 0},
    {292, "T4Options", 1}, {293, "T6Options", 1}, {296, "ResolutionUnit", 1},
    {297, "PageNumber", 2}, {301, "TransferFunction", 0}, {305, "Software", 0},
    {306, "DateTime", 20}, {315, "Artist", 0}, {316, "HostComputer", 0}, {317, "Predictor", 1},
    {318, "WhitePoint", 2}, {319, "PrimaryChromacities", 6}, {320, "ColorMap", 0},
    {321, "HalftoneHints", 2}, {322, "TileWidth", 1}, {323, "TileLength", 1},
    {324, "TileOffsets", 0}, {325, "TileByteCounts", 0}, {332, "InkSet", 1},
    {333, "InkNames", 0}, {334, "NumberOfInks", 1}, {336, "DotRange", 0},
    {337, "TargetPrinter", 0}, {338, "ExtraSamples", 0}, {339, "SampleFormat", 0},
    {340, "SMinSampleValue", 0}, {341, "SMaxSampleValue", 0}, {342, "TransferRange", 6},
    {512, "JPEGProc", 1}, {513, "JPEGInterchangeFormat", 1},
    {514, "JPEGInterchangeFormatLngth", 1}, {515, "JPEGRestartInterval", 1},
    {517, "JPEGLosslessPredictors", 0}, {518, "JPEGPointTransforms", 0},
    {519, "JPEGQTables", 0}, {520, "JPEGDCTables", 0}, {521, "JPEGACTables", 0},
    {529, "YCbCrCoefficients", 3}, {530, "YCbCrSubSampling", 2}, {531, "YCbCrPositioning", 1},
    {532, "ReferenceBlackWhite", 0}, {33432, "Copyright", 0}, {34016, "IT8_Site", 0},
    {34017, "IT8_ColorSequence", 0}, {34018, "IT8_IT8Header", 0},
    {34019, "IT8_RasterPadding", 1}, {34020, "IT8_BitsPerRunLength", 1},
    {34021, "IT8_BitsPerExtendedRunLength", 1}, {34022, "IT8_ColorTable", 0},
    {34023, "IT8_ImageColorIndicator", 1}, {34024, "IT8_BackgroundColorIndicator", 1},
    {34025, "IT8_ImageColorValue", 0}, {34026, "IT8_BackgroundColorValue", 0},
    {34027, "IT8_PixelIntensityRange", 2}, {34028, "IT8_TransparencyIndicator", 1},
    {34029, "IT8_ColorCharacterization", 0}, {34032, "CMYKEquivalent", 0},
};

const KnownTag kEnd = {0, "***UNKNOWN OR INVALID TAG***", 0};

}  // namespace

const KnownTag& knownTag(uint16_t tag)
{
    const auto* end = std::end(kTags);
    const auto* it = std::lower_bound(std::begin(kTags), end, tag,
                                      [](const KnownTag& row, uint16_t t) { return row.tag < t; });
    return it != end && it->tag == tag ? *it : kEnd;
}

int knownTagCount()
{
    return static_cast<int>(std::size(kTags));
}

}  // namespace Reader
