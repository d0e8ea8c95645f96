/* Inter-process file locks. A lock belongs to the handle that took it: a second flock_get of
 * the same path fails while the first handle holds it, whether it comes from another process,
 * another thread or the same thread. A lock dies with its holder: when the process ends, however
 * it ends, the lock is free for the next caller. The lock file is created when missing and left
 * in place on release. Lock files lie in shared folders: one is created only under its own name,
 * never through a dangling link (errno ENOENT), and a lock file that is no regular file is refused
 * (EINVAL), as is a link that leads out of the lock file's folder (EXDEV). */
#ifndef TOLLOMIR_TOLLOMIR_H
#define TOLLOMIR_TOLLOMIR_H

#include <stdint.h>

#include <Tollomir/Tollomir_export.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A lock handle; 0 is no lock. */
typedef intptr_t flock_handle;

/* Takes the lock of path (a UTF-8 file path) in a single attempt that never waits. A non-zero
 * handle when the lock was taken; 0 when another holder has it, or when the lock file cannot
 * be opened or created (errno tells why). */
TOLLOMIR_EXPORT flock_handle flock_get(const char* path);

/* Takes the lock of path as flock_get does, waiting while another holder has it. 0 only when
 * the lock file cannot be opened or created (errno tells why). */
TOLLOMIR_EXPORT flock_handle flock_wait(const char* path);

/* Releases a lock taken by flock_get. 0 and unknown handles are ignored, so that a handle freed
 * twice does no harm. */
TOLLOMIR_EXPORT void flock_free(flock_handle handle);

#ifdef __cplusplus
}
#endif

#endif
