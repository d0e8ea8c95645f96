// Reading numbers from the environment the way the calculation has always read them: atoi and
// atof, so a set but non-numeric value gives 0.
#pragma once

namespace CorvaneCalculator {

int readEnvironmentInt(const char* name, int fallback);
double readEnvironmentDouble(const char* name, double fallback);

} // namespace CorvaneCalculator
