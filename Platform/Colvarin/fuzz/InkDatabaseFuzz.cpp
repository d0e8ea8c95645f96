// Fuzz entry point of the ink database: arbitrary bytes as an ink book of a colour-management
// root are refused at the start or read book by book and ink by ink, every value within bounds.
#include <Colvarin/Colvarin.h>
#include <Colvarin/InkDatabase.h>
#include <Colvarin/Library.h>

#include <TestSupport/FuzzInputFile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <TestSupport/FuzzCheck.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile book("cms/inkdb/fuzz.res");
    book.write(data, size);
    const std::string root = (book.folder() / "cms").string() + "/";
    const TCMSLibraryPtr library = TCMS_Init(root, "", nullptr, true, false);
    if (!library)
        return 0;
    for (const std::string& name : TIDB_GetBookNames(library)) {
        const std::vector<TCMS::InkInfo> inks = TIDB_GetInksOfBook(library, name.c_str());
        for (std::size_t i = 0; i < inks.size() && i < 200; ++i) {
            const TInkPtr ink = TIDB_GetInk(library, name.c_str(), inks[i].GetInkNamePtr());
            if (!ink)
                continue;
            double values[64];
            int count = 0;
            if (TInk_GetValue(ink, "Lab", values, &count) == 0) {
                HALVORN_FUZZ_CHECK(count >= 0 && count <= 64);
                for (int v = 0; v < count; ++v)
                    HALVORN_FUZZ_CHECK(std::isfinite(values[v])); // no NaN or infinity reaches a caller
            }
            char inkName[256];
            std::memset(inkName, 'x', sizeof inkName);
            if (TInk_GetSrcValue(ink, values, inkName) == 0)
                HALVORN_FUZZ_CHECK(std::memchr(inkName, 0, sizeof inkName) != nullptr);
            if (const TInkPtr tint = TIDB_GetInkFromInkPercentage(ink, 50.0)) {
                double rgb[3];
                TInk_GetRGBValue(tint, rgb, 1);
            }
        }
    }
    TCMS_End(library);
    return 0;
}
