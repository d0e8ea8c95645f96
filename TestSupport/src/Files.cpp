// Whole-file helpers for tests.
#include "TestSupport/Files.h"

#include <algorithm>
#include <cstdint>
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

std::string unreadableBytes()
{
    std::string bytes(4096, '\0');
    std::uint32_t state = 12345u;
    for (char& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>((state >> 16) & 0xFF);
    }
    return bytes;
}

std::set<std::string> namesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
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

std::vector<std::string> folderListing(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::none, error), end; !error && it != end;
         it.increment(error)) {
        std::string line = fs::relative(it->path(), folder).generic_string();
        if (it->is_symlink(error)) {
            line += " link";
        } else if (it->is_directory(error)) {
            line += " folder";
        } else {
            const auto time = fs::last_write_time(it->path(), error).time_since_epoch().count();
            line += " file " + std::to_string(it->file_size(error)) + " " + std::to_string(time);
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace TestSupport
