// The random generator behind every stochastic fill and noise: a shuffled linear congruential
// generator (modulus 714025, multiplier 1366, increment 150889, 97-entry shuffle table).
//
// The shuffle table is shared by all seeds and kept per thread: one thread sees one sequence;
// threads drawing at the same time do not disturb each other. A negative seed re-initialises the
// table from it.
#pragma once

#include <Dottavel/Dottavel_export.h>

// Clears the "initialised" flag so that the next draw re-initialises the table; returns 0.0.
DOTTAVEL_EXPORT double rnd_init();
// The next value in [0, 1); advances *seed.
DOTTAVEL_EXPORT double rnd(int* seed);
