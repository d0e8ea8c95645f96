// Fuzz entry point of ICC profiles: arbitrary bytes opened as the profile of a process, from a file
// and from memory, its header read and colours converted both ways, every value finite.
#include <Colvarin/Library.h>
#include <Colvarin/Processes.h>

#include <TestSupport/FuzzInputFile.h>

#include <TestSupport/FuzzCheck.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A library on an empty colour-management root for the whole run.
const TestSupport::FuzzInputFile& Folder()
{
    static const TestSupport::FuzzInputFile folder("cms/profiles/input.icc");
    return folder;
}

TCMSLibraryPtr Library()
{
    const TestSupport::FuzzInputFile& folder = Folder();
    static const TCMSLibraryPtr library =
        TCMS_Init((folder.folder() / "cms").string() + "/", "", nullptr, true, false);
    HALVORN_FUZZ_CHECK(library);
    return library;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // As a file the profile is read only to the size its header gives: never made from fewer bytes.
    const std::string file = Folder().write(data, size).string();
    if (TCMS_ProcNewFromICCFile(Library(), file.c_str(), "fuzz file")) {
        HALVORN_FUZZ_CHECK(size >= 128);
        const uint32_t declared = (uint32_t{data[0]} << 24) | (uint32_t{data[1]} << 16) | (uint32_t{data[2]} << 8) | data[3];
        HALVORN_FUZZ_CHECK(declared >= 128 && declared <= size);
    }
    const TProcPtr process = TCMS_ProcNewFromICCData(Library(), data, size, "fuzz");
    if (!process)
        return 0;
    char creator[8], version[8], profileClass[8], colorSpace[8], connection[8], cmm[8];
    unsigned int date[6];
    std::memset(creator, 'x', sizeof creator);
    if (TCMS_ProcICCGetHeaderData(process, creator, version, profileClass, colorSpace, connection, cmm,
                                  date) == 0)
        for (const char* text : {creator, version, profileClass, colorSpace, connection, cmm})
            HALVORN_FUZZ_CHECK(std::memchr(text, 0, 8) != nullptr);
    TCMS_ProcGetType(process);
    TCMS_ProcGetClass(process);
    const int channels = TCMS_ProcGetNrInks(process);
    HALVORN_FUZZ_CHECK(channels >= 0 && channels <= 16);
    if (channels == 0)
        return 0;
    for (double level : {1.0, 0.25, 0.0}) {
        const std::vector<double> device(static_cast<size_t>(channels), level);
        double lab[3], xyz[3];
        if (TCMS_ProcToLAB(process, device.data(), lab, nullptr, 1) == 0)
            for (double v : lab)
                HALVORN_FUZZ_CHECK(std::isfinite(v));
        if (TCMS_ProcToXYZ(process, device.data(), xyz, nullptr, 1) == 0)
            for (double v : xyz)
                HALVORN_FUZZ_CHECK(std::isfinite(v));
    }
    const double lab[6] = {60, 20, -30, 101, 0, 0};
    std::vector<double> device(static_cast<size_t>(channels) * 2);
    double printed[6];
    if (TCMS_ProcFromLAB(process, true, lab, device.data(), printed, nullptr, 0, {}, 2) == 0) {
        for (double v : device)
            HALVORN_FUZZ_CHECK(std::isfinite(v));
        for (double v : printed)
            HALVORN_FUZZ_CHECK(std::isfinite(v));
    }
    return 0;
}
