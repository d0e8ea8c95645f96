// Fuzz entry point of the colour settings file: arbitrary bytes as "config.res" of a
// colour-management root, which is refused at the start or answers every setting the library
// and its callers read. A setting written then reads back as written, beside the others as they were.
#include <Colvarin/Illuminants.h>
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

struct Setting {
    const char* section;
    const char* item;
};

// What the library and the measuring programs read, and names the file may hold in other case.
const Setting kSettings[] = {
    {"defaults", "illuminant"},
    {"defaults", "observer"},
    {"defaults", "geometry"},
    {"inkdatabase", "colormatchlimit"},
    {"monitor", "profile"},
    {"measuring", "exactscanmode"},
    {"measurementsview", "showextendedseries"},
    {"DEFAULTS", "Illuminant"},
    {"", ""},
};

// Each setting as text, or "<none>".
std::vector<std::string> Texts(const TCMSLibraryPtr& library)
{
    std::vector<std::string> texts;
    for (const Setting& s : kSettings) {
        const char* text = TCMS_GetConfigText(library, s.section, s.item, nullptr);
        texts.push_back(text ? std::string("=") + text : std::string("<none>"));
    }
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile config("cms/config.res");
    config.write(data, size);
    const std::string root = (config.folder() / "cms").string() + "/";
    const TCMSLibraryPtr library = TCMS_Init(root, "", nullptr, true, false);
    if (!library)
        return 0;
    for (const Setting& s : kSettings) {
        TCMS_GetConfigItem(library, s.section, s.item, -7);
        TCMS_GetConfigNumber(library, s.section, s.item, 0.5);
    }
    if (TIlluminant* illuminant = TCMS_GetDefaultIlluminant(library)) {
        double xyz[3];
        if (TCMS_IllumGetXYZ(illuminant, xyz) == 0)
            for (double v : xyz)
                HALVORN_FUZZ_CHECK(std::isfinite(v));
    }
    TCMS_GetDefaultObserver(library);
    TCMS_GetDefaultGeometry(library);
    if (const TProcPtr monitor = TCMS_ProcMonitorNew(library)) {
        const double white[3] = {1, 1, 1};
        double lab[3];
        if (TCMS_ProcToLAB(monitor, white, lab, nullptr, 1) == 0)
            for (double v : lab)
                HALVORN_FUZZ_CHECK(std::isfinite(v));
    }

    // A setting written into the file reads back; every other setting stays as it was.
    const std::vector<std::string> before = Texts(library);
    if (TCMS_SetConfigText(library, "fuzz", "written", "a value = with [brackets]") == 0) {
        const char* written = TCMS_GetConfigText(library, "fuzz", "written", nullptr);
        HALVORN_FUZZ_CHECK(written && std::strcmp(written, "a value = with [brackets]") == 0);
        HALVORN_FUZZ_CHECK(Texts(library) == before);
    }
    TCMS_End(library);
    return 0;
}
