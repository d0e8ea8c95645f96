// halvic-store: import, export and check the records of the embedded printing-condition server
// (the store under <xj_data_mondavel>/halvic).
#include <Bellimont/ServerProxy.h>
#include <Fylgrin/Fylgrin.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const kUsage =
    "usage: halvic-store [--mondavel FOLDER] COMMAND\n"
    "  import FILE     add the records of a record document, all or none\n"
    "  export [FILE]   write every record as a record document (to FILE or standard output)\n"
    "  check           check the field catalogue and the store; exit status 1 on a fault\n"
    "FOLDER (default: $xj_data_mondavel) holds halvic/fields.json and halvic/printingconditions.sqlite.\n";

bool readText(const std::string& path, std::string& text)
{
    return Fylgrin::readRegularFile(path, text);
}

int importFile(const std::string& path)
{
    std::string text;
    if (!readText(path, text)) {
        std::cerr << "halvic-store: cannot read " << path << "\n";
        return 1;
    }
    Halvic::HVN_ServerProxy proxy("localhost");
    const int added = proxy.importPrintingConditions(text);
    std::cout << "imported " << added << " record" << (added == 1 ? "" : "s") << "\n";
    return 0;
}

int exportTo(const std::string& path)
{
    Halvic::HVN_ServerProxy proxy("localhost");
    const std::string text = proxy.exportPrintingConditions();
    if (path.empty()) {
        std::cout << text;
        return std::cout.flush() ? 0 : 1;
    }
    if (write_file_atomic_utf8(path.c_str(), text.data(), text.size()) != 0) {
        std::cerr << "halvic-store: cannot write " << path << "\n";
        return 1;
    }
    return 0;
}

// The proxy refuses a catalogue that does not read; the store's faults are listed.
int check()
{
    Halvic::HVN_ServerProxy proxy("localhost");
    const std::vector<std::string> faults = proxy.checkPrintingConditions();
    for (const std::string& fault : faults)
        std::cout << fault << "\n";
    if (faults.empty())
        std::cout << "ok: " << proxy.getRecordCount() << " records\n";
    return faults.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 2 && args[0] == "--mondavel") {
        setenv("xj_data_mondavel", args[1].c_str(), 1);
        args.erase(args.begin(), args.begin() + 2);
    }
    try {
        if (args.size() == 2 && args[0] == "import")
            return importFile(args[1]);
        if ((args.size() == 1 || args.size() == 2) && args[0] == "export")
            return exportTo(args.size() == 2 ? args[1] : std::string());
        if (args.size() == 1 && args[0] == "check")
            return check();
    } catch (const std::exception& error) {
        std::cerr << "halvic-store: " << error.what() << "\n";
        return 1;
    }
    std::cerr << kUsage;
    return 2;
}
