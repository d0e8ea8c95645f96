// The one-line diagnostics that some checks of the calculation library print to standard
// output instead of recording an event, formatted in the "C" locale.
#pragma once

namespace CorvaneCalculator {

void brimtalDiagnostic(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace CorvaneCalculator
