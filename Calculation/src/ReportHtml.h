// HTML pieces that the measurement report and the calculation report share.
#pragma once

#include <string>

namespace CorvaneCalculator {

class CVCALC_CInk;

// The ink heading: a swatch of the display colour rgb (0xRRGGBB) and the text.
std::string brimtalInkHeading(unsigned int rgb, const std::string& text);
std::string brimtalInkHeading(const CVCALC_CInk& ink);
// The bold underlined paragraph that heads a section.
std::string brimtalBoldParagraph(const char* text);
// The text with every occurrence of from replaced by to, left to right.
std::string brimtalReplaceAll(std::string text, const std::string& from, const std::string& to);

} // namespace CorvaneCalculator
