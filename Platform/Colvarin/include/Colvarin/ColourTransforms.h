// Colour transforms of the database: a named pair of processes, the source whose device values
// are converted and the destination they are converted for.
#pragma once

#include <memory>
#include <string>

#include <Colvarin/Types.h>

class TColTransf;
using TColTransfPtr = std::shared_ptr<const TColTransf>;

// The transform of that name (exact, then ASCII case ignored) from the files "transforms/*.res"
// of the data root and the writable area (the writable area's wins); empty when none.
COLVARIN_EXPORT TColTransfPtr TCMS_ColTransfDBNew(const TCMSLibraryPtr& library, const char* name);
COLVARIN_EXPORT const char* TCMS_ColTransfGetName(const TColTransfPtr& transform);
// The names of the source and destination processes; encoded true gives their file-name forms
// (TCMSDB_ProcGetEncodedName). 0 on success.
COLVARIN_EXPORT int TCMS_ColTransfGetSrcDstProfileNames(const TColTransfPtr& transform, std::string& source,
                                                        std::string& destination, bool encoded);
