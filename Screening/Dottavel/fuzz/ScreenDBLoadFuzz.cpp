// Fuzz entry point of the screen catalogue loader: the input is the catalogue file. A load either
// succeeds or is refused with one of the loader's codes; a loaded catalogue is written and loads
// back to the same data.
#include <Dottavel/ScreenGenDB_Priv.h>

#include <TestSupport/FuzzInputFile.h>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const TestSupport::FuzzInputFile input(kScreenGenDBFile);
    input.write(data, size);
    const std::string folder = input.folder().string();
    CScreenGenDB db(folder.c_str());
    db.SetHistoryFile(nullptr, false);
    const int rc = db.LoadScreenGenDB();
    check(rc == 0 || rc == -102 || rc == -103 || rc == -104 || rc == -105 || rc == 1000);
    if (rc != 0) {
        check(!db.IsLoaded());
        return 0;
    }
    const std::vector<unsigned char> plain = db.Priv().PlainData();
    check(db.WriteScreenGenDBFile() == 0);
    CScreenGenDB again(folder.c_str());
    again.SetHistoryFile(nullptr, false);
    check(again.LoadScreenGenDB() == 0 || plain.empty());
    check(again.Priv().PlainData() == plain);
    return 0;
}
