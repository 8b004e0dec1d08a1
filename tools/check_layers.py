#!/usr/bin/env python3
"""Prints the include graph of the core's library groups and fails on an include that goes up.

Each group may include only itself and the groups listed before it in LAYERS. A file's group is
the group whose folder prefix under src0/ is the longest match of its path. The libraries in
src0/CMakeLists.txt must agree: each group's library links only lower groups' libraries, and
every include of another group is reachable through those links.

    tools/check_layers.py            # graph and violations, exit 1 if any
    tools/check_layers.py --graph    # graph only, exit 0
    tools/check_layers.py --quiet    # violations only (the build runs it so)
"""
import os
import re
import sys

TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ROOT = os.path.join(TOP, "src0")
CMAKE = os.path.join(ROOT, "CMakeLists.txt")

# Lowest first. (group, folder prefixes under src0/)
LAYERS = [
    ("VoRev", ["VoRev/"]),
    ("Tools", ["Tools/"]),
    ("Geometry", ["Geometry/"]),
    ("Define", ["Define/", "Series/", "Nozzle/"]),
    ("Geodetic", ["Geodetic/"]),
    ("Hardware", ["Hardware/"]),
    ("AgData", ["AgFile/", "AgData/"]),
    ("Guidance", ["Guidance/"]),
    ("Convert", ["Convert/"]),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LIBRARY = re.compile(r"^\s*sv_library\((\w+)([^)]*)\)", re.M)


def group_of(rel):
    # Longest matching prefix wins, so a sub-folder can be its own group.
    best, best_len = None, -1
    for name, prefixes in LAYERS:
        for p in prefixes:
            if rel.startswith(p) and len(p) > best_len:
                best, best_len = name, len(p)
    return best


def include_edges(violations):
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    edges = {}
    for dirpath, dirs, files in os.walk(ROOT):
        dirs.sort()
        for f in sorted(files):
            if not f.endswith((".h", ".cpp", ".c")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
            src = group_of(rel)
            if src is None:
                violations.append(f"src0/{rel}: in no group")
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for lineno, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    dst = group_of(m.group(1))
                    if dst is None or dst == src:
                        continue
                    edges.setdefault((src, dst), []).append(f"src0/{rel}:{lineno}")
                    if rank[dst] > rank[src]:
                        violations.append(f"src0/{rel}:{lineno}: {src} includes {m.group(1)} ({dst})")
    return edges


def library_links(violations):
    """{group: set of groups its library links directly}, from the sv_library calls."""
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    with open(CMAKE, encoding="utf-8") as fh:
        text = re.sub(r"#[^\n]*", "", fh.read())
    lib_group, lib_deps = {}, {}
    for m in LIBRARY.finditer(text):
        words = m.group(2).split()
        section, dirs, deps = None, [], []
        for w in words:
            if w in ("ROOT", "DIRS", "DEPS"):
                section = w
            elif section == "DIRS":
                dirs.append(w)
            elif section == "DEPS":
                deps.append(w)
        groups = {group_of(d + "/") for d in dirs}
        if len(groups) != 1 or None in groups:
            violations.append(f"src0/CMakeLists.txt: {m.group(1)} is not one group's folders ({' '.join(dirs)})")
            continue
        lib_group[m.group(1)] = groups.pop()
        lib_deps[m.group(1)] = deps
    links = {}
    for lib, group in lib_group.items():
        links.setdefault(group, set())
        for dep in lib_deps[lib]:
            if dep not in lib_group:
                continue  # a system library
            dst = lib_group[dep]
            if rank[dst] >= rank[group]:
                violations.append(f"src0/CMakeLists.txt: {lib} ({group}) links {dep} ({dst}), not below it")
            links[group].add(dst)
    return links


def reachable(links, src):
    seen, todo = set(), [src]
    while todo:
        for dst in links.get(todo.pop(), ()):
            if dst not in seen:
                seen.add(dst)
                todo.append(dst)
    return seen


def main():
    graph_only = "--graph" in sys.argv[1:]
    quiet = "--quiet" in sys.argv[1:]
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    violations = []
    edges = include_edges(violations)
    links = library_links(violations)
    for (src, dst), where in sorted(edges.items()):
        if rank[dst] < rank[src] and dst not in reachable(links, src):
            violations.append(f"{where[0]}: {src} includes {dst}, but its library does not link {dst}")
    if not quiet:
        for (src, dst), where in sorted(edges.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
            mark = "  UP" if rank[dst] > rank[src] else ""
            print(f"{src} -> {dst} ({len(where)}){mark}")
    if graph_only:
        return 0
    for v in violations:
        print(v, file=sys.stderr)
    if violations:
        print(f"{len(violations)} fault(s) against the layer order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
