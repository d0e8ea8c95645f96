// Curve archive packer exports.
#include "files/Packer.h"

#include "ExportGuard.h"

#include <Sarnith/SarnithFilePacker.h>

#include <cstdlib>
#include <cstring>
#include <new>

using namespace Sarnith;

namespace {

// A NULL-terminated C-heap list of C-heap copies; null for an empty list or when out of memory.
template <class Names> char** NameList(const Names& names)
{
    if (names.empty())
        return nullptr;
    auto** list = static_cast<char**>(std::calloc(names.size() + 1, sizeof(char*)));
    if (!list)
        return nullptr;
    size_t i = 0;
    for (const auto& name : names) {
        list[i] = strdup(name.c_str());
        if (!list[i]) {
            for (size_t k = 0; k < i; ++k)
                std::free(list[k]);
            std::free(list);
            return nullptr;
        }
        ++i;
    }
    return list;
}

} // namespace

extern "C" {

Sarnith_TPacker* SarnithFilePackerNew(Sarnith_TResourceMgr* lib, const char* const* resourceNames,
                                      const char* archivePath)
{
    return Guarded("SarnithFilePackerNew", lib, static_cast<Sarnith_TPacker*>(nullptr), [&] {
        Sarnith::ClearLastError(lib);
        return new Sarnith_TPacker(lib, resourceNames, Sarnith::ExportText(archivePath));
    });
}

Sarnith_TPacker* SarnithFilePackerOpen(Sarnith_TResourceMgr* lib, const char* archivePath,
                                       const char* unpackDir)
{
    return Guarded("SarnithFilePackerOpen", lib, static_cast<Sarnith_TPacker*>(nullptr), [&] {
        Sarnith::ClearLastError(lib);
        return new Sarnith_TPacker(lib, Sarnith::ExportText(archivePath), Sarnith::ExportText(unpackDir));
    });
}

char** SarnithFilePackerListAllResourcesInPack(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer)
{
    return Guarded("SarnithFilePackerListAllResourcesInPack", lib, static_cast<char**>(nullptr), [&] {
        Sarnith::ClearLastError(lib);
        std::vector<std::string> names;
        if (packer)
            for (const auto& entry : packer->Files())
                names.push_back(entry.first);
        return NameList(names);
    });
}

char** SarnithFilePackerListExistingResources(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer)
{
    return Guarded("SarnithFilePackerListExistingResources", lib, static_cast<char**>(nullptr), [&] {
        Sarnith::ClearLastError(lib);
        return packer ? NameList(packer->ExistingFiles()) : nullptr;
    });
}

char** SarnithFilePackerListMissingResources(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer)
{
    return Guarded("SarnithFilePackerListMissingResources", lib, static_cast<char**>(nullptr), [&] {
        Sarnith::ClearLastError(lib);
        return packer ? NameList(packer->MissingFiles()) : nullptr;
    });
}

int SarnithFilePackerPack(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer)
{
    return Guarded("SarnithFilePackerPack", lib, -250, [&] {
        Sarnith::ClearLastError(lib);
        return packer ? packer->Pack() : -250;
    });
}

int SarnithFilePackerUnpack(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer, int overwrite)
{
    return Guarded("SarnithFilePackerUnpack", lib, -1, [&] {
        Sarnith::ClearLastError(lib);
        return packer ? packer->Unpack(overwrite) : -1;
    });
}

int SarnithFilePackerClose(Sarnith_TResourceMgr* lib, Sarnith_TPacker* packer)
{
    return Guarded("SarnithFilePackerClose", lib, 0, [&] {
        Sarnith::ClearLastError(lib);
        delete packer;
        return 0;
    });
}

} // extern "C"
