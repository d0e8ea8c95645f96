// Parts of writers' temporary names that tests build by hand.
#pragma once

#include <sys/types.h>

#include <string>

namespace TestSupport {

// This machine's name as temporary names carry it: characters other than letters, digits, '.',
// '-' and '_' written as '_'.
std::string HostInTemporaryNames();

// The id of a process that has ended and been reaped.
pid_t EndedProcessId();

} // namespace TestSupport
