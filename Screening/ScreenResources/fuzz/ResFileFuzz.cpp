// Fuzz entry over a screen resource file: the input is "scr4000F.re2" of a dot "F" in a folder of
// its own (with one small tile "t.csb"); the whole-file loader (strict and tolerant), the
// single-screen loader, the filter and the writer run over it. The same bytes are read as
// dynamic cell topics: every topic is loaded as a cell, written again and described.
#include <Kovaterm/Morvilex.h>
#include <Kovaterm/ScrResMgr.h>

#include <Rodaven/Rodaven.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

const char* const kInfo = "[DotName]\nmnem = \"F\"\nname = \"Fuzz\"\n[OpticsTypes]\ntypes = 100\n"
                          "[PPI.100]\n4000 = scr4000F.re2\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("kovaterm/scr4000F.re2");
    const std::filesystem::path& path = input.write(data, size);
    const std::filesystem::path folder = path.parent_path();
    static const bool prepared = [&] {
        std::ofstream(folder / "scrinfo_f.dat") << kInfo;
        std::error_code ignored;
        std::filesystem::copy_file(KOVATERM_FUZZ_TILE, folder / "t.csb",
                                   std::filesystem::copy_options::overwrite_existing, ignored);
        return true;
    }();
    (void)prepared;
    const std::string dir = folder.string() + "/";

    CQN_ErrorHandler parent("FUZZ");
    for (int tolerant = 0; tolerant <= 1; ++tolerant) {
        ScrResMgr mgr(&parent);
        if (mgr.Load_ClassicScreenSpecs_FromDatabase("F", 4000, "100", dir.c_str(), dir.c_str(), tolerant) ==
            0) {
            for (int slot = 0; slot < mgr.GetNumAngles(); ++slot) {
                for (int j = 0; mgr.GetScrEntry(slot, j, nullptr) != nullptr; ++j) {
                }
            }
            mgr.GetScrEntry(45.0, 150.0, nullptr, nullptr, nullptr);
            if (mgr.ApplyScreenFilter(nullptr) == 0) {
                mgr.GetFilteredScrEntry(45.0, 150.0, nullptr, nullptr);
                mgr.Write_Resfile("G", "");
            }
        }
    }
    ScrResMgr single(&parent);
    screntry entry;
    for (const double angle : {0.0, 44.0, 80.0})
        single.Load_ClassicScreenSpecs_FromDatabase_singlescreen(entry, "F", 4000, "100", angle, 150.4,
                                                                 dir.c_str(), dir.c_str());
    if (rdb_db* db = rdb_open()) {
        if (rdb_push_rdata_n(db, reinterpret_cast<const char*>(data), size)) {
            char* topic = nullptr;
            for (int t = 0; t < 64 && rdb_list_topic(db, t, &topic); ++t) {
                const std::string name = topic;
                CMorvilex cell(&parent);
                cell.LoadMorvilexParameters(db, name.c_str());
                std::string code, text;
                double angle = 0, ruling = 0;
                cell.getMorvilexScreenInfo(code, text, angle, ruling);
                if (rdb_db* out = rdb_open()) {
                    cell.WriteMorvilexParameters(out, name.c_str());
                    CMorvilex back(cell);
                    back.LoadMorvilexParameters(out, name.c_str());
                    rdb_close(out);
                }
            }
        }
        rdb_close(db);
    }
    return 0;
}
