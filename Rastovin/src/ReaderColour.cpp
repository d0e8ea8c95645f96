// The reader's colour transforms: its colour options and embedded ICC profile handed to the
// transform, whose reports go to the caller's error callback under the transform's module.
#include "ReaderState.h"

#include "TiffColour.h"

using namespace Reader;

namespace {

// A transform failure leaves the lines unconverted; the reader goes on.
void transformReport(void* context, const char* text, int number)
{
    auto* r = static_cast<TIFFRD_Reader*>(context);
    if (r && r->errorCallback)
        r->errorCallback(r->userData, r, "tifcol", number, text);
}

}  // namespace

namespace Reader {

tifcol* makeTransform(TIFFRD_Reader& r, int pixels, int channels, int low, int high, bool palette)
{
    TifcolRequest q;
    if (r.colorOn) {
        q.linkName = r.profileName;
        q.productName = r.colorNames[0];
        q.sourceName = r.colorNames[1];
        q.destinationName = r.colorNames[2];
        auto item = r.tags.find(34675);
        if (item != r.tags.end() && readTagValues(r, 34675, item->second) && !item->second.values.empty()) {
            q.profile = item->second.values.data();
            q.profileSize = item->second.values.size();
        }
        q.option5 = r.colorOption5;
        q.option6 = r.colorOption6;
    } else if (palette) {
        q.linkName = "calib_crom";
    }
    q.pixels = pixels;
    q.inputChannels = channels;
    q.low = low;
    q.high = high;
    q.errorFunction = transformReport;
    q.errorContext = &r;
    int outputChannels = 0;
    return tifcol_init(q, &outputChannels);
}

}  // namespace Reader
