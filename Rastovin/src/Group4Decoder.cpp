// CCITT T.6 Group 4 (TIFF compression 4): every line coded against the line before it; the
// bit input carries on from line to line without alignment.
#include "FaxCodes.h"

namespace Expand {

int group4Line(TIFFXPD_State& s, int* transitions)
{
    const int count = faxLine2D(s);
    if (count == kFaxEndOfBlock)
        return kFaxEndOfBlock;
    int result = count < 0 ? count : faxFinishLine(s, count, transitions);
    if (result == kFaxOverflow)
        faxReportOverflow(s, __LINE__);
    return result < 0 ? -1 : result;
}

}  // namespace Expand
