// Ways into the temporary creator for the tests that must act at its next names or between its
// steps, where no library offers one: the test program itself stands in for two system calls the
// creator makes, getrandom and flock, so that no build of any library carries a seam. Unless a
// test arms them, the stand-ins pass every call to the system unchanged.
#pragma once

#include <functional>
#include <string>

namespace TestSupport {

// From now on in this process (and in children it forks), every random number the system's random
// source gives is value, so that a writer's temporary names differ only in their serial, as names
// of writers that drew one number per process did: for the tests that plant at a writer's next
// names (TemporaryNameAfter). Call it in the writer's process only.
void FixRandomSource(unsigned long long value);

// The random part of a temporary name (the number after the serial), "" when name has none.
std::string RandomPartOf(const std::string& name);

// Runs step once, given the descriptor, just before the next flock(2) of this process is made:
// for the tests of what the creator does when something changes between its steps.
void BeforeNextLock(std::function<void(int fd)> step);

} // namespace TestSupport
