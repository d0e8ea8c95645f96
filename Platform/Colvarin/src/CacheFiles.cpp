// The cache-file calls over the kernel's TCacheFile.
#include <Colvarin/CacheFiles.h>

#include <Nucleorin/TCacheFile.h>

#include "ErrorChannel.h"

using namespace Colvarin;

TCacheFile* TCMS_CacheFileNew(const char* path, int mode)
{
    return guarded("TCMS_CacheFileNew", static_cast<TCacheFile*>(nullptr), [&]() -> TCacheFile* {
        if (!path || !*path) {
            fail(TCMS::kErrArgument, "TCMS_CacheFileNew: no file name");
            return nullptr;
        }
        auto* file = new TCacheFile(path, mode, true);
        if (file->GetError() != 0) {
            fail(TCMS::kErrNotFound, std::string("TCMS_CacheFileNew: ") + file->GetErrorMsg());
            delete file;
            return nullptr;
        }
        return file;
    });
}

const char* TCMS_CacheFileTopicScan(TCacheFile* file, int first)
{
    return guarded("TCMS_CacheFileTopicScan", static_cast<const char*>(nullptr),
                   [&]() -> const char* { return file ? file->ScanTopics(nullptr, first) : nullptr; });
}

void TCMS_CacheFileKill(TCacheFile* file)
{
    delete file;
}
