#!/usr/bin/env python3
"""The shipped translation catalogues: keep them in step with the code, and check that they are whole.

    translations.py --lupdate PATH update   rewrite every catalogue from the sources (new texts come in
                                            unfinished, gone ones leave); then translate the new ones
    translations.py --lupdate PATH check    fail on any text a catalogue lacks or leaves unfinished

A catalogue is shipped only when complete: every text of its sources translated, none left empty or
unfinished, none kept for a text the code no longer has, and every translation carrying the same
placeholders (%1, %L2), HTML tags, line breaks and accelerators as its source. The US English
catalogue is the exception: the sources are written in it, so it carries only the texts that must
differ from their source (its own name and word for "Language") and any plural forms.
"""

import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Catalogue name prefix -> (folder of the catalogues, source folders lupdate reads).
CATALOGUES = {
    "quenmark": ("src2/Widgets/translations", ["src1", "src2", "quenmark"]),
    # The report program's own: its pages and map files.
    "dravel": ("src2/Reports/translations", ["programs/dravel", "src2/Reports"]),
}

SOURCE_LANGUAGE = "en_US"

PLACEHOLDER = re.compile(r"%L?\d+")
TAG = re.compile(r"</?([A-Za-z][A-Za-z0-9]*)[^>]*>")
ACCELERATOR = re.compile(r"&(?!&|\s|[A-Za-z]+;|#)")


def catalogues(root=ROOT, table=None):
    for prefix, (folder, sources) in (table or CATALOGUES).items():
        full = os.path.join(root, folder)
        for name in sorted(os.listdir(full)):
            if name.startswith(prefix + "_") and name.endswith(".ts"):
                yield os.path.join(full, name), [os.path.join(root, s) for s in sources]


def run_lupdate(lupdate, sources, ts_file, keep_obsolete):
    args = [lupdate, "-silent", "-locations", "none", "-extensions", "cpp,h"]
    if not keep_obsolete:
        args.append("-no-obsolete")
    args += sources + ["-ts", ts_file]
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise SystemExit("lupdate failed on %s:\n%s%s" % (ts_file, result.stdout, result.stderr))


def language_of(tree):
    return tree.getroot().get("language", "")


def messages(tree):
    for context in tree.getroot().iter("context"):
        name = context.findtext("name") or ""
        for message in context.iter("message"):
            yield name, message


def describe(context, message):
    text = (message.findtext("source") or "").replace("\n", "\\n")
    comment = message.findtext("comment")
    return "%s: \"%s\"%s" % (context, text, " (%s)" % comment if comment else "")


def translations_of(message):
    translation = message.find("translation")
    if translation is None:
        return []
    forms = translation.findall("numerusform")
    if forms:
        return [f.text or "" for f in forms]
    return [translation.text or ""]


def entry_faults(tree):
    """What is wrong with the entries themselves, one line each."""
    faults = []
    for context, message in messages(tree):
        translation = message.find("translation")
        kind = translation.get("type") if translation is not None else "missing"
        if kind in ("unfinished", "vanished", "obsolete", "missing"):
            faults.append("%s: %s" % (kind, describe(context, message)))
            continue
        source = message.findtext("source") or ""
        for text in translations_of(message):
            if not text.strip() and source.strip():
                faults.append("empty: %s" % describe(context, message))
                continue
            if collections.Counter(PLACEHOLDER.findall(source)) != collections.Counter(PLACEHOLDER.findall(text)):
                faults.append("placeholders differ: %s -> \"%s\"" % (describe(context, message), text))
            if collections.Counter(TAG.findall(source)) != collections.Counter(TAG.findall(text)):
                faults.append("HTML tags differ: %s -> \"%s\"" % (describe(context, message), text))
            if source.count("\n") != text.count("\n"):
                faults.append("line breaks differ: %s -> \"%s\"" % (describe(context, message), text))
            if bool(ACCELERATOR.search(source)) != bool(ACCELERATOR.search(text)):
                faults.append("accelerator differs: %s -> \"%s\"" % (describe(context, message), text))
    return faults


def freshness_faults(lupdate, path, sources, source_language):
    """What lupdate would change: texts the catalogue lacks, and entries for texts that are gone."""
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        copy = os.path.join(folder, os.path.basename(path))
        shutil.copyfile(path, copy)
        run_lupdate(lupdate, sources, copy, keep_obsolete=True)
        for context, message in messages(ET.parse(copy)):
            translation = message.find("translation")
            kind = translation.get("type") if translation is not None else None
            if kind in ("vanished", "obsolete"):
                faults.append("no longer in the code: %s" % describe(context, message))
            elif kind == "unfinished":
                # The source-language catalogue needs only the plural forms of the texts it lacks.
                if source_language and message.get("numerus") != "yes":
                    continue
                faults.append("not translated: %s" % describe(context, message))
    return faults


def catalogue_faults(lupdate, path, sources):
    """Every fault of one catalogue; none when it may be shipped."""
    tree = ET.parse(path)
    source_language = language_of(tree) == SOURCE_LANGUAGE
    return entry_faults(tree) + freshness_faults(lupdate, path, sources, source_language)


def check(lupdate):
    failed = False
    count = 0
    for path, sources in catalogues():
        faults = catalogue_faults(lupdate, path, sources)
        entries = sum(1 for _ in messages(ET.parse(path)))
        count += 1
        name = os.path.relpath(path, ROOT)
        if faults:
            failed = True
            print("%s is not complete (%d faults):" % (name, len(faults)))
            for fault in faults:
                print("  " + fault)
        else:
            print("%s: %d entries, complete" % (name, entries))
    if count == 0:
        print("no catalogues found")
        return 1
    return 1 if failed else 0


def update(lupdate):
    for path, sources in catalogues():
        if language_of(ET.parse(path)) == SOURCE_LANGUAGE:
            continue
        run_lupdate(lupdate, sources, path, keep_obsolete=False)
        print("updated %s" % os.path.relpath(path, ROOT))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--lupdate", default="/usr/lib/qt6/bin/lupdate" if os.path.exists("/usr/lib/qt6/bin/lupdate") else shutil.which("lupdate"))
    parser.add_argument("action", choices=["check", "update"])
    options = parser.parse_args()
    return check(options.lupdate) if options.action == "check" else update(options.lupdate)


if __name__ == "__main__":
    sys.exit(main())
