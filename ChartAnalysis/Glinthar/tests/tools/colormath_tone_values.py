#!/usr/bin/env python3
"""Reference tone values of a min-dot chart from python3-colormath.

Usage: colormath_tone_values.py CHART OUTPUT

CHART is a min-dot CGATS chart with reflectance spectra (SPECTRAL_NM<n> fields, in fractions).
Each spectrum is sampled at 340 to 830 nm in 10 nm steps, its end values held outside the
measured range. For every screened, unprotected patch OUTPUT gets one line:

    dotTechnology sNumber rNumber minDot population densityToneValue sqrtDeltaEToneValue

dotTechnology is 1 for Prismel and 2 for PrismelC, population 0, 1, 2 for the factors 1, 0.5
and 0.25. The density tone value is Murray-Davies with ANSI status T densities in the channel
where the solids are densest, against the averages of the paper and solid patches. The other is
dE76(sample, paper) / dE76(solid, paper) (the square root of the
ratio of the squared differences) with CIELAB (D50, 2 degrees) relative to the
average paper, i.e. each XYZ scaled by D50 white / paper XYZ before colormath's Lab conversion.
"""
import sys

import numpy
from colormath import density_standards
from colormath.color_conversions import convert_color
from colormath.color_diff import delta_e_cie1976
from colormath.color_objects import LabColor, SpectralColor, XYZColor
from colormath.density import ansi_density

# colormath 3.0 still calls numpy.asscalar, which numpy 1.23 removed.
if not hasattr(numpy, 'asscalar'):
    numpy.asscalar = lambda a: a.item()

WAVELENGTHS = numpy.arange(340, 831, 10)
STATUS_T = [density_standards.ANSI_STATUS_T_RED, density_standards.ANSI_STATUS_T_GREEN,
            density_standards.ANSI_STATUS_T_BLUE]
TECHNOLOGIES = {'prismel': 1, 'prismelc': 2}
POPULATIONS = {1.0: 0, 0.5: 1, 0.25: 2}


def read_chart(path):
    fields, rows, in_format, in_data = [], [], False, False
    with open(path) as f:
        for line in f:
            text = line.strip()
            if text == 'BEGIN_DATA_FORMAT':
                in_format = True
            elif text == 'END_DATA_FORMAT':
                in_format = False
            elif text == 'BEGIN_DATA':
                in_data = True
            elif text == 'END_DATA':
                in_data = False
            elif in_format:
                fields += text.split()
            elif in_data and text:
                rows.append([token.strip('"') for token in text.split()])
    bands = [(int(name[len('SPECTRAL_NM'):]), k) for k, name in enumerate(fields)
             if name.startswith('SPECTRAL_NM')]
    ident = fields.index('SampleID')
    samples = []
    for row in rows:
        wl = numpy.array([float(w) for w, _ in bands])
        values = numpy.array([float(row[k]) for _, k in bands])
        sampled = numpy.interp(WAVELENGTHS, wl, values)
        spectral = SpectralColor(observer='2', illuminant='d50',
                                 **{'spec_%dnm' % w: v for w, v in zip(WAVELENGTHS, sampled)})
        samples.append((row[ident], spectral))
    return samples


def lab_relative_to(xyz, paper):
    white = XYZColor(0, 0, 0, observer='2', illuminant='d50').get_illuminant_xyz()
    scaled = XYZColor(xyz[0] * white['X'] / paper[0], xyz[1] * white['Y'] / paper[1],
                      xyz[2] * white['Z'] / paper[2], observer='2', illuminant='d50')
    return convert_color(scaled, LabColor, target_illuminant='d50')


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    samples = read_chart(argv[1])
    xyz = {}
    densities = {}
    # Patches printed alike share their spectrum: each is converted once.
    computed = {}
    for name, spectral in samples:
        key = tuple(float(v) for v in numpy.ravel(spectral.get_numpy_array()))
        if key not in computed:
            c = convert_color(spectral, XYZColor, target_illuminant='d50')
            computed[key] = (numpy.array([c.xyz_x, c.xyz_y, c.xyz_z]),
                             numpy.array([ansi_density(spectral, t) for t in STATUS_T]))
        xyz[id(spectral)], densities[id(spectral)] = computed[key]
    papers = [s for n, s in samples if n == 'Paper_false']
    solids = [s for n, s in samples if n == 'Solid_false']
    paper_xyz = numpy.mean([xyz[id(s)] for s in papers], axis=0)
    channel = int(numpy.argmax(numpy.mean([densities[id(s)] for s in solids], axis=0)))
    paper_density = numpy.mean([densities[id(s)][channel] for s in papers])
    solid_density = numpy.mean([densities[id(s)][channel] for s in solids])
    # The library averages the Lab values of the paper and solid patches.
    paper_lab = numpy.mean([lab_relative_to(xyz[id(s)], paper_xyz).get_value_tuple() for s in papers], axis=0)
    solid_lab = numpy.mean([lab_relative_to(xyz[id(s)], paper_xyz).get_value_tuple() for s in solids], axis=0)
    paper_color = LabColor(*paper_lab, illuminant='d50')
    solid_color = LabColor(*solid_lab, illuminant='d50')
    out = []
    for name, spectral in samples:
        parts = name.split('_')
        if parts[0].lower() not in TECHNOLOGIES or parts[-1] != 'false':
            continue
        if parts[1] == '0':
            s_number, r_number, min_dot, population = 0, 1, parts[2], parts[3]
        else:
            s_number, r_number, min_dot, population = parts[1], parts[2], parts[3], parts[4]
        d = densities[id(spectral)][channel]
        density_tv = (1 - 10 ** (paper_density - d)) / (1 - 10 ** (paper_density - solid_density))
        sample_color = lab_relative_to(xyz[id(spectral)], paper_xyz)
        sqrt_tv = delta_e_cie1976(sample_color, paper_color) / delta_e_cie1976(solid_color, paper_color)
        out.append('%d %s %s %s %d %r %r' % (TECHNOLOGIES[parts[0].lower()], s_number, r_number, min_dot,
                                              POPULATIONS[float(population)], max(float(density_tv), 0.0),
                                              float(sqrt_tv)))
    with open(argv[2], 'w') as f:
        f.write('\n'.join(out) + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
