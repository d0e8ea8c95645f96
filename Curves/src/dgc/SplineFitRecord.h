// What the last natural spline fit of a curve made at each stage, kept by the thread, so that a
// refit after a change at a few points makes anew only what the change reaches. Every stage is
// a function of the points' inputs and outputs alone: the forward elimination of a row of the
// points around it and of the row before, the back-substitution of a point of its row and the
// point after, a slope and the second derivatives of the points around them. A change at some
// points dies out within a few dozen rows either way (the elimination damps it), and from the
// row where a refit's value equals the recorded one to the bit, every value beyond it does.
#pragma once

#include <Sarnith/Sarnith_export.h>

#include <vector>

namespace Sarnith {

struct SARNITH_EXPORT SplineFitRecord {
    // The curve fitted last; the record is read for it only (by the owner and the point count
    // alone it might be another curve made in its place: every reading compares the values
    // it stands on to the bit, so a record of the same points serves any curve).
    const void* owner = nullptr;
    int mode = -1;
    int n = 0;
    std::vector<double> X, Y;         // the points' inputs and outputs
    std::vector<double> x, y;         // the same in the frame of the fit
    std::vector<double> secant;       // of interval k, in the frame of the fit
    std::vector<double> factor, rhs;  // the forward elimination of row k
    std::vector<double> curvature;    // the second derivative at point k, in the frame of the fit
    std::vector<double> y1, y2l, y2r; // the slope and second derivatives the fit left at point k
    // The last point whose slope or second derivatives the last fit changed (-1: none).
    int lastChanged = -1;
    // The slope repair walk that followed the fit: true when it ended by itself, having changed
    // no point above walkTouched.
    bool walked = false;
    int walkTouched = -1;

    // The thread's record.
    static SplineFitRecord& OfThread();
    void Resize(int count)
    {
        for (std::vector<double>* v : {&X, &Y, &x, &y, &secant, &factor, &rhs, &curvature, &y1, &y2l, &y2r})
            v->resize(static_cast<std::size_t>(count));
    }
};

} // namespace Sarnith
