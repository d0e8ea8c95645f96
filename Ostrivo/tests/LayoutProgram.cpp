// A program on an installation beside the tests' own process, as a user's next start or another
// program sharing the data folder is: it starts the measuring library on a data root and a
// writable root and then
//   walk <layout>       prints the layout's flags and the walk of its chart tables: for each
//                       sample its table, page, place, column and row and the device values of
//                       the layout's sample of that number;
//   add <layout> <C %>  saves a new four-sample layout of that cyan value and prints the answer.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <Colvarin/Library.h>
#include <Nucleorin/TCgats.h>
#include <NumberText/NumberText.h>
#include <Ostrivo/LayoutFunctions.h>
#include <Ostrivo/MeasureInterfaceFunctions.h>
#include <Ostrivo/TMTDb.h>

namespace {

int walk(const char* name)
{
    if (TCMS_LayoutExists(name) != 1) {
        std::printf("no layout %s\n", name);
        return 0;
    }
    std::printf("layout %s: external %d, read-only %d\n", name, TCMS_LayoutGetIsExternal(name),
                TCMS_LayoutGetIsReadOnly(name) ? 1 : 0);
    const std::unique_ptr<TMTDb> tables = Ostrivo::OpenChartTables(name);
    if (!tables || tables->GetError() != 0) {
        std::printf("no chart tables\n");
        return 0;
    }
    // The device values of the layout's samples, in the layout's order (percent).
    int samples = 0, inks = 0;
    double* list = nullptr;
    if (TCMS_LayoutGetCoordinateList(name, &samples, &inks, &list) != 0) {
        std::printf("no device values\n");
        return 0;
    }
    const std::unique_ptr<double, decltype(&std::free)> owned(list, &std::free);
    std::printf("%d samples of %d inks, walked in %d samples over %d tables\n", samples, inks,
                tables->GetNrSamples(), tables->GetNrTables());
    for (int n = 1; n <= tables->GetNrSamples(); ++n) {
        TMTDb::Indices at;
        if (tables->GetSampleIndices(n, &at) != 0 || n > samples) {
            std::printf("sample %d unreadable\n", n);
            continue;
        }
        std::string line = NumberText::format("%d: table %d page %d place %d column %d row %d:", n, at.table,
                                              at.page, at.place, at.column, at.row);
        for (int k = 0; k < inks; ++k)
            line += " " + NumberText::toString(list[(n - 1) * inks + k]);
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int add(const char* name, const char* cyan)
{
    const double c = NumberText::atof(cyan);
    const TCgats chart(100.0, 0.0, {{c, 0, 0, 0}, {c, 10, 0, 0}, {c, 20, 0, 0}, {c, 30, 0, 0}}, {}, {}, {}, {}, {},
                       {}, 0, 0, 0, false);
    std::printf("%d\n", TCMS_LayoutAddFromCgats(name, &chart, "Gretag EyeOne", {}, true));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    // The locale from the environment, as the program has it.
    std::setlocale(LC_ALL, "");
    const TCMSLibraryPtr library = TCMS_Init(argv[1], argv[2], nullptr, false, false);
    if (!library || TCMS_MeasureInit(library) != 0)
        return 3;
    const std::string command = argv[3];
    const int result = command == "walk" ? walk(argv[4]) : command == "add" && argc == 6 ? add(argv[4], argv[5]) : 2;
    TCMS_MeasureEnd();
    std::fflush(stdout);
    return result;
}
