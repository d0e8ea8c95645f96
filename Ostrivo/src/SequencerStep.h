// Steps shared by the sequencer variants.
#pragma once

class TMTDb;

namespace Ostrivo {

// A place as the chart tables describe it: columns, rows, pattern and gap sizes.
struct PlaceGeometry {
    int nx = 0, ny = 0;
    double w = 0, h = 0, gx = 0, gy = 0;
};

// Makes the next sample current: the 0-based number of the new sample, kMoveEnd after the
// last one, kMoveFailed when the chart tables fail.
int StepToNextSample(TMTDb* tables);
// A 0-based sample of the walk.
bool IsKnownSample(TMTDb* tables, int sample);
// The geometry of the place of the 0-based sample first (which becomes current). 0, or -1.
int ReadPlaceGeometryOf(TMTDb& tables, int first, PlaceGeometry& geometry);

} // namespace Ostrivo
