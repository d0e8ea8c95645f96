// rnd: the shuffled linear congruential generator with a 97-entry table shared by all seeds of a
// thread.
#include <Dottavel/Random.h>

namespace {

constexpr long long kModulus = 714025;
constexpr long long kMultiplier = 1366;
constexpr long long kIncrement = 150889;
constexpr int kTableSize = 97;

struct Shuffle {
    bool initialised = false;
    long long last = 0;
    long long table[kTableSize] = {};
};

// Per thread: a fill on one thread does not disturb the sequence another thread draws.
thread_local Shuffle shuffle;

long long step(long long seed)
{
    return (kMultiplier * seed + kIncrement) % kModulus;
}

} // namespace

double rnd_init()
{
    shuffle.initialised = false;
    return 0.0;
}

double rnd(int* seed)
{
    int local = -1;
    if (seed == nullptr)
        seed = &local;
    long long s = *seed;
    if (s < 0 || !shuffle.initialised) {
        shuffle.initialised = true;
        s = (kIncrement - s) % kModulus;
        if (s < 0)
            s = -s;
        for (long long& entry : shuffle.table) {
            s = step(s);
            entry = s;
        }
        s = step(s);
        shuffle.last = s;
    } else if (s >= kModulus) {
        s %= kModulus; // a caller's seed outside the generator's range keeps the products in range
    }
    const long long j = (kTableSize * shuffle.last) / kModulus;
    shuffle.last = shuffle.table[j];
    s = step(s);
    shuffle.table[j] = s;
    *seed = static_cast<int>(s);
    return static_cast<double>(shuffle.last) / static_cast<double>(kModulus);
}
