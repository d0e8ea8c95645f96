// DGC curve: parameter setters, compensation table from outside, annotation and reference curve.
#include "dgc/DGC_TDGC.h"
#include "dgc/DgcConstants.h"

#include "Log.h"

#include <Fylgrin/Fylgrin.h>
#include <NumberText/NumberText.h>
#include <Sarnith/Resource.h>
#include <Sarnith/ResourceMgr.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace Sarnith {

namespace {

std::string General(double v)
{
    return NumberText::format("%g", v);
}

} // namespace

int DGC_TDGC::StoreAndRecalculate(const std::string& what)
{
    changed = 1;
    if (Recalculate() < 0) {
        LogError("Unable to update the dgc curve after " + what);
        return -1;
    }
    return 0;
}

int DGC_TDGC::SetSmoothingFactor(double value)
{
    SmoothingFactor = value;
    return StoreAndRecalculate("setting the smoothing value to: " + General(SmoothingFactor));
}

int DGC_TDGC::SetMaxDensity(double value)
{
    MaxDensity = value;
    return StoreAndRecalculate("setting the max density value to: " + General(MaxDensity));
}

int DGC_TDGC::SetMinValue(double value)
{
    MinValue = ClampPercent(value);
    return StoreAndRecalculate("setting min value to: " + General(MinValue));
}

int DGC_TDGC::SetMaxValue(double value)
{
    MaxValue = ClampPercent(value);
    return StoreAndRecalculate("setting max value to: " + General(MaxValue));
}

int DGC_TDGC::SetKeep0(int value)
{
    Keep0 = value != 0 ? 64 : 0;
    return StoreAndRecalculate("setting keep0 value to: " + std::to_string(value));
}

int DGC_TDGC::SetKeep0Range(double value)
{
    Keep0Range = ClampPercent(value);
    return StoreAndRecalculate("setting the keep0 range value to: " + General(Keep0Range));
}

int DGC_TDGC::SetKeep100(int value)
{
    Keep100 = value != 0 ? 32 : 0;
    return StoreAndRecalculate("setting the keep100 value to: " + std::to_string(value));
}

int DGC_TDGC::SetOptimize(int value)
{
    Optimize = value;
    return StoreAndRecalculate("setting optimisation to: " + std::to_string(value));
}

int DGC_TDGC::SetBumpLeft(int value)
{
    BumpLeft = value;
    return StoreAndRecalculate("setting bumpleft to: " + std::to_string(value));
}

int DGC_TDGC::SetLeftDerivativeValue(double value)
{
    LeftDerivativeValue = ClampPercent(value);
    return StoreAndRecalculate("setting the left derivative value to: " + General(LeftDerivativeValue));
}

int DGC_TDGC::SetLeftBumpRange(double value)
{
    LeftBumpRange = ClampPercent(value);
    return StoreAndRecalculate("setting left bump range to: " + General(LeftBumpRange));
}

int DGC_TDGC::SetLeftMeasuredType(int value)
{
    LeftMeasuredType = value;
    changed = 1;
    return 0;
}

int DGC_TDGC::SetRightMeasuredType(int value)
{
    RightMeasuredType = value;
    changed = 1;
    return 0;
}

int DGC_TDGC::SetCompensationValues(int count, const double* values)
{
    CompensationValsFlag = externalData;
    CompensationValues.clear();
    NrOfCompensationValues = count;
    if (count <= 0)
        return 0;
    try {
        CompensationValues.assign(values, values + count);
    } catch (const std::bad_alloc&) {
        LogError("Memory allocation failed");
        return -1;
    }
    return 0;
}

int DGC_TDGC::GetBumpParams(double* out) const
{
    std::copy(std::begin(BumpParams), std::end(BumpParams), out);
    return 0;
}

int DGC_TDGC::SetAnnotation(const char* text)
{
    if (text == nullptr)
        return -1;
    const std::size_t length = std::strlen(text);
    if (length == 0) {
        Annotation.clear();
        changed = 1;
        return 0;
    }
    if (!IsValidUTF8String(text)) {
        LogError("Could not set the annotation text: not UTF8 encoded");
        return -1;
    }
    std::vector<char16_t> wide;
    try {
        wide.resize(length + 1);
    } catch (const std::bad_alloc&) {
        LogError("Could not set the annotation text: memory allocation failed");
        return -1;
    }
    const int written = UTF8ToUnicode(text, wide.data(), static_cast<int>(length + 1));
    if (written == 0) {
        LogError("Could not set the annotation text: conversion to Unicode failed");
        return -1;
    }
    // The converter counts its terminating zero unit; the stored text has no terminator.
    const int units = wide[written - 1] == 0 ? written - 1 : written;
    Annotation.clear();
    changed = 1;
    try {
        Annotation.resize(2 * static_cast<std::size_t>(units));
    } catch (const std::bad_alloc&) {
        LogError("Could not set the annotation text: memory allocation failed");
        return -1;
    }
    for (int i = 0; i < units; ++i) {
        Annotation[2 * i] = static_cast<uint8_t>(wide[i] >> 8);
        Annotation[2 * i + 1] = static_cast<uint8_t>(wide[i] & 0xFF);
    }
    return 0;
}

int DGC_TDGC::GetAnnotation(char* buffer, int size) const
{
    if (buffer == nullptr || size < 1)
        return 1;
    if (Annotation.empty()) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t units = Annotation.size() / 2;
    std::vector<char16_t> wide;
    try {
        wide.resize(units + 1);
    } catch (const std::bad_alloc&) {
        LogError("Could not get the annotation text: memory allocation failed");
        return -1;
    }
    for (std::size_t i = 0; i < units; ++i)
        wide[i] = static_cast<char16_t>((Annotation[2 * i] << 8) | Annotation[2 * i + 1]);
    wide[units] = 0;
    if (UnicodeToUTF8(wide.data(), buffer, size) == 0) {
        LogError("Could not retrieve the annotation text: conversion from Unicode failed");
        return static_cast<int>(Annotation.size()) * 4 + 1;
    }
    return 0;
}

int DGC_TDGC::GetReference(char* buffer, int size) const
{
    if (Reference.empty()) {
        if (size > 0) {
            buffer[0] = '\0';
            return 0;
        }
        return 1;
    }
    const int needed = static_cast<int>(Reference.size()) + 1;
    if (size < needed)
        return needed;
    std::memcpy(buffer, Reference.c_str(), needed);
    return 0;
}

int DGC_TDGC::SetReference(int use, const char* name, Sarnith_TResourceMgr* manager)
{
    if (use == 0) {
        Reference.clear();
        ReferenceResource.reset();
    } else {
        if (!Reference.empty() && name != nullptr && Reference == name)
            return 0;
        if (name == nullptr || name[0] == '\0')
            return -1;
        changed = 1;
        ReferenceResource.reset();
        try {
            Reference = name;
            ReferenceResource = std::make_unique<Sarnith_TResource>(manager, Reference + ".dgc", 1);
        } catch (const std::bad_alloc&) {
            Reference.clear();
            ReferenceResource.reset();
            return -1;
        }
        if (ReferenceResource->GetError() != 0 || ReferenceResource->GetCurve() == nullptr) {
            LogError("The reference with name \"" + Reference + "\" could not be loaded");
            status = -51;
            if (manager != nullptr)
                manager->SetLastError(-51);
            ReferenceResource.reset();
            Reference.clear();
            return -51;
        }
        if (ReferenceResource->GetCurve()->GetCurveType() == SARNITH_TYPE_DGCV0)
            ReferenceResource->Upgrade();
    }
    changed = 1;
    if (Recalculate() < 0) {
        if (use != 0)
            LogError("Unable to update the dgc curve after setting the reference to: " + std::string(name));
        else
            LogError("Unable to update the dgc curve after setting off the use of the reference");
        return -1;
    }
    return 0;
}

} // namespace Sarnith
