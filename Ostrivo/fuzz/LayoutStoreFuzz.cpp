// Fuzz entry: the layout store's folder scan and AddChart over arbitrary CGATS text, then a
// walk over what was loaded with the chart tables of every layout. The installation is a temporary folder made once per process.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <Ostrivo/TLayoutIterator.h>
#include <Ostrivo/TLayoutStore.h>
#include <Ostrivo/TMTDb.h>
#include <sys/stat.h>

namespace {

struct Installation {
    std::string root;
    TCMSLibraryPtr library;
    Installation()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrivo-store-fuzz-XXXXXX";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        if (!mkdtemp(path.data()))
            return;
        root = path.data();
        mkdir((root + "/layout").c_str(), 0700);
        mkdir((root + "/w").c_str(), 0700);
        library = TCMS_Init(root + "/", root + "/w/", nullptr, false, false);
    }
    ~Installation()
    {
        std::error_code ignored;
        if (!root.empty())
            std::filesystem::remove_all(root, ignored);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Installation installation;
    if (!installation.library)
        return 0;
    const std::string file = installation.root + "/layout/input.it8";
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        const bool written = std::fwrite(data, 1, size, f) == size;
        std::fclose(f);
        if (!written)
            return 0;
    }
    {
        Ostrivo::TLayoutStore store(installation.library);
        const TCgats chart(reinterpret_cast<const char*>(data), size);
        store.AddChart(chart, 1, false);
        auto walk = Ostrivo::TLayoutIterator::CreateExported(store, Ostrivo::TLayoutIterator::Filter());
        while (const char* name = walk.Next()) {
            store.GetGUIName(name);
            if (auto layout = store.Find(name)) {
                layout->GetInkSet();
                double values[16] = {};
                layout->FindPatch(values);
            }
            if (auto tables = Ostrivo::OpenChartTables(&store, name)) {
                const int samples = tables->GetNrSamples();
                tables->GetPatternList();
                double values[TMTDb::kMaxInks] = {};
                if (samples > 0)
                    tables->GetSampleDeviceValues(samples - 1, values);
                double x = 0, y = 0;
                tables->GetRefPlace(1, 1, 2, &x, &y);
                tables->GetOnePlace(1, 1, 2, &x, &y);
            }
        }
    }
    std::remove(file.c_str());
    return 0;
}
