#include <Pofrendel/Pofrendel.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

int FileNameToUNC(char out[POFRENDEL_UNC_SIZE], const char* path)
{
    if (out == nullptr)
        return -1;
    out[0] = '\0';
    if (path == nullptr || path[0] == '\0')
        return -1;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(path), error);
    if (error)
        return -1;
    const std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.size() > POFRENDEL_UNC_SIZE - 1)
        return -1;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return 0;
}
