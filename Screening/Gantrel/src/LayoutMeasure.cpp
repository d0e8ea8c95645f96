// The caption measurer of the layout. Until the caption drawing kit is part of the library the
// size is estimated from the character height: lines of 1.2 heights, characters 0.6 wide.
#include "TestSheet_Priv.h"

#include "SampleContents_Priv.h"

#include <algorithm>
#include <string>

namespace Gantrel {

namespace {

std::size_t Characters(const std::string& text)
{
    std::size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

class EstimatingMeasurer : public CLayoutMeasurer {
public:
    int MeasureCaption(CQN_ErrorHandler&, CSampleContents_Priv& sample, double, double& width,
                       double& height) override
    {
        const CTextCaptionInfo& caption = *sample.TextCaptionInfo();
        const double c = caption.GetCharHeight_mm();
        std::size_t widest = 0;
        for (int i = 0; i < caption.GetNumberOfLines(); ++i)
            widest = std::max(widest, Characters(caption.GetLine(i, true)));
        width = 0.6 * c * static_cast<double>(widest);
        height = 1.2 * c * caption.GetNumberOfLines();
        return 0;
    }
};

} // namespace

CLayoutMeasurer& DefaultLayoutMeasurer()
{
    static EstimatingMeasurer measurer;
    return measurer;
}

} // namespace Gantrel
