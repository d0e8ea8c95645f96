// Replays every file of the given folders (or single files) through a fuzz entry point.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {
// As libFuzzer does, the entry point never sees a null pointer, also for an empty input.
void runOne(const std::vector<uint8_t>& bytes)
{
    static const uint8_t empty = 0;
    LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
}

int replayFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return 1;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    runOne(bytes);
    return 0;
}
}  // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    int failures = 0;
    int count = 0;
    // The empty input is always part of the corpus.
    runOne({});
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        std::error_code ec;
        if (fs::is_directory(p, ec)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::recursive_directory_iterator(p, ec))
                if (entry.is_regular_file())
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                failures += replayFile(f);
                ++count;
            }
        } else {
            failures += replayFile(p);
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count + 1);
    return failures == 0 ? 0 : 1;
}
