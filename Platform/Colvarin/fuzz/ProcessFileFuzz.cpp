// Fuzz entry point of the process descriptions: arbitrary bytes as a description in "processes/"
// of a colour-management root that also holds an sRGB profile. The catalogue is refused at the
// start or lists its processes, and each one opens or not and converts to finite colours.
#include <Colvarin/Library.h>
#include <Colvarin/Processes.h>

#include <TestSupport/FuzzInputFile.h>

#include <TestSupport/FuzzCheck.h>

#include <lcms2.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void Convert(const TProcPtr& process)
{
    const int channels = TCMS_ProcGetNrInks(process);
    HALVORN_FUZZ_CHECK(channels >= 0);
    if (channels == 0 || channels > 16)
        return;
    TCMS_ProcGetInkInfo(process);
    TCMS_ProcGetName(process);
    TCMS_ProcGetDate(process);
    TCMS_ProcGetIlluminant(process);
    for (double level : {1.0, 0.5, 0.0}) {
        const std::vector<double> device(static_cast<size_t>(channels), level);
        double lab[3];
        if (TCMS_ProcToLAB(process, device.data(), lab, nullptr, 1) == 0)
            for (double v : lab)
                HALVORN_FUZZ_CHECK(std::isfinite(v));
    }
    const double lab[3] = {50, 10, -10};
    std::vector<double> device(static_cast<size_t>(channels));
    if (TCMS_ProcFromLAB(process, true, lab, device.data(), nullptr, nullptr, 0, {}, 1) == 0)
        for (double v : device)
            HALVORN_FUZZ_CHECK(std::isfinite(v));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile description("cms/processes/fuzz.res");
    static const bool profile = [] {
        const std::filesystem::path folder = description.folder() / "cms" / "profiles";
        std::filesystem::create_directories(folder);
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        const bool saved = srgb && cmsSaveProfileToFile(srgb, (folder / "sRGB.icc").string().c_str());
        if (srgb)
            cmsCloseProfile(srgb);
        return saved;
    }();
    HALVORN_FUZZ_CHECK(profile);
    description.write(data, size);
    const std::string root = (description.folder() / "cms").string() + "/";
    const TCMSLibraryPtr library = TCMS_Init(root, "", nullptr, true, false);
    if (!library)
        return 0;
    const std::vector<std::string> names = TCMSDB_ProcList(library);
    for (size_t i = 0; i < names.size() && i < 64; ++i) {
        const char* name = names[i].c_str();
        TCMSDB_ProcInkInfo(library, name);
        TCMSDB_ProcGetInkSetNumber(library, name);
        TCMSDB_ProcGetSubType(library, name);
        std::vector<char> encoded(names[i].size() * 3 + 1);
        TCMSDB_ProcGetEncodedName(library, name, encoded.data());
        if (const TProcPtr process = TCMS_ProcDBNew(library, name))
            Convert(process);
    }
    int state = 0;
    for (int n = 0; n < 64 && TCMSDB_ProcScanExt(library, &state, "print", nullptr, 0, 0, 16, nullptr,
                                                 nullptr, 0, 1, 0, nullptr);
         ++n) {
    }
    TCMS_End(library);
    return 0;
}
