// The FOGRA39 characterisation data of Debian's icc-profiles-free, read here for tests that
// check the library against the measured patches.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace BrimtalTest {

extern const char* const kFogra39;

struct Fogra39Patch {
    std::array<double, 4> cmyk; // percent
    std::array<double, 3> xyz;
    std::array<double, 3> lab;
};

// The data rows of the file: SAMPLE_ID, C, M, Y, K, X, Y, Z, L, a, b.
std::vector<Fogra39Patch> readFogra39Patches(const std::string& path);
// The first patch of each tint (fraction) of one channel with all other channels at 0.
std::map<double, Fogra39Patch> fogra39Ramp(const std::vector<Fogra39Patch>& patches, int channel);
// Murray-Davies tone value of a patch between paper and solid: on Y for magenta and black, on Z
// for yellow, on X - 0.55 Z for cyan (channels 0 to 3).
double fogra39ToneValue(int channel, const Fogra39Patch& paper, const Fogra39Patch& tint,
                        const Fogra39Patch& solid);

} // namespace BrimtalTest
