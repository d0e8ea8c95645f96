#!/usr/bin/python3
"""Answers of the screen selection over three screen tables, worked out with the csv module
alone: one line per query, the query's arguments and then its answer, tab-separated. The
C++ test asks the selector the same questions and must print the same lines."""
import csv
import itertools
import struct
import sys


def read(path):
    with open(path, newline="", encoding="utf-8-sig") as f:
        rows = [r for r in csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE) if r]
    header = rows[0]
    return [dict(zip(header, r)) for r in rows[1:]], header


def once(values):
    out = []
    for v in values:
        if v not in out:
            out.append(v)
    return out


def f32(text):
    return struct.unpack("f", struct.pack("f", float(text)))[0]


def real(value):
    return "%.9g" % value


def join(values):
    return "|".join(values)


conditions, condition_header = read(sys.argv[1])
screens, _ = read(sys.argv[2])
patches, _ = read(sys.argv[3])
out = []

# Matching: every combination of the values each condition column holds, plus a value none has.
results = ("ScreenSet", "CalibrationJob", "DefaultCurve")
keys = [c for c in condition_header if c not in results]
choices = [once([r[k] for r in conditions if r[k] != "*"]) + ["none"] for k in keys]
for values in itertools.product(*choices):
    found = ("", "", "")
    for r in conditions:
        if all(r[k] == "*" or r[k] == v for k, v in zip(keys, values)):
            found = tuple(r[c] for c in results)
            break
    out.append(["match", join("%s=%s" % kv for kv in zip(keys, values))] + list(found))

# Screens.
sets = once([r["ScreenSet"] for r in screens] + [r["ScreenSet"] for r in conditions]) + ["none"]
techs = once(r["ScreenTechnology"] for r in screens) + ["none"]
out.append(["all_technologies", join(techs[:-1])])
for s in sets:
    rows = [r for r in screens if r["ScreenSet"] == s]
    out.append(["technologies", s, join(once(r["ScreenTechnology"] for r in rows))])
    for t in techs:
        dots = once(int(r["MinDot"]) for r in rows if r["ScreenTechnology"] == t)
        out.append(["min_dots", s, t, join(str(d) for d in dots)])
        for m in sorted(set(dots) | {0}):
            ids = [r["ScreenID"] for r in rows if r["ScreenTechnology"] == t and int(r["MinDot"]) == m]
            out.append(["screen_ids", s, str(m), t, join(str(int(i)) for i in ids)])
    for i in once([int(r["ScreenID"]) for r in rows] + [0, 999]):
        hit = [r for r in rows if int(r["ScreenID"]) == i]
        if hit:
            r = hit[0]
            flag = lambda name: "1" if r[name].lower() == "true" else "0"
            answer = [r["LongName"], r["ScreenTechnology"], r["OriginalDot"], str(int(r["ScreenID"])),
                      str(int(r["MinRuling"])), str(int(r["MaxRuling"])), flag("FlexoAngles"),
                      flag("OffsetAngles"), r["Parameters"]]
        else:
            answer = ["!error"]
        out.append(["screen", s, str(i)] + answer)

# Calibration jobs.
jobs = once([r["CalibrationJob"] for r in patches] + [r["CalibrationJob"] for r in conditions]) + ["none"]
for j in jobs:
    rows = [r for r in patches if r["CalibrationJob"] == j]
    out.append(["has_job", j, "1" if rows else "0"])
    types = once(r["PatchType"] for r in rows)
    out.append(["patch_types", j, join(types)])
    for t in types + ["none"]:
        out.append(["positions", j, t, join("%d,%d" % (int(r["Row"]), int(r["Column"]))
                                            for r in rows if r["PatchType"] == t)])
    for r in rows + [{"Row": "0", "Column": "0"}]:
        position = [str(int(r["Row"])), str(int(r["Column"]))]
        if "Label" in r:
            answer = [r["Label"], str(int(r["MinDot"])), real(f32(r["DotPopulation"]))]
        else:
            answer = ["!error"]
        out.append(["patch", j] + position + answer)
    for t in techs:
        hit = [r for r in rows if r["ScreenTechnology"] == t and t != ""]
        out.append(["dot_technology", j, t, hit[0]["DotTechnology"] if hit else "!error"])
    dots = once(r["DotTechnology"] for r in rows if r["DotTechnology"] != "") + ["none"]
    for d in dots:
        strip = [r for r in rows if r["DotTechnology"] == d]
        pops = once(f32(r["DotPopulation"]) for r in strip)
        out.append(["populations", j, d, join(real(p) for p in pops)])
        out.append(["chart_min_dots", j, d, join(str(m) for m in once(int(r["MinDot"]) for r in strip))])
        for p in pops + [f32("0.75")]:
            protected = any(r["Protection"].lower() == "true" and abs(f32(r["DotPopulation"]) - p) < 1e-5
                            for r in strip)
            out.append(["protection", j, d, real(p), "1" if protected else "0"])

for line in out:
    print("\t".join(line))
