// CCITT modified Huffman (TIFF compression 2): one-dimensional lines, each on a byte boundary.
#include "FaxCodes.h"

namespace Expand {

int modifiedHuffmanLine(TIFFXPD_State& s, int* transitions)
{
    alignToByte(s);
    const int count = faxLine1D(s);
    if (count == kFaxOverflow) {
        faxReportOverflow(s, __LINE__);
        return -1;
    }
    if (count < 0)
        return -1;
    const int result = faxFinishLine(s, count, transitions);
    if (result < 0) {
        faxReportOverflow(s, __LINE__);
        return -1;
    }
    return result;
}

}  // namespace Expand
