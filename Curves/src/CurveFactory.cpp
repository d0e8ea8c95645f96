// Telling curve kinds apart by name and first bytes, and building or copying them.
#include <Sarnith/CurveFactory.h>

#include <cstring>
#include <new>

#include "AsciiCase.h"
#include "CurveRegistry.h"
#include "Log.h"

namespace Sarnith {

namespace {

// The kind of a ".dgc" or ".dgcx" file by its signature; -1 for fewer than four bytes.
int DgcKindFromBytes(const char* bytes, size_t size)
{
    static const unsigned char binary[4] = {0xCC, 0xCF, 0xCB, 0xC0};
    static const unsigned char xml[4] = {0x3C, 0x3F, 0x78, 0x6D};
    static const unsigned char zeros[4] = {0, 0, 0, 0};
    if (!bytes || size < 4)
        return -1;
    if (std::memcmp(bytes, binary, 4) == 0 || std::memcmp(bytes, xml, 4) == 0)
        return SARNITH_TYPE_DGC;
    if (std::memcmp(bytes, zeros, 4) == 0)
        return SARNITH_TYPE_DGCV0;
    return -1;
}

} // namespace

int GetCurveTypeFromName(const char* bytes, size_t size, const std::string& name, int hint)
{
    if (hint == SARNITH_TYPE_CVDGC)
        return SARNITH_TYPE_CVDGC;
    std::string::size_type dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : ToLowerASCII(name.substr(dot));
    if (extension == ".dgc" || extension == ".dgcx")
        return DgcKindFromBytes(bytes, size);
    static const struct {
        const char* extension;
        int kind;
    } byExtension[] = {{".dgcref", SARNITH_TYPE_REFDGC},
                       {".scrdgc", SARNITH_TYPE_SCRDGC},
                       {".velmora", SARNITH_TYPE_VELMORA},
                       {".corvx", SARNITH_TYPE_CORVANE},
                       {".qrt", SARNITH_TYPE_QRT}};
    for (const auto& entry : byExtension)
        if (extension == entry.extension)
            return entry.kind;
    if (name == "Identity")
        return SARNITH_TYPE_IDENTITY;
    return -1;
}

TCurve* CreateCurve(const char* bytes, size_t size, const std::string& name, int hint,
                    Sarnith_TResourceMgr* manager)
{
    int kind = GetCurveTypeFromName(bytes, size, name, hint);
    if (kind <= 0) {
        LogError("Unable to derive curve type from filename \"" + name + "\"");
        // A text editor's byte-order mark hides the signature that tells a DGC file's form.
        if (bytes && size >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0)
            LogError("The file \"" + name + "\" starts with a UTF-8 byte-order mark: a curve file starts with its "
                     "own signature (\"<?xml\" for the XML form)");
        return nullptr;
    }
    CurveReader reader = FindCurveReader(kind);
    if (!reader) {
        // A kind this build has no reader for: say so rather than fail without a word.
        LogError("No reader for curve kind " + std::to_string(kind) + " of \"" + name + "\" in this build");
        return nullptr;
    }
    try {
        return reader(bytes, size, name, manager);
    } catch (const std::bad_alloc&) {
        LogError("Memory allocation failed");
        return nullptr;
    }
}

TCurve* CloneCurve(const TCurve& curve)
{
    CurveCopier copier = FindCurveCopier(curve.GetCurveType());
    if (!copier)
        return nullptr;
    try {
        return copier(curve);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace Sarnith
