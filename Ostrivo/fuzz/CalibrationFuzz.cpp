// Fuzz entry: the calibration-layout reader and the series generation over arbitrary resource
// text. Every count comes from the input, so huge and negative ones must stay bounded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include <Ostrivo/CalibrationLayouts.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrivo-calib-fuzz-XXXXXX";
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return 0;
    const bool written = write(fd, data, size) == static_cast<ssize_t>(size);
    close(fd);
    if (written) {
        std::vector<std::shared_ptr<Ostrivo::TLayout>> layouts;
        int version = 0;
        Ostrivo::ReadCalibrationLayouts(path.data(), "", layouts, &version);
        for (const auto& layout : layouts) {
            layout->GetInkSet();
            layout->GetMarkerType();
            double values[16] = {};
            layout->FindPatch(values);
            delete layout->CreateCgats();
        }
    }
    std::remove(path.data());
    return 0;
}
