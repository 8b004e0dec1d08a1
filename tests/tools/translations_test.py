#!/usr/bin/env python3
"""The catalogue check on a small source tree: each way a catalogue can fall short is found, and a
whole one passes. Usage: translations_test.py LUPDATE"""
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.normpath(os.path.join(HERE, "..", "..", "tools", "translations.py"))
LUPDATE = "/usr/lib/qt6/bin/lupdate"

sys.path.insert(0, os.path.dirname(SCRIPT))
import translations  # noqa: E402  (the tool beside the sources)

SOURCE = """#include <QObject>
class Page : public QObject
{
    Q_OBJECT
public:
    void retranslate()
    {
        tr("Section");
        tr("Range is %L1 through %L2 meters.");
        tr("Please wait.\\nDo not remove USB drive.");
        tr("<b>Warning</b>");
        tr("&Save");
        tr("Lookahead", "setting label");
    }
};
"""

# The German for each text of SOURCE, in the catalogue's own spelling.
WHOLE = [
    ("Section", None, "Teilbreite"),
    ("Range is %L1 through %L2 meters.", None, "Bereich: %L1 bis %L2 Meter."),
    ("Please wait.\nDo not remove USB drive.", None, "Bitte warten.\nUSB-Stick nicht entfernen."),
    ("<b>Warning</b>", None, "<b>Warnung</b>"),
    ("&Save", None, "&Speichern"),
    ("Lookahead", "setting label", "Vorausschau"),
]


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def catalogue(entries, language="de_DE"):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<!DOCTYPE TS>",
             '<TS version="2.1" language="%s">' % language, "<context>", "    <name>Page</name>"]
    for source, comment, translation, kind in entries:
        lines.append("    <message>")
        lines.append("        <source>%s</source>" % escape(source))
        if comment:
            lines.append("        <comment>%s</comment>" % comment)
        attribute = ' type="%s"' % kind if kind else ""
        lines.append("        <translation%s>%s</translation>" % (attribute, escape(translation)))
        lines.append("    </message>")
    lines += ["</context>", "</TS>", ""]
    return "\n".join(lines)


def whole_with(replace=None, drop=None, add=()):
    entries = []
    for source, comment, translation in WHOLE:
        if source == drop:
            continue
        kind = None
        if replace and source in replace:
            translation, kind = replace[source]
        entries.append((source, comment, translation, kind))
    return entries + list(add)


class CatalogueCheck(unittest.TestCase):
    def faults(self, text):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, "src", "Page"))
            with open(os.path.join(root, "src", "Page", "Page.h"), "w") as f:
                f.write(SOURCE)
            os.makedirs(os.path.join(root, "ts"))
            path = os.path.join(root, "ts", "app_de.ts")
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            table = {"app": ("ts", ["src"])}
            found = list(translations.catalogues(root, table))
            self.assertEqual(len(found), 1)
            return translations.catalogue_faults(LUPDATE, *found[0])

    def test_a_whole_catalogue_passes(self):
        self.assertEqual(self.faults(catalogue(whole_with())), [])

    def test_each_shortfall_is_found(self):
        cases = [
            ("unfinished", whole_with(replace={"Section": ("Teilbreite", "unfinished")}), "unfinished: Page: \"Section\""),
            ("empty", whole_with(replace={"Section": ("", None)}), "empty: Page: \"Section\""),
            ("new text in the code", whole_with(drop="Section"), "not translated: Page: \"Section\""),
            ("text gone from the code", whole_with(add=[("Boom", None, "Gestänge", None)]),
             "no longer in the code: Page: \"Boom\""),
            ("kept as vanished", whole_with(add=[("Boom", None, "Gestänge", "vanished")]), "vanished: Page: \"Boom\""),
            ("placeholder lost", whole_with(replace={"Range is %L1 through %L2 meters.": ("Bereich: %L1 Meter.", None)}),
             "placeholders differ"),
            ("placeholder made plain", whole_with(
                replace={"Range is %L1 through %L2 meters.": ("Bereich: %1 bis %L2 Meter.", None)}),
             "placeholders differ"),
            ("line break lost", whole_with(
                replace={"Please wait.\nDo not remove USB drive.": ("Bitte warten. USB-Stick nicht entfernen.", None)}),
             "line breaks differ"),
            ("tag lost", whole_with(replace={"<b>Warning</b>": ("Warnung", None)}), "HTML tags differ"),
            ("accelerator lost", whole_with(replace={"&Save": ("Speichern", None)}), "accelerator differs"),
            ("comment ignored", [e for e in whole_with() if e[0] != "Lookahead"] + [("Lookahead", None, "X", None)],
             "not translated: Page: \"Lookahead\" (setting label)"),
        ]
        for name, entries, expected in cases:
            with self.subTest(name):
                faults = self.faults(catalogue(entries))
                self.assertTrue(any(expected in fault for fault in faults), "%s not in %s" % (expected, faults))

    def test_the_source_language_carries_only_what_differs(self):
        own = [("Section", None, "Section", None)]
        self.assertEqual(self.faults(catalogue(own, language="en_US")), [])
        gone = own + [("Boom", None, "Boom", None)]
        self.assertTrue(any("no longer in the code" in f for f in self.faults(catalogue(gone, language="en_US"))))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        LUPDATE = sys.argv.pop(1)
    unittest.main()
