// Parts of writers' temporary names that tests build by hand.
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

// This machine's name as temporary names carry it: characters other than letters, digits, '.',
// '-' and '_' written as '_', and the last '.' as '_' where the name would end in a store's
// extension.
std::string HostInTemporaryNames();

// The start time of a running process as temporary names carry it (clock ticks after the
// machine's start, the 22nd field of /proc/<pid>/stat, read by cut(1)); "" when unknown.
std::string StartInTemporaryNames(pid_t pid);

// The id of a process that has ended and been reaped.
pid_t EndedProcessId();

} // namespace TestSupport
