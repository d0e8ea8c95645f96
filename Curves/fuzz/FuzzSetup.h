// A silent library handle for the DGC reader fuzz entry points.
#pragma once

#include <Sarnith/ResourceMgr.h>
#include <Sarnith/Sarnith.h>

namespace DgcFuzz {

inline Sarnith::Sarnith_TResourceMgr* Library()
{
    static Sarnith::Sarnith_TResourceMgr* lib = [] {
        SarnithSetLogFunction(nullptr, nullptr);
        return SarnithInitByRootDir("/", 0);
    }();
    return lib;
}

} // namespace DgcFuzz
