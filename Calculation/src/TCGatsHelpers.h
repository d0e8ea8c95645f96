// Helpers shared by the source files of the CGATS file object.
#pragma once

#include <vector>

#include <Colvarin/Types.h>

#include <Brimtal/CVCALC_CInk.h>

namespace CorvaneCalculator {

class CVCALC_TCGats;

// The leading decimal integer of a text (white space and a sign first, digits up to the first
// other character; 0 when no digit comes first), held within the int range.
long long brimtalLeadingInteger(const char* text);

// Candidates assigned to recognised database inks by the smallest colour distance (ties: the
// lowest recognised index, then the lowest candidate), each candidate at most once. mapped gets
// one entry per recognised ink, OtherInks where none was assigned; returns the number assigned.
int brimtalMapByColour(const std::vector<TInkPtr>& recognised, const std::vector<CVCALC_CInk>& candidates,
                       std::vector<CVCALC_CInk>& mapped);

// The database inks of the channels' first solid patches in channel order.
std::vector<TInkPtr> brimtalInksFromSolids(const CVCALC_TCGats& chart);

} // namespace CorvaneCalculator
