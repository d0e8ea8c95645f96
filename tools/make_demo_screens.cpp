// Writes the classic round dot "C" of the demo screen folder through the screening library, and
// the screen sets derived from it:
//     halvorn-make-demo-screens <screens folder> [<screen set table>]
// For 2400, 2540 and 4000 ppi one screen resource file "scr<res>C.re2" with angles 0, 15, 45
// and 75 (75 takes the rows of 15 through "idem"), each angle with a static row whose CSB tile
// is written here (one round dot of about 150 lpi) and dynamic "1702" (K, L, M) or "1701"
// (A, B, M, N) rows built on demand, in ascending ruling. The tiles are small: one dot each,
// 255 levels. The screen set table ("ScreenSetTable.tsv" of the resources) lists per set the
// screens of each technology and minimum dot.
#include <Dottavel/Lattice.h>
#include <Dottavel/ScrGen.h>
#include <Dottavel/Ssb.h>
#include <NumberText/NumberText.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Tile {
    int A, B; // one dot: M 0, N 1
};

// Static tiles of about 150 lpi per resolution at 0, 15 and 45 degrees.
struct Resolution {
    int ppi;
    Tile at0, at15, at45;
};

const Resolution kResolutions[] = {
    {2400, {0, 16}, {15, 4}, {11, 11}},
    {2540, {0, 17}, {16, 4}, {12, 12}},
    {4000, {0, 27}, {26, 7}, {19, 19}},
};

std::string rulingText(double ruling)
{
    return NumberText::format("%.0f", ruling);
}

// Writes the tile; its row (ruling at the file's resolution, name, flags 0).
bool staticRow(const std::filesystem::path& folder, int ppi, int angle, const Tile& t, int shape,
               std::string& row)
{
    const double ruling = Ssb::Calculate_Ruling(t.A, t.B, 0, 1, ppi);
    const std::string name = NumberText::format("C%d_%d_%s.csb", ppi, angle, rulingText(ruling).c_str());
    Ssb tile;
    if (tile.Init(t.A, t.B, 0, 1, 0, 1) != 0 ||
        tile.FillWithStandardHeight(shape, nullptr, nullptr, 0, 0, 255) != 0 ||
        tile.OutCsb((folder / name).string().c_str(), "C", -1, 0) != 0) {
        std::fprintf(stderr, "%s: %s", name.c_str(), tile.GetErrorBuffer().c_str());
        return false;
    }
    std::printf("%s: A=%d B=%d angle %.2f ruling %.2f\n", name.c_str(), t.A, t.B,
                Ssb::Calculate_ScreenAngle(t.A, t.B, 0, 1, 90), ruling);
    row = rulingText(ruling) + "," + name + ",0,0,0";
    return true;
}

std::string klmRow(int ppi, int angle, int K, int L, int M)
{
    int A = 0, B = 0, m = 0, n = 0;
    KLM_to_ABMN(K, L, M, &A, &B, &m, &n);
    const std::string ruling = rulingText(Ssb::Calculate_Ruling(A, B, m, n, ppi));
    return NumberText::format("%s,C%d_%d_%s,0,0,0,1702,%d,%d,%d", ruling.c_str(), ppi, angle, ruling.c_str(),
                              K, L, M);
}

std::string abmnRow(int ppi, int angle, int A, int B, int M, int N, const char* extra)
{
    const std::string ruling = rulingText(Ssb::Calculate_Ruling(A, B, M, N, ppi));
    return NumberText::format("%s,C%d_%d_%s,0,0,0,1701,%d,%d,%d,%d,0,0,0%s", ruling.c_str(), ppi, angle,
                              ruling.c_str(), A, B, M, N, extra);
}

// Rows ascending by ruling, as readers of the first and last ruling expect.
std::string topic(int angle, std::vector<std::string> rows)
{
    std::sort(rows.begin(), rows.end(), [](const std::string& a, const std::string& b) {
        return NumberText::atof(a.c_str()) < NumberText::atof(b.c_str());
    });
    std::string out = NumberText::format("\n[lin_%d]\nnum = %d\n", angle, static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        out += NumberText::format("%d = %s\n", static_cast<int>(i + 1), rows[i].c_str());
    return out;
}

// The minimum dots first, first + step, ..., last of a technology in a screen set.
struct SetScreens {
    const char* set;
    const char* technology;
    unsigned first, last, step;
};

// Every set holds, from the dots that the demo's simulated press proposes on its min-dot chart
// at 4000 ppi (Prismel 3, Prismel C 16) or smaller, to the chart's largest. The coarse set holds
// the largest dots only, its Prismel C as the groove dot.
const SetScreens kScreenSets[] = {
    {"Optics25_Standard", "PRISMEL", 3, 10, 1},         {"Optics25_Standard", "PRISMEL C", 14, 20, 2},
    {"Optics40_Standard", "PRISMEL", 3, 10, 1},         {"Optics40_Standard", "PRISMEL C", 16, 20, 2},
    {"Optics40_Standard", "PRISMEL C S4R2", 16, 20, 2}, {"Optics80_Standard", "PRISMEL", 3, 10, 1},
    {"Optics80_Standard", "PRISMEL C", 16, 20, 2},      {"Optics80_Coarse", "PRISMEL", 10, 10, 1},
};
const char* const kGrooveRow =
    "Optics80_Coarse\tPRISMEL C\t20\t%u\tCircular Groove\tC\t100\t250\ttrue\ttrue\t"
    "DB:[14;  4;1;0;0.30000;0.90000;2.00000;0.00000;0.00000;1; 12;1;1;100.00000;250.00000;]\n";

// "PRISMEL C S4R2" as "Prismel C S4R2".
std::string longTechnologyName(const std::string& technology)
{
    std::string name = technology;
    for (std::size_t i = 1; i < name.size() && name[i] != ' '; ++i)
        name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

// One row per screen: numbered from 1 within its set, the round dot's minimum-dot effect (2) with
// the dot's pixels (8 per minimum dot for Prismel, 1 for Prismel C) and the ruling filter (12).
std::string screenSetTable()
{
    std::string text =
        "ScreenSet\tScreenTechnology\tMinDot\tScreenID\tLongName\tOriginalDot\tMinRuling\tMaxRuling\t"
        "FlexoAngles\tOffsetAngles\tParameters\n";
    std::string set;
    unsigned id = 0;
    for (const SetScreens& s : kScreenSets) {
        id = set == s.set ? id : 0;
        set = s.set;
        const unsigned factor = std::string(s.technology) == "PRISMEL" ? 8 : 1;
        for (unsigned minDot = s.first; minDot <= s.last; minDot += s.step)
            text += NumberText::format("%s\t%s\t%u\t%u\tCircular %s %u\tC\t100\t250\ttrue\ttrue\t"
                                       "DB:[10;  2;%u;0;0;0.00000; 12;1;1;100.00000;250.00000;]\n",
                                       s.set, s.technology, minDot, ++id,
                                       longTechnologyName(s.technology).c_str(), minDot, factor * minDot);
    }
    return text + NumberText::format(kGrooveRow, ++id);
}

bool writeFile(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file, std::ios::binary);
    out << text;
    out.close();
    if (!out) {
        std::fprintf(stderr, "%s: not written\n", file.string().c_str());
        return false;
    }
    std::printf("%s\n", file.string().c_str());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s <screens folder> [<screen set table>]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const int shape = ScrGenDot2Vorm("C");
    if (shape < 0) {
        std::fprintf(stderr, "the screening library has no dot shape C\n");
        return 1;
    }
    for (const Resolution& r : kResolutions) {
        std::string row0, row15, row45;
        if (!staticRow(folder, r.ppi, 0, r.at0, shape, row0) ||
            !staticRow(folder, r.ppi, 15, r.at15, shape, row15) ||
            !staticRow(folder, r.ppi, 45, r.at45, shape, row45))
            return 1;
        const int m = r.ppi / 10; // K, L, M cells of 13 and sqrt(130) dots across ppi / 10 pixels
        std::string text = "[angles]\nmodulo = 90\nang = 0,15,45,75\n";
        text += topic(0, {row0, klmRow(r.ppi, 0, 13, 0, m), abmnRow(r.ppi, 0, 0, m, 0, 12, "")});
        text += topic(15, {row15, klmRow(r.ppi, 15, 11, 3, m)});
        text += topic(45, {row45, abmnRow(r.ppi, 45, r.ppi / 20, r.ppi / 20, 0, 9, ",1")});
        text += "\n[lin_75]\nidem = 1\n";
        if (!writeFile(folder / NumberText::format("scr%dC.re2", r.ppi), text))
            return 1;
    }
    return argc == 3 && !writeFile(argv[2], screenSetTable()) ? 1 : 0;
}
