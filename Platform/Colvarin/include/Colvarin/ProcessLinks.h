// Process links: one LittleCMS transform from a source process to a CMYK destination over
// packed 8-bit pixels, in the sense of a raster reader's output values (a low and a high
// value stand for paper and solid ink); named links from the data root's "links" area; tag
// lists made from embedded ICC profiles; and the handle-less start and end of the library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include <Colvarin/Types.h>

struct TCMSTagList;
class TProcLink;
using TCMSTagListPtr = std::shared_ptr<TCMSTagList>;
using TProcLinkPtr = std::shared_ptr<TProcLink>;

namespace TCMS {

// The limits of a link: device values run from low (paper) to high (solid ink); the adjusted
// pair gives the input side, the raw pair the output side. The two options are kept with the
// link for its callers and do not change the transform.
struct ProcLinkPar {
    int adjustedLow = 0;
    int adjustedHigh = 255;
    int low = 0;
    int high = 255;
    int option5 = 5;
    int option6 = 1;
    int intent = 0;                     // ICC rendering intent
    bool blackPointCompensation = false;
};

} // namespace TCMS

// Starts the library of the handle-less calls: reuses the library most recently started in the
// process, else starts one from the environment. 0, or -1 when no library starts. Every
// successful call is one user.
COLVARIN_EXPORT int TCMS_Init();
// Ends one user; after the last one a library that TCMS_Init() started itself is ended.
COLVARIN_EXPORT int TCMS_End();

// A tag list on the bytes of an ICC profile (copied); empty when they are no profile.
COLVARIN_EXPORT TCMSTagListPtr TCMS_TagListFromBinaryStream(const TCMSLibraryPtr& library, const void* bytes,
                                                            std::size_t size);
// The process of a tag list's profile (flags: 0), or empty.
COLVARIN_EXPORT TProcPtr TCMS_TagListMakeProc(const TCMSTagListPtr& tagList, int flags);
COLVARIN_EXPORT int TCMS_TagListKill(const TCMSTagListPtr& tagList);

// A link from an RGB, gray or CMYK ICC process to a CMYK ICC process, or empty (last error set).
COLVARIN_EXPORT TProcLinkPtr TCMS_ProcLinkNew(const TCMSLibraryPtr& library, const char* product,
                                              const TProcPtr& source, const TProcPtr& destination,
                                              const TCMS::ProcLinkPar& parameters);
// The link "links/<name>.res" describes (product, name, source and destination process, intent);
// product is used when the description names none. Empty when there is no such link.
COLVARIN_EXPORT TProcLinkPtr TCMS_ProcLinkDBNew(const TCMSLibraryPtr& library, const char* product,
                                                const char* name, int adjustedLow, int adjustedHigh, int low,
                                                int high);
COLVARIN_EXPORT const char* TCMS_ProcLinkGetProd(const TProcLinkPtr& link);
// Converts count pixels, each one 32-bit word with channel c in bits 8c to 8c+7; the steps
// are in words. 0 on success.
COLVARIN_EXPORT int TCMS_ProcLinkConvertLong(const TProcLinkPtr& link, const uint32_t* input, int inputStep,
                                             uint32_t* output, int outputStep, int count);
