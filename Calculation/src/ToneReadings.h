// The rules that decide which measured readings a tone value is made of: the kind of a
// reading's densities, how readings of one patch are averaged, the tints lighter than their
// paper, and the readings the import refuses by their row. Stated once here for the loader, the
// samples, the tone curve and the import.
//
// Density kinds. A reading's densities are of one of two kinds, which are different quantities
// and never mix (a cyan solid's ISO Status T red density of 1.61 is an X density of 0.91):
// - spectral densities: the density standard's filters (ISO Status T unless set otherwise)
//   over the reading's spectrum;
// - tristimulus densities: log10 of the white over X, Y and Z, for a reading of a colour alone,
//   and for a spectrum whose filter sums are not above 0 (it gives no spectral density).
// A reading without a density channel has no densities at all, and a density that could not be
// computed (a component without light) is marked -1. Hence:
// - One kind per measurement: spectral where every file it loads gives spectra; as soon as one
//   file gives colours alone, or a profile joins, every reading of the measurement takes the
//   tristimulus kind (its spectra read as their colours), as it does where the target knows
//   colours alone. The loader reads the files again as colours when a file without spectra or
//   a profile joins files with spectra (loadMeasurementFiles).
// - A sample averages densities only over readings of one kind (addSample): the spectral ones
//   where any of its readings gives them, else the tristimulus ones; a reading of the other
//   kind, or without densities, adds its colour but no density. The result does not depend on
//   the order of the readings. A density marked -1 on either side stays -1, as an unknown
//   relative value does: a mark is no number to average.
// - A density is compared only with densities of its kind: a tint whose kind differs from its
//   solid's has no density value (CreateDotGainCurve) and no dot area
//   (calculateRelativeToPaperAndSolid).
// - Under the density and dot-area formulas, each reading of the paper, of a solid and of a
//   tint of a channel gives a density of its measurement's kind in the solid's channel
//   (givesDensity), or the import is refused naming that reading's own row, SAMPLE_ID and
//   file (not another reading of the same patch) before the measurement changes. A reading is
//   never averaged away and never empties its channel in silence: a solid with such a reading
//   is refused, not taken for a varnish. Under Delta E and SCTV the colour alone counts and such
//   a reading is taken.
//
// Lighter than paper. A tint lighter than its paper has a Y above the measured paper's. No ink
// printed on a paper reflects more than the paper itself; such a patch comes from noise near
// paper, a brightened area, a wrong paper or a wrong row. One rule, judged from the colour
// alone, holds for all six tone formulas:
// - it never becomes the channel's maximum: under Delta E and SCTV its value is an unsigned
//   distance that does not tell lighter from darker, so one such patch would otherwise rescale
//   every other tint of the channel;
// - under density and dot area it keeps its value, below 0, while that value is known (above
//   -1); where the value is unknown the import is refused naming the readings of the tint that
//   are lighter than the paper by row, SAMPLE_ID and file;
// - under Delta E and SCTV, absolute and relative, it keeps the value its formula gives (its
//   distance to the paper, relative to the solid's): a highlight measured a little lighter than
//   its paper by an instrument's noise is ordinary and its small distance belongs to the start
//   of the curve; refusing it would refuse ordinary files. A value above the metric's range
//   (under the relative formulas: farther from the paper than the solid) is left out, as
//   every value above the range is.
// Any other tint whose value is unknown while a tint of its channel has one is refused naming
// its readings; a channel none of whose tints has a value (a solid at its paper's colour: a
// white ink, a varnish whose readings agree in kind) stays without records.
#pragma once

#include <cmath>

#include <Brimtal/CVCALC_CColorSample.h>

namespace CorvaneCalculator {

enum class DensityKind { None = 0, Tristimulus = 1, Spectral = 2 };

// The kind of the densities of a sample with density channel index and spectral flag.
inline DensityKind densityKind(int densityIndex, bool spectral)
{
    if (densityIndex < 0 || densityIndex > 3)
        return DensityKind::None;
    return spectral ? DensityKind::Spectral : DensityKind::Tristimulus;
}

inline DensityKind densityKind(const CVCALC_CColorSample& sample)
{
    return densityKind(sample.getDensityFilterIndex(), sample.hasSpectralData());
}

// The sample gives a density in channel (its own for a negative channel): a finite number other
// than the mark -1. A computed density may lie below -1 (a patch more than ten times as light as
// the white).
inline bool givesDensity(const CVCALC_CColorSample& sample, int channel)
{
    const double density = sample.getDensity(channel);
    return std::isfinite(density) && density != -1.0;
}

// A tint lighter than its paper: its Y lies above the measured paper's. Without a measured
// paper nothing is lighter than it.
inline bool isLighterThanPaper(const CVCALC_CColorSample& tint, const CVCALC_CColorSample& paper)
{
    return paper.getNumMeasurements() > 0 && tint.getXYZ()[1] > paper.getXYZ()[1];
}

} // namespace CorvaneCalculator
