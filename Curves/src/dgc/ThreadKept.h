// A buffer the thread keeps from one call to the next, reached through a function that is never
// inlined: code that names a thread_local object itself has its address looked up again at
// every use (a call into the dynamic linker in a shared library), also inside loops.
#pragma once

namespace Sarnith {

// The thread's own T for the tag type (one object per pair of T and tag).
template <typename T, typename Tag> [[gnu::noinline]] T& ThreadKept()
{
    thread_local T object;
    return object;
}

} // namespace Sarnith
