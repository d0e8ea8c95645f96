// Original screens built from a dynamic cell definition into a caller's tile, for the
// single-screen loader. Each reports through handler under the manager's operation names and
// returns 0 or the error number.
#pragma once

#include <Kovaterm/Morvilex.h>
#include <Kovaterm/ScrResMgr.h>

class Vindral;

namespace Kovaterm {

// From the cell's CSB tile file; nothing (0) without a valid cell or a CSB file name longer than
// one character. The entry's nominal angle is the tile's after the cell's flags.
int MorvilexStaticScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell);
// From the cell's A, B, M, N, or from a search for its angle and ruling; nothing (0) without a
// valid cell. Dot shape 200 takes the Velkor fill.
int MorvilexDynamicScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell);
// The Velkor fill by the cell's parameters (A/B/M/N cells) or by its screen geometry.
int MorvilexVelkorScreen(CQN_ErrorHandler& handler, screntry* entry, Vindral* tile, const CMorvilex* cell,
                         int maxLevel);

} // namespace Kovaterm
