// Whole-file helpers for tests.
#include "TestSupport/Files.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace TestSupport {

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::filesystem::path sourceDir()
{
    if (const char* dir = std::getenv("HALVORN_SOURCE_DIR"))
        return dir;
    return HALVORN_BUILT_SOURCE_DIR;
}

std::filesystem::path dataDir()
{
    if (const char* dir = std::getenv("HALVORN_DATA_DIR"))
        return dir;
    return sourceDir() / "data";
}

}  // namespace TestSupport
