// Override readers of the screen parameter searches.
#include "SearchNumerics.h"

#include <Cadrillo/Cadrillo.h>
#include <NumberText/NumberText.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace SearchNumerics {

SeamlessMiss seamlessMiss(int A, int B, int M, int N, double reducedAngle, double length)
{
    const double dots = double(M) * M + double(N) * N;
    const double cell = std::sqrt((double(A) * A + double(B) * B) / dots);
    double u = (double(M) * B + double(A) * N) / dots;
    double v = (double(B) * N - double(M) * A) / dots;
    // Into [0, 90): a quarter turn (u, v) -> (-v, u) at a time, at most three.
    for (int turn = 0; turn < 3 && !(u > 0 && v >= 0); ++turn) {
        const double w = u;
        u = -v;
        v = w;
    }
    const double p = roundAwayToDouble(std::sin(radians(reducedAngle)) * length / cell);
    const double q = roundAwayToDouble(std::cos(radians(reducedAngle)) * length / cell);
    const double X = q * u + p * v;
    const double Y = p * u - q * v;
    return SeamlessMiss{Y, X - length};
}

bool sizeOverride(const char* text, const char* lowText, const char* highText, int& size)
{
    if (text == nullptr)
        return false;
    const long value = std::strtol(text, nullptr, 10);
    size = static_cast<int>(value);
    if (value < 30) {
        std::fputs(lowText, stdout);
        size = 512;
    } else if (value > 20000) {
        std::fputs(highText, stdout);
        size = 512;
    }
    return true;
}

bool realOverride(const char* text, double& value)
{
    if (text == nullptr)
        return false;
    value = NumberText::strtod(text, nullptr);
    return true;
}

void printC(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = NumberText::vformat(format, args);
    va_end(args);
    std::fputs(text.c_str(), stdout);
}

const char* logicalName(const char* name, char* buffer)
{
    return lognam(name, buffer) != 0 ? buffer : nullptr;
}

} // namespace SearchNumerics
