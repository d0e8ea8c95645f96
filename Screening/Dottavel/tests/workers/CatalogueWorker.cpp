// A process that changes one screen catalogue round after round, for the tests of several
// processes writing one catalogue. Arguments: the catalogue folder, "write" (load the catalogue,
// add a key, write it) or "update" (add a key through a list file), the first key number, the
// number of rounds and a start file. It reports "ready", waits until it can take a shared lock of
// the start file (the test holds it exclusively until every worker is ready), then prints per
// round "landed <key>" or "told <key> <first error line>".
#include <Dottavel/ScreenGenDB_Priv.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

screengendatakey makeKey(int64_t ident)
{
    screengendatakey key{};
    key.keyIdent = ident;
    const std::string application = "App" + std::to_string(ident);
    std::strncpy(key.application, application.c_str(), sizeof key.application - 1);
    std::strncpy(key.plate, "P", sizeof key.plate - 1);
    return key;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6)
        return 2;
    const std::string folder = argv[1];
    const std::string mode = argv[2];
    const int64_t first = std::atoll(argv[3]);
    const int rounds = std::atoi(argv[4]);
    const int start = ::open(argv[5], O_RDONLY | O_CLOEXEC);
    if (start < 0)
        return 3;
    std::printf("ready\n");
    std::fflush(stdout);
    if (::flock(start, LOCK_SH) != 0)
        return 4;
    for (int i = 0; i < rounds; ++i) {
        const int64_t ident = first + i;
        CScreenGenDB db(folder.c_str());
        db.SetHistoryFile(nullptr, false);
        int rc = 0;
        if (mode == "write") {
            db.LoadScreenGenDB(); // none yet is fine: the first write creates it
            db.ClearErrors();
            db.Priv().version = 5012;
            db.Priv().keys[ident] = makeKey(ident);
            rc = db.WriteScreenGenDBFile();
        } else {
            const std::string list = folder + "/list" + std::to_string(ident) + ".sdb";
            std::ofstream(list) << "SCREENGENDBLIST VERSION=5012\nupdatemode;2;5012\nkey;" << ident << ";r;App"
                                << ident << ";P;T;I;L\n";
            int required = 0;
            rc = db.UpdateScreenDBFromSDBFile(1, true, required, list.c_str(), nullptr, nullptr);
        }
        if (rc == 0)
            std::printf("landed %lld\n", static_cast<long long>(ident));
        else
            std::printf("told %lld %s\n", static_cast<long long>(ident), firstLine(db.GetErrorBuffer()).c_str());
        std::fflush(stdout);
    }
    return 0;
}
