#!/usr/bin/env python3
"""Prints the include graph of the library groups and fails on an include that goes up.

The groups are the folders of src0, src1 and src2, in the order of LAYERS, lowest first: every src0
group, then src1's, then src2's. A group may include only itself and the groups before it, so src0
never includes src1 or src2 and src1 never includes src2. An include resolves to the file it names
under src0/, src1/ or src2/ (the same relative path under two of them is a fault: the include path
order would pick one silently). A folder of src1 or src2 not yet listed is a group of its own at the
top of its layer.

The libraries in the layers' CMakeLists.txt must agree: each group's library links only libraries of
lower groups, names them (not an aggregate such as sv_src0, and not a rescanned link group, which
hides cycles), and every include of another group's library is reachable through those links.

Beyond the order, RULES names groups that must never include others even where the order would let
them (a headless group and the widgets, say), each with its reason; their libraries must not link
each other's either. ALLOWED lists the known includes that still break a rule; an entry no longer
needed is reported so that it can go. The screens and tools pages reach the board's devices and
services only through the controllers; DEVICE_EXCEPTIONS names the few files that still include
them, each with its reason, and a listed file that no longer does is a fault, so that list can only
shrink.

The field application model's face (FACE) is included only by the files in FACE_READERS: the road
of a fix and what needs several of the model's parts at once. Every other reader includes the part
it uses. The product's files (the layers, the console, the programs and the tools; not the tests or
benchmarks) are checked; an entry whose file no longer includes the face is a fault too, so the list
only shrinks.

Every product file of the layers must be reached by a program (the console in quenmark/ and the
small programs in programs/): included by one of its files, directly or through the files those
include, or the source of a header so reached (Name.cpp and Name_Part.cpp beside Name.h; a source with
no header of its own serves the headers of its folder that it includes). Tests, benchmarks and the
developer tools do not count. The files no program calls today are listed, with why they are kept,
in UNCALLED_LIST (a path, or a folder ending in "/"); a new file reached by no program and not on the
list is a fault, and so is an entry that no longer names a file or that a program now reaches, so
the list only shrinks.

    tools/check_layers.py            # graph and faults, exit 1 if any
    tools/check_layers.py --graph    # graph only, exit 0
    tools/check_layers.py --quiet    # faults only (the build runs it so)
    tools/check_layers.py --root DIR # check another tree laid out the same way
"""
import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

# Lowest first: (layer folder, [(group, folder prefixes inside the layer)]).
LAYERS = [
    ("src0", [
        ("VoRev", ["VoRev/"]),
        ("Tools", ["Tools/"]),
        ("Geometry", ["Geometry/"]),
        ("Define", ["Define/", "Series/", "Nozzle/"]),
        ("Geodetic", ["Geodetic/"]),
        ("Hardware", ["Hardware/"]),
        ("AgData", ["AgFile/", "AgData/"]),
        ("Guidance", ["Guidance/"]),
        ("Convert", ["Convert/"]),
    ]),
    ("src1", [
        ("IsoXml", ["IsoXml/"]),
        ("QtConfig", ["QtConfig/"]),
        ("Platform", ["Platform/", "LibSVFamily/"]),
        ("HardwareQt", ["HardwareQt/"]),
        ("Capture", ["Capture/"]),
        ("MapView", ["MapView/"]),
        ("Model", ["Model/"]),
    ]),
    ("src2", [
        ("ConfigSettings", ["ConfigSettings/"]),
        ("Common", ["Common/"]),
        ("MapBinding", ["MapBinding/"]),
        ("Widgets", ["Widgets/"]),
        ("Jobs", ["Jobs/"]),
        ("Reports", ["Reports/"]),
        ("Controllers", ["Controllers/"]),
        ("ToolsPages", ["ToolsPages/"]),
        ("Screens", ["Screens/"]),
    ]),
]

# (groups, groups they never include, why). A group not in LAYERS makes a note, not a fault.
RULES = [
    (["src2/MapBinding"], ["src2/Controllers"],
     "the map follows the model; whoever decides a mode tells it through an interface of the binding"),
    (["src2/Jobs", "src2/Controllers", "src2/Reports"], ["src2/Screens", "src2/ToolsPages", "src2/Widgets"],
     "they run without a screen: the report program and the tests use them headless"),
    (["src2/Reports"], ["src1/Model", "src2/MapBinding"],
     "reports work on a saved job, so a report describes what is on the drive and runs headless without the "
     "live field model"),
    (["src2/Screens", "src2/ToolsPages"], ["src1/Platform", "src1/HardwareQt"],
     "screens ask, controllers act: the controller that owns a device or service reaches it"),
]

# The groups of the board's devices and services, and the screen files that still include them.
DEVICE_GROUPS = {"src1/Platform", "src1/HardwareQt"}
DEVICE_EXCEPTIONS = {
    "src2/Screens/MainWindow.cpp":
        "ends the console on the board's power-down stages and hang-up, after the last sync",
    "src2/ToolsPages/ToolsViewConfigGps_ProgramGps.cpp":
        "a terminal straight onto the GPS receiver's port, in the receiver's direct mode",
    "src2/ToolsPages/ToolsViewConsoleAbout_MainPage.cpp":
        "lists each module's identity and versions as the module itself reported them",
}

# (file, include as written) still breaking a rule, each to go once the operator port is in.
ALLOWED = set()
# The face of the field application model and the files that may include it.
FACE = "src1/Model/FieldApplicationModel.h"
FACE_READERS = {
    "quenmark/ConsoleStack.cpp",
    "src1/Model/FieldApplicationModel.cpp",
    "src2/Jobs/JobManagerRecording.cpp",
    "tools/fieldjob/FieldJobModel.h",
    "tools/jobday/main.cpp",
}
# The folders of the programs the product ships, and the list of library files none of them reaches.
PROGRAM_FOLDERS = ["quenmark", "programs"]
UNCALLED_LIST = "tools/uncalled_libraries.txt"
# Product folders outside the layers that the face check reads.
FACE_FOLDERS = ["quenmark", "programs", "tools"]
AGGREGATES = {f"sv_{layer}" for layer, _ in LAYERS}
SOURCE_SUFFIXES = (".h", ".cpp", ".c")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
CALL = re.compile(r"\b(sv_library|target_link_libraries)\s*\(([^)]*)\)")


class Tree:
    """The groups in rank order and every source file of each layer."""

    def __init__(self):
        self.groups = []  # (name, layer, prefixes), lowest first
        self.files = {}  # layer -> set of paths relative to the layer folder
        self.notes = []
        self.clashes = set()
        for layer, groups in LAYERS:
            root = os.path.join(TOP, layer)
            files = set()
            for dirpath, dirs, names in os.walk(root):
                dirs.sort()
                rel_dir = os.path.relpath(dirpath, root).replace(os.sep, "/")
                for f in names:
                    if f.endswith(SOURCE_SUFFIXES):
                        files.add(f if rel_dir == "." else f"{rel_dir}/{f}")
            self.files[layer] = files
            listed = [p for _, prefixes in groups for p in prefixes]
            for name, prefixes in groups:
                self.groups.append((f"{layer}/{name}", layer, prefixes))
            if layer != "src0":
                # A new folder can start without an entry here; it ranks top of its layer until listed.
                for folder in sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d))):
                    if f"{folder}/" not in listed:
                        self.groups.append((f"{layer}/{folder}", layer, [f"{folder}/"]))
                        self.notes.append(f"{layer}/{folder}: not listed in LAYERS, ranked top of {layer}")
        self.rank = {name: i for i, (name, _, _) in enumerate(self.groups)}

    def group_of(self, layer, rel):
        # Longest matching prefix wins, so a sub-folder can be its own group.
        best, best_len = None, -1
        for name, g_layer, prefixes in self.groups:
            if g_layer != layer:
                continue
            for p in prefixes:
                if rel.startswith(p) and len(p) > best_len:
                    best, best_len = name, len(p)
        return best

    def resolve(self, layer, rel, target, where, violations):
        """The group of the file that `#include "target"` in layer/rel reads, or None outside the tree."""
        beside = os.path.normpath(os.path.join(os.path.dirname(rel), target)).replace(os.sep, "/")
        if beside in self.files[layer]:
            return self.group_of(layer, beside)
        owners = [l for l, _ in LAYERS if target in self.files[l]]
        if len(owners) > 1 and target not in self.clashes:
            self.clashes.add(target)
            violations.append(f"{where}: {target} exists in {' and '.join(owners)}")
        if owners:
            return self.group_of(owners[0], target)
        # Not in the tree (generated, or system): judge by its folder, own layer first.
        for l in [layer] + [l for l, _ in LAYERS if l != layer]:
            group = self.group_of(l, target)
            if group is not None:
                return group
        return None


def rule_of(src, dst):
    for froms, nevers, why in RULES:
        if src in froms and dst in nevers:
            return why
    return None


def include_edges(tree, violations):
    edges = {}
    allowed_used = set()
    exceptions_used = set()
    for layer, _ in LAYERS:
        for rel in sorted(tree.files[layer]):
            src = tree.group_of(layer, rel)
            if src is None:
                violations.append(f"{layer}/{rel}: in no group")
                continue
            with open(os.path.join(TOP, layer, rel), encoding="utf-8", errors="replace") as fh:
                for lineno, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    where = f"{layer}/{rel}:{lineno}"
                    dst = tree.resolve(layer, rel, m.group(1), where, violations)
                    if dst is None or dst == src:
                        continue
                    edges.setdefault((src, dst), []).append(where)
                    # A rule's fault gives its reason, so it comes before the order's.
                    why = rule_of(src, dst)
                    key = (f"{layer}/{rel}", m.group(1))
                    if why is not None and dst in DEVICE_GROUPS and key[0] in DEVICE_EXCEPTIONS:
                        exceptions_used.add(key[0])
                        why = None
                    if why is not None and key not in ALLOWED:
                        violations.append(f"{where}: {src} never includes {dst} ({m.group(1)}): {why}")
                        continue
                    if why is not None:
                        allowed_used.add(key)
                    if tree.rank[dst] > tree.rank[src]:
                        violations.append(f"{where}: {src} includes {m.group(1)} ({dst})")
    for file in sorted(set(DEVICE_EXCEPTIONS) - exceptions_used):
        violations.append(f"{file}: listed in DEVICE_EXCEPTIONS but includes no device header; take it off the list")
    for file, target in sorted(ALLOWED - allowed_used):
        tree.notes.append(f"allowed include no longer needed: {file} -> {target}")
    known = {name for name, _, _ in tree.groups}
    for g in sorted({g for froms, nevers, _ in RULES for g in froms + nevers} - known):
        tree.notes.append(f"a rule names {g}, which is no group")
    return edges


def face_includes(violations, notes):
    """Faults for files that include the face without an entry, and for entries no longer used."""
    face_layer, face_rel = FACE.split("/", 1)
    readers = set()
    for top in [layer for layer, _ in LAYERS] + FACE_FOLDERS:
        root = os.path.join(TOP, top)
        for dirpath, dirs, names in os.walk(root):
            dirs.sort()
            for name in sorted(names):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, TOP).replace(os.sep, "/")
                if rel == FACE:
                    continue
                with open(path, encoding="utf-8", errors="replace") as fh:
                    for lineno, line in enumerate(fh, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        beside = os.path.normpath(os.path.join(os.path.dirname(rel), m.group(1))).replace(os.sep, "/")
                        if m.group(1) != face_rel and beside != FACE:
                            continue
                        readers.add(rel)
                        if rel not in FACE_READERS:
                            violations.append(f"{rel}:{lineno}: includes the model's face {face_rel}; "
                                              "include the part it reads (Model/FieldModel<Part>.h)")
    for rel in sorted(FACE_READERS - readers):
        violations.append(f"face reader no longer includes it: {rel} (take it off FACE_READERS)")


def source_files(top):
    """Paths relative to TOP of every source file under the folder top."""
    found = set()
    for dirpath, dirs, names in os.walk(os.path.join(TOP, top)):
        dirs.sort()
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                found.add(os.path.relpath(os.path.join(dirpath, name), TOP).replace(os.sep, "/"))
    return found


def reached_by_programs():
    """The layers' files a program reaches through its includes and the sources of the headers included."""
    everything = set()
    for top in [layer for layer, _ in LAYERS] + PROGRAM_FOLDERS:
        everything |= source_files(top)
    includes = {}

    def included(rel):
        if rel not in includes:
            found = []
            with open(os.path.join(TOP, rel), encoding="utf-8", errors="replace") as fh:
                for line in fh:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    beside = os.path.normpath(os.path.join(os.path.dirname(rel), m.group(1))).replace(os.sep, "/")
                    if beside in everything:
                        found.append(beside)
                        continue
                    for layer, _ in LAYERS:
                        if f"{layer}/{m.group(1)}" in everything:
                            found.append(f"{layer}/{m.group(1)}")
                            break
            includes[rel] = found
        return includes[rel]

    # A source serves the header of its name, or of the longest part before an underscore
    # (ToolsViewConfigGps_ProgramGps.cpp serves ToolsViewConfigGps.h); else the headers of its own
    # folder that it includes.
    sources_of = {}
    for rel in sorted(everything):
        if rel.endswith(".h"):
            continue
        folder, name = os.path.split(rel)
        stem = name.rsplit(".", 1)[0]
        cuts = [stem] + [stem[:i] for i in range(len(stem) - 1, 0, -1) if stem[i] == "_"]
        headers = [f"{folder}/{c}.h" for c in cuts if f"{folder}/{c}.h" in everything][:1]
        if not headers:
            headers = [h for h in included(rel) if h.endswith(".h") and os.path.dirname(h) == folder]
        for header in headers:
            sources_of.setdefault(header, []).append(rel)
    seen = set()
    todo = sorted(f for f in everything if f.split("/", 1)[0] in PROGRAM_FOLDERS)
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.add(rel)
        todo.extend(included(rel))
        todo.extend(sources_of.get(rel, ()))
    return seen


def uncalled_files(tree, violations):
    """Faults for layer files no program reaches that are not on UNCALLED_LIST, and for stale entries."""
    product = set()
    for layer, _ in LAYERS:
        product |= {f"{layer}/{rel}" for rel in tree.files[layer]}
    reached = reached_by_programs()
    entries = []
    path = os.path.join(TOP, UNCALLED_LIST)
    if os.path.isfile(path):
        with open(path, encoding="utf-8") as fh:
            for lineno, line in enumerate(fh, 1):
                entry = line.split("#", 1)[0].strip()
                if entry:
                    entries.append((entry, lineno))
    else:
        violations.append(f"{UNCALLED_LIST}: missing; it lists the library files no program reaches")

    def covers(entry, rel):
        return rel.startswith(entry) if entry.endswith("/") else rel == entry

    for entry, lineno in entries:
        files = sorted(rel for rel in product if covers(entry, rel))
        where = f"{UNCALLED_LIST}:{lineno}"
        if not files:
            violations.append(f"{where}: {entry} names no file of the layers; take it off the list")
        called = [rel for rel in files if rel in reached]
        if called:
            violations.append(f"{where}: {entry} is reached by a program now ({called[0]}); take it off the list")
    for rel in sorted(product - reached):
        if not any(covers(entry, rel) for entry, _ in entries):
            violations.append(f"{rel}: reached by no program ({', '.join(PROGRAM_FOLDERS)}); call it from one, or "
                              f"list it in {UNCALLED_LIST} with why it is kept")


def cmake_files(layer):
    root = os.path.join(TOP, layer)
    paths = [os.path.join(root, "CMakeLists.txt")]
    for d in sorted(os.listdir(root)):
        sub = os.path.join(root, d, "CMakeLists.txt")
        if os.path.isfile(sub):
            paths.append(sub)
    return paths


def library_links(tree, violations):
    """{group: set of groups its library links directly} and {group: library}, from the CMake files."""
    lib_group, lib_deps, where = {}, {}, {}
    links_of = []  # (library, deps, where) of target_link_libraries calls
    for layer, _ in LAYERS:
        for path in cmake_files(layer):
            rel = os.path.relpath(path, TOP).replace(os.sep, "/")
            with open(path, encoding="utf-8") as fh:
                text = re.sub(r"#[^\n]*", "", fh.read())
            if "LINK_GROUP:RESCAN" in text:
                violations.append(f"{rel}: a rescanned link group hides library cycles; link each library to what it uses")
            for m in CALL.finditer(text):
                words = [w.strip('"') for w in re.split(r"[\s,]+|\$<[^:>]*:|>", m.group(2)) if w.strip('"')]
                if not words:
                    continue
                if m.group(1) == "target_link_libraries":
                    links_of.append((words[0], words[1:], rel))
                    continue
                section, dirs, deps = None, [], []
                for w in words[1:]:
                    if w in ("ROOT", "DIRS", "DEPS", "ONLY", "EXCLUDE"):
                        section = w
                    elif section == "DIRS":
                        dirs.append(w)
                    elif section == "DEPS":
                        deps.append(w)
                groups = {tree.group_of(layer, d + "/") for d in dirs}
                if len(groups) != 1 or None in groups:
                    violations.append(f"{rel}: {words[0]} is not one group's folders ({' '.join(dirs)})")
                    continue
                lib_group[words[0]] = groups.pop()
                lib_deps[words[0]] = deps
                where[words[0]] = rel
    for lib, deps, rel in links_of:
        if lib in lib_group:
            lib_deps[lib] += deps
    links = {}
    for lib, group in lib_group.items():
        links.setdefault(group, set())
        for dep in lib_deps[lib]:
            if dep in AGGREGATES:
                violations.append(f"{where[lib]}: {lib} links {dep}; name the libraries it uses")
                continue
            if dep not in lib_group:
                continue  # a system or Qt library
            dst = lib_group[dep]
            if dst == group:
                continue  # one folder split into two libraries while its files wait to move apart
            if tree.rank[dst] >= tree.rank[group]:
                violations.append(f"{where[lib]}: {lib} ({group}) links {dep} ({dst}), not below it")
            why = rule_of(group, dst)
            # The device exceptions' own group must still link the devices while the list holds a file of it.
            excepted = dst in DEVICE_GROUPS and any(f.startswith(group + "/") for f in DEVICE_EXCEPTIONS)
            if why is not None and not excepted:
                violations.append(f"{where[lib]}: {lib} ({group}) links {dep} ({dst}): {why}")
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
    global TOP
    args = sys.argv[1:]
    if "--root" in args:
        i = args.index("--root")
        if i + 1 >= len(args):
            print("--root needs a folder", file=sys.stderr)
            return 2
        TOP = os.path.abspath(args[i + 1])
    graph_only = "--graph" in sys.argv[1:]
    quiet = "--quiet" in sys.argv[1:]
    tree = Tree()
    violations = []
    edges = include_edges(tree, violations)
    face_includes(violations, tree.notes)
    uncalled_files(tree, violations)
    links = library_links(tree, violations)
    for (src, dst), where in sorted(edges.items()):
        # A group without a library (headers only) needs no link, nor does one include it through one.
        if src not in links or dst not in links:
            continue
        if tree.rank[dst] < tree.rank[src] and dst not in reachable(links, src):
            violations.append(f"{where[0]}: {src} includes {dst}, but its library does not link {dst}")
    if not quiet:
        # One line per group: what it includes, lowest first, with the number of include lines.
        for name, _, _ in tree.groups:
            outs = sorted((tree.rank[d], d, len(w)) for (s, d), w in edges.items() if s == name)
            parts = [f"{d} ({n}){' UP' if r > tree.rank[name] else ''}" for r, d, n in outs]
            lib = "" if name in links else " [headers only]"
            print(f"{name}{lib} -> {', '.join(parts) if parts else '-'}")
        for note in tree.notes:
            print(f"note: {note}")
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
