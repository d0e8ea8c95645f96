// Reading an ICC profile file bounded by its header's size field.
#include "IccProfileFile.h"

#include <Fylgrin/Fylgrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

namespace Colvarin {

namespace {

constexpr std::size_t kHeaderBytes = 128;

} // namespace

bool readIccProfileFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why)
{
    bytes.clear();
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(fopen_regular_utf8(path.c_str()), std::fclose);
    if (!file) {
        why = Fylgrin::openFailureText(path);
        return false;
    }
    unsigned char header[kHeaderBytes];
    if (std::fread(header, 1, kHeaderBytes, file.get()) != kHeaderBytes) {
        why = path + " is shorter than a profile header";
        return false;
    }
    const std::uint32_t size = (std::uint32_t{header[0]} << 24) | (std::uint32_t{header[1]} << 16) |
                               (std::uint32_t{header[2]} << 8) | std::uint32_t{header[3]};
    if (size < kHeaderBytes) {
        why = path + " gives a profile size of " + std::to_string(size) + " bytes, less than its header";
        return false;
    }
    if (size > Fylgrin::kMaxWholeFileBytes) {
        why = path + " gives a profile size of " + std::to_string(size) + " bytes, more than the " +
              std::to_string(Fylgrin::kMaxWholeFileBytes) + " a profile may have";
        return false;
    }
    // The room is made only for what the file holds: a short file claiming the cap allocates nothing.
    struct stat status {};
    if (::fstat(fileno(file.get()), &status) != 0 || status.st_size < static_cast<off_t>(size)) {
        why = path + " is shorter than the " + std::to_string(size) + " bytes its profile header gives";
        return false;
    }
    bytes.resize(size);
    std::copy(header, header + kHeaderBytes, bytes.begin());
    const std::size_t rest = size - kHeaderBytes;
    if (std::fread(bytes.data() + kHeaderBytes, 1, rest, file.get()) != rest) {
        bytes.clear();
        why = path + " is shorter than the " + std::to_string(size) + " bytes its profile header gives";
        return false;
    }
    return true;
}

} // namespace Colvarin
