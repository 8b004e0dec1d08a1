#!/usr/bin/env python3
"""Prints the include graph of the core's library groups and fails on an include that goes up.

Each group may include only itself and the groups listed before it in LAYERS. A file's group is
the first LAYERS entry whose folder prefix matches its path under src0/.

    tools/check_layers.py            # graph and violations, exit 1 if any
    tools/check_layers.py --graph    # graph only, exit 0
"""
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src0")

# Lowest first. (group, folder prefixes under src0/)
LAYERS = [
    ("Tools", ["Tools/"]),
    ("VoRev", ["VoRev/"]),
    ("Define", ["Define/", "Series/", "Nozzle/"]),
    ("Geometry", ["Geometry/"]),
    ("Geodetic", ["Geodetic/"]),
    ("AgData", ["AgFile/", "AgData/"]),
    ("Hardware", ["Hardware/"]),
    ("Guidance", ["Guidance/"]),
    ("Convert", ["Convert/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def group_of(rel):
    # Longest matching prefix wins, so a sub-folder can be its own group.
    best, best_len = None, -1
    for name, prefixes in LAYERS:
        for p in prefixes:
            if rel.startswith(p) and len(p) > best_len:
                best, best_len = name, len(p)
    return best


def main():
    graph_only = "--graph" in sys.argv[1:]
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    edges = {}
    violations = []
    for dirpath, _, files in os.walk(ROOT):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp", ".c")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
            src = group_of(rel)
            if src is None:
                violations.append(f"{rel}: in no group")
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for lineno, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    dst = group_of(m.group(1))
                    if dst is None or dst == src:
                        continue
                    edges[(src, dst)] = edges.get((src, dst), 0) + 1
                    if rank[dst] > rank[src]:
                        violations.append(f"{rel}:{lineno}: {src} includes {m.group(1)} ({dst})")
    for (src, dst), n in sorted(edges.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
        mark = "  UP" if rank[dst] > rank[src] else ""
        print(f"{src} -> {dst} ({n}){mark}")
    if graph_only:
        return 0
    for v in violations:
        print(v, file=sys.stderr)
    if violations:
        print(f"{len(violations)} include(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
