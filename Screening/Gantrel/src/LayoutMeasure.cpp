// The caption measurer of the layout: the caption image of the sample at the output resolution
// measures its lines with the sheet's text canvas.
#include "TestSheet_Priv.h"

#include "Image.h"
#include "SampleContents_Priv.h"

#include <Dottavel/ErrorHandler.h>

#include <memory>
#include <new>

namespace Gantrel {

namespace {

class CaptionImageMeasurer : public CLayoutMeasurer {
public:
    int MeasureCaption(CQN_ErrorHandler& handler, CSampleContents_Priv& sample, double resolution, double& width,
                       double& height) override
    {
        std::unique_ptr<CQN_TXTCAPImage> image(new (std::nothrow) CQN_TXTCAPImage(&handler, &sample, resolution));
        if (!image)
            return handler.SetError("CQN_TXTCAPImage::CalculateTextSize", -1, "Could not create CQN_TXTCAPImage");
        return image->CalculateTextSize(&width, &height);
    }
};

} // namespace

CLayoutMeasurer& DefaultLayoutMeasurer()
{
    static CaptionImageMeasurer measurer;
    return measurer;
}

} // namespace Gantrel
