// Neutral print density (NPD) of the G7 gray-balance method and the Lab of a neutral gray
// between paper and solid. Pure functions: no state, no events.
#pragma once

#include <Brimtal/Brimtal_export.h>
#include <Brimtal/CVCALC_CLab.h>

namespace CorvaneCalculator {

// NPD modes: 1 is the black curve, every other value the CMY gray curve.
enum { CVCALC_NPD_GRAY = 0, CVCALC_NPD_BLACK = 1, CVCALC_NPD_CMY = 2 };

// Neutral print density above paper at tone t (0 paper, 1 solid) for a solid density above paper
// ds (not above 0: the mode's default). The result lies in 0..ds; 0 at t = 0; NaN for NaN input.
BRIMTAL_EXPORT double cvcalc_calcNPD(int mode, double t, double ds);
// The tone whose NPD is density (clamped to 0..ds) within 0.001. It may lie slightly outside 0..1
// where the curve is flat. NaN for NaN input; the search ends after a bounded number of steps.
BRIMTAL_EXPORT double cvcalc_calcNPDInverse(int mode, double density, double ds);
// Density of lightness L: log10(100 / (100 ((L + 16) / 116)^3)).
BRIMTAL_EXPORT double cvcalc_labLToDensity(double L);
// CMY NPD tone (0..1) of lightness L between paper density dp and solid density dSolid.
BRIMTAL_EXPORT double cvcalc_labLToNPDTone(double dp, double dSolid, double L);
// Neutral gray at lightness L between paper and solid; w is the tone below which the paper tint
// fades towards neutral (1: the whole range, neutral solid).
BRIMTAL_EXPORT CVCALC_CLab cvcalc_calcNeutralGrayLabAtLightness(double w, const CVCALC_CLab& paper,
                                                                const CVCALC_CLab& solid, double L);
// Neutral gray at tone t (0 paper, 1 solid) along the NPD curve.
BRIMTAL_EXPORT CVCALC_CLab cvcalc_calcNeutralGrayLab(double w, const CVCALC_CLab& paper,
                                                     const CVCALC_CLab& solid, double t);

} // namespace CorvaneCalculator
