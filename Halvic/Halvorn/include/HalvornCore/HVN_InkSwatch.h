// The coloured label of the ink chosen for linearising, shown by several wizard pages.
#pragma once

class QHBoxLayout;

namespace Halvic {

class HVN_PrintingCondition;

// A new layout (the caller owns it) with a 16 x 16 square in the ink's display colour, the
// ink's name and a stretch. No ink chosen: a black square and no name. Without a curve set the
// colour is that of the cyan process ink.
QHBoxLayout* createInkSwatch(const HVN_PrintingCondition& printingCondition);

}  // namespace Halvic
