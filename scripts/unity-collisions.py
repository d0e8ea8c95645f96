#!/usr/bin/env python3
"""Lists file-local functions that share a name within one unity batch.

In a unity build the files of a batch are one translation unit: two file-local helpers of the
same name and signature fail to compile, but two of different signatures become an overload set
silently, and a call may then take the other file's helper. This script finds such pairs before
they do harm, from the debug information of a file-by-file build (so helpers that the compiler
inlined away count too).

    scripts/unity-collisions.py UNITY_BUILD FILE_BY_FILE_BUILD [FOLDER...]

UNITY_BUILD is a configured build folder with unity builds on (its Unity/unity_*.cxx files give
the batches); FILE_BY_FILE_BUILD a built folder of the same sources configured with
-DHALVORN_UNITY_BUILD=OFF -DHALVORN_DEBUG_INFO=-g (full debug information describes the
helpers that were inlined). FOLDERs (relative to the source root) limit the report. Needs
llvm-dwarfdump. Exits 1 when a pair is found.
"""
import json
import os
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


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    unity_build, plain_build = sys.argv[1], sys.argv[2]
    folders = [f.rstrip("/") + "/" for f in sys.argv[3:]]
    unity_root = source_root(unity_build)
    plain_root = source_root(plain_build)
    object_of = objects(plain_build, plain_root)
    found = 0
    for batch, sources in batches(unity_build, unity_root):
        if folders and not any(s.startswith(f) for s in sources for f in folders):
            continue
        defined = defaultdict(list)
        for source in sources:
            for obj in object_of.get(source, []):
                if os.path.exists(obj):
                    for name in local_functions(obj, os.path.basename(source)):
                        defined[name].append(source)
                    break
        for name, where in sorted(defined.items()):
            if len(set(where)) > 1:
                found += 1
                print(f"{batch}: {name}: {', '.join(sorted(set(where)))}")
    print(f"unity-collisions: {found} shared file-local name(s)")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
