// Links planted at the names a writer's temporary creator takes next, as anyone who may write
// into a shared folder can plant them: for the tests that every temporary is made exclusively.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace TestSupport {

// How many names after the last one seen get a link: far more than a writer takes in a run.
constexpr int kPlantedNames = 64;

// The rule of temporaries for a writer of target: in a forked child whose random source is fixed
// (FixRandomSource), so that its names are known ahead, the temporary creator makes
// and removes one temporary for target (or for temporariesOf, the entry a writer's temporaries are
// named for where that is another, such as a staging folder); the child is then held while
// the parent plants, at each of the next kPlantedNames names of that creator for target (the same
// pid, random number, start and host, the serials after it), links out of the folder, in turn to a file
// outside holding "outside\n" and dangling ones to files outside that do not exist; the child
// then runs save. The save must succeed (save gives true), the file outside must be unchanged,
// nothing may be created outside, whole must accept target's bytes, and the folder must hold
// nothing new but target and the planted links. An empty text when all of this holds, else what
// did not. The links and the outside files are removed again.
std::string PlantedNamesLeaveTheSaveWhole(const std::filesystem::path& target, const std::function<bool()>& save,
                                          const std::function<bool(const std::string& bytes)>& whole,
                                          const std::filesystem::path& temporariesOf = {});

// The path name would have with its temporary suffix's serial (the number after the pid)
// raised by step: "" when name has no such suffix.
std::string TemporaryNameAfter(const std::string& name, int step);

} // namespace TestSupport
