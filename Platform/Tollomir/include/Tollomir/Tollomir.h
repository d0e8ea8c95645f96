/* Inter-process file locks. A lock belongs to the handle that took it: a second flock_get of
 * the same path fails while the first handle holds it, whether it comes from another process,
 * another thread or the same thread. A lock dies with its holder: when the process ends, however
 * it ends, the lock is free for the next caller. The lock file is created when missing and left
 * in place on release.
 *
 * Lock files lie in shared folders. A lock file that is no regular file of its folder is refused
 * as it stands, never opened and never waited on: a named pipe, a socket, a device or a folder
 * (errno EINVAL), a link that leads out of the lock file's folder (EXDEV), a dangling link (ENOENT:
 * no file is made through it) and a loop of links (ELOOP). Such a refusal, and any other failure to
 * open, create or lock the file, is no lock that another holder has: flock_refusal tells the two
 * apart and keeps the refusal's path and reason for the caller, who reports it instead of waiting
 * for a holder that does not exist. */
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
 * handle when the lock was taken; 0 when another holder has it (flock_refusal gives null), or when
 * the lock file is refused or cannot be opened, created or locked (flock_refusal says why; errno
 * too). */
TOLLOMIR_EXPORT flock_handle flock_get(const char* path);

/* Takes the lock of path as flock_get does, waiting while another holder has it. 0 only when
 * the lock file is refused or cannot be opened, created or locked, at once (flock_refusal says
 * why; errno too). */
TOLLOMIR_EXPORT flock_handle flock_wait(const char* path);

/* Why the last flock_get or flock_wait of the calling thread gave 0 without another holder having
 * the lock: a text naming the lock file's path and the cause, "<path> is a named pipe, not a
 * regular file" (also "a socket", "a device", "a folder"), "<path> is a link that leads out of its
 * folder", "<path> is a link that leads nowhere", "<path> is a loop of links", "<path> does not
 * exist" (no folder to make it in), or "cannot create <path>: ", "cannot open <path>: ",
 * "cannot lock <path>: " and the system's reason. Null when that call took the lock or another
 * holder has it. Valid until the thread's next flock_get or flock_wait. */
TOLLOMIR_EXPORT const char* flock_refusal(void);

/* Releases a lock taken by flock_get. 0 and unknown handles are ignored, so that a handle freed
 * twice does no harm. */
TOLLOMIR_EXPORT void flock_free(flock_handle handle);

#ifdef __cplusplus
}
#endif

#endif
