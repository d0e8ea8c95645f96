// The curve archive packer of the flat C interface: curve files and the reference curves they
// use packed into one zip archive, and archives unpacked into a curve folder.
//
// Each function clears the library handle's last error on entry. Name lists are NULL-terminated
// C-heap arrays of C-heap names (free each name, then the array); an empty list is null. Archive
// members are curve file names or "refdgc/" and a name; other members are refused on opening.
#pragma once

#include <Sarnith/Sarnith.h>

#ifdef __cplusplus
extern "C" {
#endif

// A packer holding the files of the named resources and of the reference curves they use, read
// from the curve root; the archive is written by SarnithFilePackerPack. Null only when out of memory.
SARNITH_EXPORT SarnithPacker* SarnithFilePackerNew(SarnithLib* lib,
                                                              const char* const* resourceNames,
                                                              const char* archivePath);
// A packer holding the files of the archive, to be written into unpackDir (null or "": the curve
// root). An archive that cannot be opened gives an empty packer and the last error -251, or -252
// when the file is not an archive. Null only when out of memory.
SARNITH_EXPORT SarnithPacker*
SarnithFilePackerOpen(SarnithLib* lib, const char* archivePath, const char* unpackDir);
SARNITH_EXPORT char** SarnithFilePackerListAllResourcesInPack(SarnithLib* lib,
                                                              SarnithPacker* packer);
// After opening: the archive's files that already exist in the unpack folder.
SARNITH_EXPORT char** SarnithFilePackerListExistingResources(SarnithLib* lib,
                                                             SarnithPacker* packer);
// After collecting: the files that were needed but could not be read.
SARNITH_EXPORT char** SarnithFilePackerListMissingResources(SarnithLib* lib,
                                                            SarnithPacker* packer);
// Writes the archive anew; 0, or -250 (also when a file cannot be added: the archive file then
// stays as it was).
SARNITH_EXPORT int SarnithFilePackerPack(SarnithLib* lib,
                                         SarnithPacker* packer);
// Writes the files (existing ones only with overwrite non-zero); 0, or -1 at the first file that
// cannot be written.
SARNITH_EXPORT int SarnithFilePackerUnpack(SarnithLib* lib,
                                           SarnithPacker* packer, int overwrite);
// Deletes the packer (null accepted); always 0.
SARNITH_EXPORT int SarnithFilePackerClose(SarnithLib* lib,
                                          SarnithPacker* packer);

#ifdef __cplusplus
} // extern "C"
#endif
