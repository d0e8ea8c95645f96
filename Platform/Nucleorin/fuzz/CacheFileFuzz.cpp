// Fuzz entry point of the cache file reader: arbitrary bytes as a cache file are refused with an
// error or scanned topic by topic and searched for numbers and texts within their buffers.
#include <Nucleorin/TCacheFile.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile file("input.cache");
    const std::string path = file.write(data, size).string();
    TCacheFile cache(path.c_str());
    if (cache.GetError() != 0)
        return 0;
    std::vector<std::string> topics;
    for (const char* topic = cache.ScanTopics(nullptr, 1); topic && topics.size() < 1000;
         topic = cache.ScanTopics(nullptr, 0))
        topics.emplace_back(topic);
    static const char* const keys[] = {"VERSION", "GUINAME", "PATCHWIDTH", "COORD0", "NRDEV", "name", ""};
    for (const std::string& topic : topics) {
        for (const char* key : keys) {
            int numbers[4] = {};
            double values[36] = {};
            char text[16];
            cache.Search(topic.c_str(), key, numbers, 4, false, true);
            cache.Search(topic.c_str(), key, values, 36, false, true);
            std::memset(text, 'x', sizeof text);
            if (cache.Search(topic.c_str(), key, text, sizeof text, false, true) >= 0 &&
                !std::memchr(text, 0, sizeof text))
                std::abort();
        }
    }
    return 0;
}
