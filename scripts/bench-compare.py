#!/usr/bin/env python3
"""Sums up the runs of bench-compare.sh: per benchmark and counter, the median and range of the
runs before and after, and the median's change.

Usage: bench-compare.py RESULTS_FOLDER (files TARGET.before|after.ROUND.json)
"""
import collections
import json
import pathlib
import re
import statistics
import sys

# Fields of Google Benchmark's JSON that describe a run rather than measure it.
NOT_MEASURES = {
    "family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
    "iterations",
}
FILE_NAME = re.compile(r"(?P<target>.+)\.(?P<side>before|after)\.(?P<round>\d+)\.json$")


def collect(folder):
    values = collections.defaultdict(lambda: {"before": [], "after": []})
    for path in sorted(pathlib.Path(folder).glob("*.json")):
        match = FILE_NAME.match(path.name)
        if not match:
            continue
        try:
            document = json.loads(path.read_text())
        except (OSError, ValueError) as error:
            print(f"bench-compare.py: {path.name} is not readable: {error}", file=sys.stderr)
            continue
        for run in document.get("benchmarks", []):
            if run.get("run_type", "iteration") != "iteration":
                continue
            for key, value in run.items():
                if key in NOT_MEASURES or isinstance(value, bool) or not isinstance(value, (int, float)):
                    continue
                values[(match["target"], run["name"], key)][match["side"]].append(value)
    return values


def summary(samples):
    if not samples:
        return "-"
    return f"{statistics.median(samples):.4g} ({min(samples):.4g}-{max(samples):.4g})"


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    values = collect(sys.argv[1])
    if not values:
        print("bench-compare.py: no results", file=sys.stderr)
        return 1
    rows = [("target", "benchmark", "measure", "before", "after", "change")]
    for (target, name, key), sides in sorted(values.items()):
        before, after = sides["before"], sides["after"]
        change = "-"
        if before and after and statistics.median(before) != 0:
            change = f"{statistics.median(after) / statistics.median(before) - 1:+.1%}"
        rows.append((target, name, key, summary(before), summary(after), change))
    widths = [max(len(row[i]) for row in rows) for i in range(len(rows[0]))]
    for row in rows:
        print("  ".join(cell.ljust(width) for cell, width in zip(row, widths)).rstrip())
    return 0


if __name__ == "__main__":
    sys.exit(main())
