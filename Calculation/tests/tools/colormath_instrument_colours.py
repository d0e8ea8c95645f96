#!/usr/bin/env python3
"""Generated colours and whether an instrument can give them, for the CGATS row-check test.

Usage: colormath_instrument_colours.py OUTPUT

Writes one line per colour: its form ("xyz", "lab" or "spectrum"), the values as a file gives
them (X Y Z; L* a* b*; 36 reflectances at 380 to 730 nm) and 1 when the colour is refused, 0
when it is taken. The verdict follows the stated rule, computed here independently: XYZ under
D50 by python3-colormath (Lab through its CIE inverse, spectra through its D50 and 2 degree
tables, the end bands held outside 380 to 730 nm), the spectral locus from colormath's own 2
degree observer. A colour whose largest component is at least 1 is refused when a component is
below 0.1 % of the largest or its chromaticity lies more than 0.002 outside the locus; any
colour with a component below 0 or a Y of 0 is refused. Random colours near a limit of the
rule (within a factor 2 of the share, within 0.012 of the locus, largest between 0.8 and 1.25)
are left out, so that the verdict does not hang on the tables' steps. Beside them, colours
placed at the limits: a component near 0 beside a largest component of 0.8 to 3 (XYZ as
written, Lab and a spectrum), and chromaticities 0.003 inside to 0.011 outside the purple line, where
the locus is a straight line that 1 nm and 10 nm tables draw alike (within 0.0002); of these
only colours within 0.02 of the floor and within 0.0005 of the locus tolerance are left out.
"""
import math
import random
import sys

from colormath import spectral_constants as sc
from colormath.color_conversions import convert_color
from colormath.color_objects import LabColor, SpectralColor, XYZColor

WAVELENGTHS = list(range(380, 731, 10))


def hull(points):
    points = sorted(set(points))

    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])

    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


LOCUS = hull([(x / (x + y + z), y / (x + y + z))
              for x, y, z in zip(sc.STDOBSERV_X2, sc.STDOBSERV_Y2, sc.STDOBSERV_Z2) if x + y + z > 0])


def beyond_locus(c):
    worst = -1.0
    for i, a in enumerate(LOCUS):
        b = LOCUS[(i + 1) % len(LOCUS)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        worst = max(worst, ((c[0] - a[0]) * dy - (c[1] - a[1]) * dx) / math.hypot(dx, dy))
    return worst


def verdict(xyz, floor_margin=(0.8, 1.25), locus_margin=0.012):
    """1 refused, 0 taken, None near a limit."""
    if min(xyz) < 0 or xyz[1] == 0:
        return 1
    largest = max(xyz)
    if floor_margin[0] <= largest <= floor_margin[1]:
        return None
    if largest < 1:
        return 0
    share = min(xyz) / largest
    if 0.0005 <= share <= 0.002:
        return None
    if share < 0.001:
        return 1
    s = sum(xyz)
    b = beyond_locus((xyz[0] / s, xyz[1] / s))
    if abs(b - 0.002) <= locus_margin:
        return None
    return 1 if b > 0.002 else 0


def purple_line():
    """The longest side of the locus polygon (the purple line): its middle and outward normal."""
    sides = [(LOCUS[i], LOCUS[(i + 1) % len(LOCUS)]) for i in range(len(LOCUS))]
    a, b = max(sides, key=lambda s: math.hypot(s[1][0] - s[0][0], s[1][1] - s[0][1]))
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    return ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2), (dy / length, -dx / length)


def lab_xyz(lab):
    x = convert_color(LabColor(*lab, illuminant='d50'), XYZColor, target_illuminant='d50')
    return [100 * x.xyz_x, 100 * x.xyz_y, 100 * x.xyz_z]


def spectrum_xyz(bands):
    values = {'spec_%dnm' % w: v for w, v in zip(WAVELENGTHS, bands)}
    for w in range(340, 380, 10):
        values['spec_%dnm' % w] = bands[0]
    for w in range(740, 831, 10):
        values['spec_%dnm' % w] = bands[-1]
    x = convert_color(SpectralColor(illuminant='d50', **values), XYZColor, target_illuminant='d50')
    return [100 * x.xyz_x, 100 * x.xyz_y, 100 * x.xyz_z]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    rng = random.Random(131)
    lines = []

    def add(form, values, xyz, **margins):
        v = verdict(xyz, **margins)
        if v is not None:
            lines.append(' '.join([form] + [repr(float(t)) for t in values] + [str(v)]))

    def xyz_lab(xyz):
        lab = convert_color(XYZColor(*[t / 100 for t in xyz], illuminant='d50'), LabColor, target_illuminant='d50')
        return [lab.lab_l, lab.lab_a, lab.lab_b]

    at_limits = {'floor_margin': (0.98, 1.02), 'locus_margin': 0.0005}
    # The floor: X of 0 beside a largest component just below and above 1 (taken below it,
    # refused from it on).
    for largest in (0.8, 0.85, 0.95, 1.05, 1.2, 1.6, 2.2, 2.9):
        xyz = [0.0, largest, 0.8 * largest]
        add('xyz', xyz, xyz, **at_limits)
    # The same in Lab: a dark green-blue whose X is 0.01 % of its Y.
    for largest in (0.85, 1.2, 2.5):
        xyz = [0.0001 * largest, largest, 0.9 * largest]
        add('lab', xyz_lab(xyz), xyz, **at_limits)
    # A spectrum dark below 600 nm (its Z is below 0.01 % of its X) at levels that put its
    # largest component below and above 1.
    for level in (0.018, 0.03, 0.06):
        bands = [level if w >= 600 else 0.0 for w in WAVELENGTHS]
        add('spectrum', bands, spectrum_xyz(bands), **at_limits)
    # The locus: chromaticities across the purple line, 0.003 inside to 0.011 outside.
    (mx, my), (nx, ny) = purple_line()
    for beyond in (-0.003, 0.0, 0.001, 0.003, 0.004, 0.005, 0.008, 0.011):
        x, y = mx + beyond * nx, my + beyond * ny
        xyz = [x / y * 20.0, 20.0, (1 - x - y) / y * 20.0]
        add('xyz', xyz, xyz, **at_limits)
        add('lab', xyz_lab(xyz), xyz, **at_limits)

    for _ in range(60):  # any chromaticity, also outside the locus
        x, y, Y = rng.uniform(0.0, 0.75), rng.uniform(0.01, 0.85), rng.uniform(0.1, 90)
        if x + y <= 1:
            xyz = [x / y * Y, Y, (1 - x - y) / y * Y]
            add('xyz', xyz, xyz)
    for _ in range(30):  # a print colour with X or Z brought near 0
        L, a, b = rng.uniform(20, 95), rng.uniform(-60, 60), rng.uniform(-60, 90)
        xyz = lab_xyz((L, a, b))
        xyz[rng.choice((0, 2))] = xyz[1] * rng.choice((0.0, 1e-5, 2e-4, 0.004, 0.02))
        add('xyz', xyz, xyz)
    for _ in range(15):  # near black
        xyz = [rng.uniform(0, 0.7), rng.uniform(0.01, 0.7), rng.uniform(0, 0.7)]
        add('xyz', xyz, xyz)
    for _ in range(80):  # any Lab
        lab = (rng.uniform(0, 110), rng.uniform(-300, 300), rng.uniform(-300, 300))
        add('lab', lab, lab_xyz(lab))
    for _ in range(30):  # smooth spectra of prints
        centre, width, low = rng.uniform(400, 700), rng.uniform(30, 150), rng.uniform(0.005, 0.1)
        bands = [low + (0.9 - low) * math.exp(-((w - centre) / width) ** 2) for w in WAVELENGTHS]
        add('spectrum', bands, spectrum_xyz(bands))
    for _ in range(20):  # block spectra, dark below an edge
        edge, level = rng.choice((450, 500, 600, 620, 650)), rng.uniform(0.05, 0.9)
        bands = [level if w >= edge else 0.0 for w in WAVELENGTHS]
        add('spectrum', bands, spectrum_xyz(bands))
    with open(argv[1], 'w') as f:
        f.write('\n'.join(lines) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
