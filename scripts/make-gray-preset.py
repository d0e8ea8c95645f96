#!/usr/bin/env python3
"""Writes the demo gray target preset data/mondavel/FOGRA39L_gray.preset.

    python3 scripts/make-gray-preset.py

The gray balance of the demo print process: the nominal three-colour grays (cyan c, magenta
and yellow 0.76 c - 0.08 c^2 + 0.32 c^3) at tones 0, 0.1, ..., 1 and the three solids, printed
through data/cms/profiles/FOGRA39L.icc with LittleCMS's transicc (absolute colorimetric, D50
Lab). Fields are tab-separated; every line ends with a tab, so that readers which keep the
line end in the last field still see clean values.
"""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
PROFILE = os.path.join(HERE, "..", "data", "cms", "profiles", "FOGRA39L.icc")
OUT = os.path.join(HERE, "..", "data", "mondavel", "FOGRA39L_gray.preset")


def nominal(c):
    return 0.76 * c - 0.08 * c * c + 0.32 * c * c * c


def lab_of(compositions):
    text = "".join("%.4f %.4f %.4f 0\n" % tuple(100.0 * v for v in c) for c in compositions)
    out = subprocess.run(["transicc", "-t3", "-i", PROFILE, "-o", "*Lab", "-n"], input=text,
                         capture_output=True, text=True, check=True).stdout
    rows = [line.split() for line in out.splitlines()]
    return [tuple(float(v) for v in r) for r in rows if len(r) == 3]


def line(values):
    return "\t".join(values) + "\t\n"


def main():
    solids = [(1.0, 0.0, 0.0), (0.0, 1.0, 0.0), (0.0, 0.0, 1.0)]
    grays = [(t / 10.0, nominal(t / 10.0), nominal(t / 10.0)) for t in range(11)]
    labs = lab_of(solids + grays)
    assert len(labs) == len(solids) + len(grays)
    text = line(["Ident", "CorvaneCurveSet_Profile"])
    text += line(["Standard", "ISO 12647-2 (FOGRA39L)"])
    text += line(["Paper", "PT1 gloss coated"])
    text += line(["MeasurementCondition", "CIE 1976 (L*,a*,b*) color space (CIELAB)"])
    text += line(["NumInkComponents", "3"])
    text += line(["%cyan", "%magenta", "%yellow"])
    values = lambda c, lab: ["%.4f" % v for v in c] + ["%.2f" % v for v in lab]
    for c, lab in zip(solids, labs):
        text += line(values(c, lab))
    text += line(["NumProfilePatches", str(len(grays))])
    text += line(["Cyan", "Magenta", "Yellow", "L*", "a*", "b*"])
    for c, lab in zip(grays, labs[len(solids):]):
        text += line(values(c, lab))
    with open(OUT, "w", newline="\n") as f:
        f.write(text)


if __name__ == "__main__":
    main()
