/* File names in the form in which they are handed to other machines: absolute and normal. */
#ifndef POFRENDEL_POFRENDEL_H
#define POFRENDEL_POFRENDEL_H

#include <Pofrendel/Pofrendel_export.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Size of the buffer FileNameToUNC writes into, its terminating zero included. */
#define POFRENDEL_UNC_SIZE 1536

/* Writes into out (POFRENDEL_UNC_SIZE bytes) the absolute, lexically normal form of path (UTF-8,
 * relative paths taken from the current folder), zero-terminated, and returns 0. Returns -1 and
 * leaves out an empty text when path is null or empty, when the current folder cannot be read, or
 * when the result would need more than POFRENDEL_UNC_SIZE - 1 bytes. */
POFRENDEL_EXPORT int FileNameToUNC(char out[POFRENDEL_UNC_SIZE], const char* path);

#ifdef __cplusplus
}
#endif

#endif
