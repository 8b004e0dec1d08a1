#!/usr/bin/env python3
"""Rewrites includes of the retired catch-all headers into the focused headers a file uses.

QtGUI/QuenmarkCommon.h became QtGUI/ScreenMetrics.h, QtGUI/ConsoleVariant.h, QtGUI/ReportLaunch.h,
App/ReportOutcome.h and App/UsbFolders.h; the accessors of ConfigSettings/ConfigSettings.h moved to one header per
settings group (ConfigSettings/<Group>Settings.h, keys in <Group>Settings.def), and
ConfigSettings/SettingsValueEnums.h into the group headers. For each file that still includes one
of the old names, the include is replaced by the headers whose names the file uses (sorted into
its include block when that block was sorted). ConfigSettings.h stays where the file uses the
store itself (setting by name, commitAll, ...). Files it cannot decide are listed; build after.

    tools/focus_includes.py [files...]   # default: every source file of the tree
"""
import os
import re
import sys

TOP = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
CS = os.path.join(TOP, "src2", "ConfigSettings")
SCAN = ["src0", "src1", "src2", "quenmark", "programs", "tests", "tools", "bench"]
STORE = "manager initAll toString updateAll commitAll setting isSetting settings".split()


def names_in_header(path):
    text = re.sub(r"//.*", "", open(path).read())
    names = set(re.findall(r"\b(\w+)\s*\([^;{)]*\)\s*;", text))
    for body in re.findall(r"enum\s+(\w+)", text):
        names.add(body)
    for body in re.findall(r"enum[^{;]*\{([^}]*)\}", text):
        names |= set(re.findall(r"(\w+)\s*(?:=[^,]*)?,?", body))
    return {n for n in names if len(n) > 2}


def common_headers():
    out = {}
    for inc in ("QtGUI/ScreenMetrics.h", "QtGUI/ConsoleVariant.h", "QtGUI/ReportLaunch.h", "App/ReportOutcome.h",
                "App/UsbFolders.h"):
        out[inc] = names_in_header(os.path.join(TOP, "src2", inc))
    return out


def settings_groups():
    """namespace group -> header, top-level accessor -> header, enum class -> header"""
    groups, tops, enums = {}, {}, {}
    for f in sorted(os.listdir(CS)):
        if not f.endswith("Settings.def"):
            continue
        header = "ConfigSettings/" + f[:-4] + ".h"
        table = open(os.path.join(CS, f)).read()
        for g in re.findall(r"SV_KEYN?\((\w+),", table):
            groups[g] = header
        for a in re.findall(r"SV_TOP\((\w+),", table):
            tops[a] = header
        for c in re.findall(r"\b(SettingsValueEnum\w+)", table):
            enums[c] = header
    return groups, tops, enums


def aliases(text):
    """(alias, sub-namespace or '') for `namespace X = ConfigSettings[::G];`"""
    return re.findall(r"namespace (\w+) = ConfigSettings(?:::(\w+))?;", text)


def settings_needs(text):
    groups, tops, enums = settings_groups()
    al = aliases(text)
    whole = ["ConfigSettings"] + [a for a, sub in al if not sub]
    uses_ns = "using namespace ConfigSettings;" in text
    need = set()
    for g, header in groups.items():
        pats = [rf"\b{w}::{g}::" for w in whole] + [rf"\b{a}::" for a, sub in al if sub == g]
        if uses_ns:
            pats.append(rf"(?<![:\w]){g}::")
        if any(re.search(p, text) for p in pats):
            need.add(header)
    for a, header in tops.items():
        if re.search(rf"\b{a}\(", text):
            need.add(header)
    for c, header in enums.items():
        if re.search(rf"\b{c}\b", text):
            need.add(header)
    if any(re.search(rf"\b{w}::{s}\(", text) for w in whole for s in STORE):
        need.add("ConfigSettings/ConfigSettings.h")
    return need


def common_needs(text, table):
    qualified = re.findall(r"(?:\bQC|Quenmark::Common|\bCommon)::(\w+)", text)
    return {inc for inc, names in table.items() if any(q in names for q in qualified)}


def replace(lines, index, new):
    """Puts new includes in place of lines[index], keeping a sorted block sorted."""
    j = index
    while j > 0 and lines[j - 1].startswith('#include "'):
        j -= 1
    k = index + 1
    while k < len(lines) and lines[k].startswith('#include "'):
        k += 1
    block = lines[j:k]
    was_sorted = block == sorted(block)
    tail_sorted = block[1:] == sorted(block[1:])
    others = [l for i, l in enumerate(lines) if l.startswith('#include "') and i != index]
    new = [l for l in new if l not in others]
    lines[index : index + 1] = new
    k += len(new) - 1
    if was_sorted:
        lines[j:k] = sorted(lines[j:k])
    elif tail_sorted and k - j > 1:
        lines[j + 1 : k] = sorted(lines[j + 1 : k])


def rewrite(path, table):
    text = open(path).read()
    lines = text.split("\n")
    changed = False
    for old in ('"QtGUI/QuenmarkCommon.h"', '"QuenmarkCommon.h"', '"ConfigSettings/ConfigSettings.h"',
                '"ConfigSettings/SettingsValueEnums.h"'):
        at = [i for i, l in enumerate(lines) if l.strip() == "#include " + old]
        if not at:
            continue
        body = "\n".join(l for l in lines if not l.startswith("#include"))
        if "QuenmarkCommon" in old:
            need = common_needs(body, table)
            if os.path.dirname(path).endswith("QtGUI") and old == '"QuenmarkCommon.h"':
                need = {n.split("/")[1] if n.startswith("QtGUI/") else n for n in need}
        else:
            need = settings_needs(body)
            if old.endswith('ConfigSettings.h"') and not need and re.search(r"\bSettingsValue\w+", body):
                print("decide by hand (value classes only):", os.path.relpath(path, TOP))
        if old.endswith('SettingsValueEnums.h"'):
            need = {n for n in need if n != "ConfigSettings/ConfigSettings.h"}
        replace(lines, at[0], [f'#include "{n}"' for n in sorted(need)])
        changed = True
    if changed and "\n".join(lines) != text:
        open(path, "w").write("\n".join(lines))
        print("rewrote", os.path.relpath(path, TOP))


def main(argv):
    table = common_headers()
    files = [os.path.abspath(a) for a in argv]
    if not files:
        for d in SCAN:
            for root, dirs, names in os.walk(os.path.join(TOP, d)):
                dirs.sort()
                files += [os.path.join(root, n) for n in sorted(names) if n.endswith((".cpp", ".h"))]
    for f in files:
        if os.path.basename(os.path.dirname(f)) == "ConfigSettings" and "/src2/" in f:
            continue
        rewrite(f, table)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
