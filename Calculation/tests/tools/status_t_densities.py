"""Status T densities (red, green, blue) of reflectance spectra, by python3-colormath.

Input lines: start interval value... (nm, nm, reflectance fractions). Output lines: the red,
green and blue Status T densities. Values outside the given range take the nearest one."""
import sys

from colormath.color_objects import SpectralColor
from colormath.density import ansi_density
from colormath.density_standards import ANSI_STATUS_T_BLUE, ANSI_STATUS_T_GREEN, ANSI_STATUS_T_RED

for line in sys.stdin:
    fields = [float(v) for v in line.split()]
    if not fields:
        continue
    start, interval, values = fields[0], fields[1], fields[2:]
    bands = {}
    for nm in range(340, 831, 10):
        index = round((nm - start) / interval)
        bands["spec_%dnm" % nm] = values[min(max(index, 0), len(values) - 1)]
    color = SpectralColor(**bands)
    print(" ".join("%.6f" % ansi_density(color, f) for f in (ANSI_STATUS_T_RED, ANSI_STATUS_T_GREEN, ANSI_STATUS_T_BLUE)))
