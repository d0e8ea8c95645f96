// Fuzz entry point of the list-file reader of the screen catalogue: the input is a list file,
// merged into an empty catalogue in complete and in partial mode. An update either lands and the
// written file loads back to the same data, or it is refused with the update's error code.
#include <Dottavel/ScreenGenDB_Priv.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input("list.sdb");
    input.write(data, size);
    const std::string folder = input.folder().string();
    const std::string list = input.path().string();
    const std::string catalogue = folder + "/" + kScreenGenDBFile;
    for (int flags : {0, static_cast<int>(kDBUpdateMode_AllowChange)}) {
        std::remove(catalogue.c_str());
        CScreenGenDB db(folder.c_str());
        db.SetHistoryFile(nullptr, false);
        int required = 0;
        const int rc =
            db.UpdateScreenDBFromSDBFile(flags, flags == 0, required, list.c_str(), nullptr, nullptr);
        check(rc == 0 || rc == -1 || rc == -2);
        if (rc != 0)
            continue;
        check(db.IsLoaded());
        CScreenGenDB again(folder.c_str());
        again.SetHistoryFile(nullptr, false);
        const bool empty = db.Priv().keys.empty() && db.Priv().records.empty();
        check(again.LoadScreenGenDB() == (empty ? -102 : 0));
        check(again.Priv().PlainData() == db.Priv().PlainData());
    }
    return 0;
}
