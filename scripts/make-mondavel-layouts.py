#!/usr/bin/env python3
"""Writes the standard CGATS chart layouts of data/mondavel/.

    python3 scripts/make-mondavel-layouts.py [/usr/share/color/icc/FOGRA39L.ti3]

The IT8.7/4 layouts take their device values and sample identifiers from FOGRA39L.ti3
(Debian package icc-profiles-free); the others are composed here. The output is stable:
running the script again writes the same bytes.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "mondavel")
CREATED = "2026-12-17T00:00:00+0"

# Gray-finder patch set P2P25, 8-bit values: cyan and the five magenta and yellow values of
# each of the seven levels (fractions).
P2P25 = [
    (0.1255, (0.0627, 0.0784, 0.0902, 0.1059, 0.1216)),
    (0.251, (0.1451, 0.1647, 0.1882, 0.2118, 0.2353)),
    (0.3765, (0.2275, 0.2627, 0.2941, 0.3255, 0.3608)),
    (0.498, (0.3059, 0.3529, 0.4, 0.4549, 0.5098)),
    (0.6235, (0.3804, 0.451, 0.5255, 0.6039, 0.6863)),
    (0.749, (0.4471, 0.549, 0.6588, 0.7804, 0.9294)),
    (0.8745, (0.5961, 0.7098, 0.8118, 0.9098, 1.0)),
]


def gray(c):
    """The nominal gray magenta and yellow of cyan c (fractions)."""
    return 0.76 * c - 0.08 * c * c + 0.32 * c * c * c


def num(v):
    """A percentage with at most two decimals, without trailing zeros."""
    text = "%.2f" % v
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def write(name, keywords, fields, rows):
    lines = ["CGATS.17", ""]
    standard = {"ORIGINATOR", "FILE_DESCRIPTOR", "CREATED", "TARGET_TYPE"}
    for key, value in keywords:
        if key not in standard:
            lines.append('KEYWORD "%s"' % key)
        lines.append('%s "%s"' % (key, value))
    lines += ["", "NUMBER_OF_FIELDS %d" % len(fields), "BEGIN_DATA_FORMAT", " ".join(fields),
              "END_DATA_FORMAT", "", "NUMBER_OF_SETS %d" % len(rows), "BEGIN_DATA"]
    for row in rows:
        lines.append(" ".join(row))
    lines.append("END_DATA")
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


def layout_keywords(descriptor, target, rows, cols, ink_set, size, extra=()):
    return [
        ("ORIGINATOR", "Halvorn"),
        ("FILE_DESCRIPTOR", descriptor),
        ("CREATED", CREATED),
        ("TARGET_TYPE", target),
        ("LAYOUT_VERSION", "1.0"),
        ("NUMBER_OF_ROWS", str(rows)),
        ("NUMBER_OF_COLUMNS", str(cols)),
        ("NUMBER_OF_PAGES", "1"),
        ("LAYOUT_KIND", "0"),
        ("PATCH_WIDTH", size),
        ("PATCH_HEIGHT", size),
        ("GAP_WIDTH", "0"),
        ("GAP_HEIGHT", "0"),
        ("MIRRORED_X", "0"),
        ("INK_SET", str(ink_set)),
    ] + list(extra)


def cmyk_rows(values):
    return [[str(i + 1)] + [num(v) for v in cmyk] for i, cmyk in enumerate(values)]


def p2p25():
    values = [(0, 0, 0, 0)]
    for ink in range(4):
        for t in range(5, 101, 5):
            v = [0, 0, 0, 0]
            v[ink] = t
            values.append(tuple(v))
    for ink in range(4):
        for t in (1, 2, 3, 97, 98):
            v = [0, 0, 0, 0]
            v[ink] = t
            values.append(tuple(v))
    for step in range(1, 21):
        c = step / 20.0
        values.append((100 * c, 100 * gray(c), 100 * gray(c), 0))
    values += [(0, 100, 100, 0), (100, 0, 100, 0), (100, 100, 0, 0), (100, 100, 100, 0)]
    for c, levels in P2P25:
        for y in levels:
            for m in levels:
                values.append((100 * c, 100 * m, 100 * y, 0))
    assert len(values) == 300
    write("P2P25.it8", layout_keywords("P2P25 gray balance and tone chart", "P2P25", 15, 20, 0, "6"),
          ["SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"], cmyk_rows(values))


def fogra39(path):
    ids, values = [], []
    with open(path) as f:
        lines = f.read().splitlines()
    fields = lines[lines.index("BEGIN_DATA_FORMAT") + 1].split()
    start = lines.index("BEGIN_DATA") + 1
    end = lines.index("END_DATA")
    for line in lines[start:end]:
        parts = line.split()
        ids.append(parts[fields.index("SAMPLE_ID")])
        values.append(tuple(float(parts[fields.index(k)]) for k in ("CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K")))
    assert len(values) == 1617
    return ids, values


def it874_visual(ids, values):
    rows = [[i] + [num(v) for v in cmyk] for i, cmyk in zip(ids, values)]
    write("IT874_cmyk_Visual.it8",
          layout_keywords("IT8.7/4 CMYK chart, visual layout", "IT8.7/4", 33, 49, 0, "6"),
          ["SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"], rows)


def it874_random(values):
    # The 1617 compositions and 21 more (5 paper, 4 of each solid) in a fixed shuffled order.
    patches = list(values) + [(0, 0, 0, 0)] * 5
    for ink in range(4):
        v = [0, 0, 0, 0]
        v[ink] = 100
        patches += [tuple(v)] * 4
    assert len(patches) == 1638
    state = 20061217
    for i in range(len(patches) - 1, 0, -1):
        state = (state * 1103515245 + 12345) % 2147483648
        j = state % (i + 1)
        patches[i], patches[j] = patches[j], patches[i]
    write("IT874_cmyk_Random.it8",
          layout_keywords("IT8.7/4 CMYK chart, random layout", "IT8.7/4", 39, 42, 0, "6"),
          ["SAMPLE_ID", "CMYK_C", "CMYK_M", "CMYK_Y", "CMYK_K"], cmyk_rows(patches))


def solvane_ogb():
    inks = [("C", "process/cyan"), ("M", "process/magenta"), ("Y", "process/yellow"), ("K", "process/black"),
            ("O", "ClassicColors/Orange"), ("G", "ClassicColors/Green"), ("B", "ClassicColors/Blue")]
    patches = [("P", [0] * 7)]
    for k, (short, _) in enumerate(inks):
        for t in range(10, 101, 10):
            v = [0] * 7
            v[k] = t
            patches.append(("%s%d" % (short, t), v))
    for a in range(7):
        for b in range(a + 1, 7):
            v = [0] * 7
            v[a] = v[b] = 100
            patches.append(("%s+%s" % (inks[a][0], inks[b][0]), v))
    for step in range(1, 9):
        c = step / 8.0
        patches.append(("CMY%d" % round(1000 * c), [100 * c, 100 * gray(c), 100 * gray(c), 0, 0, 0, 0]))
    assert len(patches) == 100
    extra = [("PROCESS_COLOR_DESCRIPTION_%d" % (k + 1), d) for k, (_, d) in enumerate(inks)]
    rows = [[str(i + 1), '"%s"' % name] + [num(v) for v in values] for i, (name, values) in enumerate(patches)]
    write("SolvaneChart_OGB.it8",
          layout_keywords("Solvane extended gamut chart CMYK+OGB", "SolvaneChart_OGB", 10, 10, 17, "8", extra),
          ["SAMPLE_ID", "SAMPLE_NAME"] + ["7CLR_%d" % (k + 1) for k in range(7)], rows)


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/color/icc/FOGRA39L.ti3"
    os.makedirs(OUT, exist_ok=True)
    ids, values = fogra39(source)
    p2p25()
    it874_visual(ids, values)
    it874_random(values)
    solvane_ogb()


if __name__ == "__main__":
    main()
