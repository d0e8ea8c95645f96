// Resource files opened read-only through the colour kernel's cache file: the topic names in
// file order (the instrument list and other files of the "cmn" area are read so).
#pragma once

#include <Colvarin/Colvarin_export.h>

class TCacheFile;

// Opens the file (mode 0; the file is read, never written). Null when it does not open (the
// last error tells why). The caller ends it with TCMS_CacheFileKill.
COLVARIN_EXPORT TCacheFile* TCMS_CacheFileNew(const char* path, int mode);
// The next topic name, from the first one on; null after the last. first non-zero starts over.
// The text stays valid until the next call on the same file.
COLVARIN_EXPORT const char* TCMS_CacheFileTopicScan(TCacheFile* file, int first = 0);
// Closes the file; null is accepted.
COLVARIN_EXPORT void TCMS_CacheFileKill(TCacheFile* file);
