// Every exported function runs its body through guarded: no exception crosses the C interface.
#pragma once

#include <new>

namespace Nestovar {

template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

} // namespace Nestovar
