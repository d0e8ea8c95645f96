// Fuzz entry: the early refusal of a CGATS file from its header's declared counts, over an
// arbitrary file. A refusal always gives its reason; reading the same file again answers alike.
#include <cstddef>
#include <cstdint>
#include <string>

#include <Ostrivo/LayoutFunctions.h>
#include <TestSupport/FuzzCheck.h>
#include <TestSupport/FuzzInputFile.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TestSupport::FuzzInputFile file("header.it8");
    const std::string path = file.write(data, size).string();
    std::string reason;
    const int refused = TCMS_LayoutRefusesCgatsFile("fuzz", path.c_str(), &reason);
    HALVORN_FUZZ_CHECK(refused == 0 || refused == 1);
    HALVORN_FUZZ_CHECK(refused == 0 ? reason.empty() : reason.find(path) != std::string::npos);
    HALVORN_FUZZ_CHECK(TCMS_LayoutRefusesCgatsFile("fuzz", path.c_str(), nullptr) == refused);
    return 0;
}
