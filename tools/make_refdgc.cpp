// Writes a reference DGC curve through the curve library from points given in percent:
//     halvorn-make-refdgc <curve root> <name.dgc> <annotation> <x:y> ...
// The curve goes to the root's refdgc/ folder, optimised and without smoothing, so that it
// passes through the points. Used for the demo curves of data/dgc/refdgc/.
#include <cstdio>
#include <string>
#include <vector>

#include <NumberText/NumberText.h>
#include <Sarnith/Sarnith.h>
#include <Sarnith/SarnithDGC.h>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s <curve root> <name.dgc> <annotation> <x:y> <x:y> ...\n", argv[0]);
        return 2;
    }
    std::vector<double> x;
    std::vector<double> y;
    for (int i = 4; i < argc; ++i) {
        const std::string pair = argv[i];
        const std::size_t colon = pair.find(':');
        double a = 0.0;
        double b = 0.0;
        if (colon == std::string::npos || !NumberText::parseDouble(pair.substr(0, colon), a) ||
            !NumberText::parseDouble(pair.substr(colon + 1), b)) {
            std::fprintf(stderr, "%s: not a point x:y\n", argv[i]);
            return 2;
        }
        x.push_back(a);
        y.push_back(b);
    }
    SarnithLib* lib = SarnithInitByRootDir(argv[1], 0);
    if (!lib) {
        std::fprintf(stderr, "%s: no curve library on this root\n", argv[1]);
        return 1;
    }
    SarnithRes* curve = SarnithDGCNew(lib, argv[2]);
    int result = curve ? 0 : -1;
    if (result == 0)
        result = SarnithDGCSetOptimize(lib, curve, 1);
    if (result == 0)
        result = SarnithDGCSetSmoothingFactor(lib, curve, 0.0);
    if (result == 0)
        result = SarnithDGCAddMeasuredValues(lib, curve, static_cast<int>(x.size()), x.data(), y.data(), 0);
    if (result == 0)
        result = SarnithDGCSetAnnotation(lib, curve, argv[3]);
    if (result == 0)
        result = SarnithDGCSaveAsRef(lib, curve, argv[2]);
    if (result != 0)
        std::fprintf(stderr, "%s: the curve library failed (%d, last error %d)\n", argv[2], result,
                     SarnithGetLastError(lib));
    if (curve)
        SarnithResourceClose(lib, curve);
    SarnithExit(lib);
    return result == 0 ? 0 : 1;
}
