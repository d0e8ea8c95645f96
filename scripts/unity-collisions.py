#!/usr/bin/env python3
"""Lists file-local functions that share a name within one unity batch.

In a unity build the files of a batch are one translation unit: two file-local helpers of the
same name and signature fail to compile, but two of different signatures become an overload set
silently, and a call may then take the other file's helper. This script finds such pairs before
they do harm, from the debug information of a file-by-file build (so helpers that the compiler
inlined away count too).

    scripts/unity-collisions.py [--whole-targets] UNITY_BUILD FILE_BY_FILE_BUILD [FOLDER...]

UNITY_BUILD is a configured build folder with unity builds on (its Unity/unity_*.cxx files give
the batches); FILE_BY_FILE_BUILD a built folder of the same sources configured with
-DHALVORN_UNITY_BUILD=OFF -DHALVORN_DEBUG_INFO=-g (full debug information describes the
helpers that were inlined). FOLDERs (relative to the source root) limit the report. Needs
llvm-dwarfdump. Exits 1 when a pair is found. --whole-targets compares all files of a target,
not only those of one batch: a file added to a target shifts the batches, and names that meet
only then are found before.
"""
import json
import os
from concurrent.futures import ProcessPoolExecutor
import re
import subprocess
import sys
from collections import defaultdict


def source_root(build):
    with open(os.path.join(build, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            if line.startswith("CMAKE_HOME_DIRECTORY:"):
                return os.path.realpath(line.split("=", 1)[1].strip())
    sys.exit(f"unity-collisions: {build} is not a configured build folder")


def batches(build, root):
    """Yields (batch file, [source paths relative to root])."""
    include = re.compile(r'^#include "(.+)"\s*$')
    for folder, _, files in os.walk(build):
        if os.path.basename(folder) != "Unity":
            continue
        for name in sorted(files):
            if not re.match(r"unity_\d+_(cxx|c)\.(cxx|c)$", name):
                continue
            path = os.path.join(folder, name)
            sources = []
            with open(path, encoding="utf-8") as text:
                for line in text:
                    match = include.match(line)
                    if match:
                        sources.append(os.path.relpath(os.path.realpath(match.group(1)), root))
            if len(sources) > 1:
                yield os.path.relpath(path, build), sources


def objects(build, root):
    """Maps a source path relative to root to its object file in a file-by-file build."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as text:
        commands = json.load(text)
    result = {}
    for entry in commands:
        output = entry.get("output")
        if not output:
            match = re.search(r"-o (\S+)", entry.get("command", ""))
            output = match.group(1) if match else None
        if output:
            source = os.path.relpath(os.path.realpath(entry["file"]), root)
            result.setdefault(source, []).append(os.path.join(entry["directory"], output))
    return result


def local_functions(obj, source_name):
    """Names of the functions an object's source defines with internal linkage."""
    dump = subprocess.run(["llvm-dwarfdump", "--debug-info", obj], capture_output=True,
                          text=True, check=False).stdout
    names = set()
    entry = None

    def finish(e):
        if e and e.get("tag") == "DW_TAG_subprogram" and e.get("name") and not e.get("external") \
                and e.get("file", "").endswith(source_name) and not e.get("member"):
            names.add(re.sub(r"<.*$", "", e["name"]))

    # Member functions are declared inside a class entry; their names belong to the class.
    depth_stack = []
    for line in dump.splitlines():
        tag = re.match(r"^0x[0-9a-f]+:( *)(DW_TAG_\w+)", line)
        if tag:
            finish(entry)
            indent = len(tag.group(1))
            while depth_stack and depth_stack[-1][0] >= indent:
                depth_stack.pop()
            in_class = any(t in ("DW_TAG_class_type", "DW_TAG_structure_type", "DW_TAG_union_type")
                           for _, t in depth_stack)
            entry = {"tag": tag.group(2), "member": in_class}
            depth_stack.append((indent, tag.group(2)))
            continue
        if entry is None:
            continue
        attr = re.match(r"^\s+(DW_AT_\w+)\s+\((.*)\)\s*$", line)
        if not attr:
            continue
        key, value = attr.groups()
        if key == "DW_AT_name":
            entry["name"] = value.strip('"')
        elif key == "DW_AT_external":
            entry["external"] = value.strip() == "true"
        elif key == "DW_AT_decl_file":
            entry["file"] = value.strip('"')
        elif key == "DW_AT_specification":
            entry["member"] = True
    finish(entry)
    return names


def whole_targets(groups):
    """Joins the batches of each target (the folder that holds its Unity/ files)."""
    joined = defaultdict(list)
    for batch, sources in groups:
        joined[os.path.dirname(os.path.dirname(batch))].extend(sources)
    return sorted(joined.items())


def main():
    args = sys.argv[1:]
    whole = "--whole-targets" in args
    args = [a for a in args if a != "--whole-targets"]
    if len(args) < 2:
        sys.exit(__doc__)
    unity_build, plain_build = args[0], args[1]
    folders = [f.rstrip("/") + "/" for f in args[2:]]
    unity_root = source_root(unity_build)
    plain_root = source_root(plain_build)
    object_of = objects(plain_build, plain_root)
    found = 0
    groups = list(batches(unity_build, unity_root))
    if whole:
        groups = whole_targets(groups)
    groups = [(batch, sources) for batch, sources in groups
              if not folders or any(s.startswith(f) for s in sources for f in folders)]

    # The debug information of every object once, read in parallel processes.
    def first_object(source):
        return next((o for o in object_of.get(source, []) if os.path.exists(o)), None)

    wanted = sorted({s for _, sources in groups for s in sources if first_object(s)})
    with ProcessPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        names_of = dict(zip(wanted, pool.map(local_functions, [first_object(s) for s in wanted],
                                             [os.path.basename(s) for s in wanted], chunksize=4)))
    for batch, sources in groups:
        defined = defaultdict(list)
        for source in sources:
            for name in names_of.get(source, ()):
                defined[name].append(source)
        for name, where in sorted(defined.items()):
            if len(set(where)) > 1:
                found += 1
                print(f"{batch}: {name}: {', '.join(sorted(set(where)))}")
    print(f"unity-collisions: {found} shared file-local name(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
