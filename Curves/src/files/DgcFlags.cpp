// The DGC flag bytes shared by the binary and XML forms, the reference loading and truncation.
#include "files/DgcFiles.h"

#include "Log.h"
#include "StoredName.h"
#include "dgc/DGC_TDGC.h"

#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include <cmath>
#include <limits>
#include <new>

namespace Sarnith {

namespace {

// References may name further references; a cycle among them must not recurse without end.
thread_local int referenceDepth = 0;
constexpr int kMaxReferenceDepth = 8;

} // namespace

int32_t TruncToInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

uint8_t ComposeFlagByte(const DGC_TDGC& curve)
{
    uint8_t flags = 0;
    if (!curve.Reference.empty())
        flags |= 0x80;
    if (curve.Keep0 != 0)
        flags |= 0x40;
    if (curve.Keep100 != 0)
        flags |= 0x20;
    flags |= curve.LeftMeasuredType == 2 ? 0x10 : 0x08;
    flags |= curve.RightMeasuredType == 2 ? 0x04 : 0x02;
    return flags;
}

uint8_t ComposeOptimizeByte(const DGC_TDGC& curve)
{
    return static_cast<uint8_t>((curve.Optimize != 0 ? 0x10 : 0) | (curve.BumpLeft != 0 ? 0x01 : 0));
}

void ApplyFlagBytes(DGC_TDGC& curve, uint8_t flags, uint8_t optimize)
{
    curve.Keep0 = flags & 0x40;
    curve.Keep100 = flags & 0x20;
    curve.LeftMeasuredType = (flags >> 3) & 3;
    curve.RightMeasuredType = (flags >> 1) & 3;
    curve.Optimize = (optimize >> 4) != 0 ? 1 : 0;
    curve.BumpLeft = (optimize & 0x0F) != 0 ? 1 : 0;
}

bool LoadReferenceCurve(DGC_TDGC& curve, Sarnith_TResourceMgr* manager)
{
    const std::string& name = curve.Reference;
    auto fail = [&]() {
        LogError("The reference with name \"" + name + "\" could not be loaded");
        curve.SetStatus(-51);
        if (manager)
            manager->SetLastError(-51);
        curve.ReferenceResource.reset();
        return false;
    };
    if (!manager || !IsPlainStoredName(name) || referenceDepth >= kMaxReferenceDepth)
        return fail();
    ++referenceDepth;
    std::unique_ptr<Sarnith_TResource> resource;
    try {
        resource = std::make_unique<Sarnith_TResource>(manager, name + ".dgc", 1);
    } catch (...) {
        --referenceDepth;
        throw;
    }
    --referenceDepth;
    if (resource->GetError() != 0 || resource->GetCurve() == nullptr)
        return fail();
    if (resource->GetCurve()->GetCurveType() == SARNITH_TYPE_DGCV0)
        resource->Upgrade();
    curve.ReferenceResource = std::move(resource);
    return true;
}

} // namespace Sarnith
