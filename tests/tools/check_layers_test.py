#!/usr/bin/env python3
"""The include check on small trees: the order, the never-include rules, the allow-list, the
readers of the model's face and the library files no program reaches."""
import contextlib
import io
import os
import sys
import tempfile
import types
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.normpath(os.path.join(HERE, "..", "..", "tools", "check_layers.py"))

# A small stand-in for the real table: the rules below name these groups.
FIXTURE_LAYERS = [
    ("src0", [("Tools", ["Tools/"])]),
    ("src1", [("Platform", ["Platform/", "LibSVFamily/"]), ("HardwareQt", ["HardwareQt/"]), ("Model", ["Model/"])]),
    ("src2", [
        ("Widgets", ["Widgets/"]),
        ("MapBinding", ["MapBinding/"]),
        ("Jobs", ["Jobs/"]),
        ("Controllers", ["Controllers/"]),
        ("Reports", ["Reports/"]),
        ("ToolsPages", ["ToolsPages/"]),
        ("Screens", ["Screens/"]),
    ]),
]

CLEAN = {
    "src0/Tools/Clock.h": "",
    "src1/Model/Model.h": '#include "Tools/Clock.h"\n',
    "src2/Widgets/Popup.h": "",
    "src2/MapBinding/Driver.cpp": '#include "Model/Model.h"\n',
    "src2/Jobs/Job.cpp": '#include "Model/Model.h"\n',
    "src2/Controllers/Arbiter.cpp": '#include "Jobs/Job.h"\n#include "MapBinding/Listener.h"\n',
    "src2/Controllers/Arbiter.h": "",
    "src2/MapBinding/Listener.h": "",
    "src2/Jobs/Job.h": "",
    "src2/Reports/Report.cpp": '#include "Jobs/Job.h"\n',
    "src2/Screens/Main.cpp": '#include "Widgets/Popup.h"\n#include "Controllers/Arbiter.h"\n',
}


def load():
    # A fresh copy each time: the tests replace its tables.
    module = types.ModuleType("check_layers_under_test")
    module.__file__ = SCRIPT
    with open(SCRIPT) as f:
        exec(compile(f.read(), SCRIPT, "exec"), module.__dict__)
    module.LAYERS = FIXTURE_LAYERS
    module.AGGREGATES = {f"sv_{layer}" for layer, _ in FIXTURE_LAYERS}
    return module


class CheckLayers(unittest.TestCase):
    def run_check(self, extra=None, allowed=(), device_exceptions=None, face_readers=(), programs=False):
        files = dict(CLEAN)
        files.update(extra or {})
        with tempfile.TemporaryDirectory() as root:
            for layer in ("src0", "src1", "src2"):
                os.makedirs(os.path.join(root, layer))
                open(os.path.join(root, layer, "CMakeLists.txt"), "w").close()
            for rel, text in files.items():
                path = os.path.join(root, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w") as fh:
                    fh.write(text)
            module = load()
            module.ALLOWED = set(allowed)
            module.DEVICE_EXCEPTIONS = dict(device_exceptions or {})
            module.FACE_READERS = set(face_readers)
            if not programs:
                # The other rules' trees hold no program; their files are nobody's concern here.
                module.uncalled_files = lambda tree, violations: None
            out, err = io.StringIO(), io.StringIO()
            saved = sys.argv
            sys.argv = [SCRIPT, "--root", root]
            try:
                with contextlib.redirect_stdout(out), contextlib.redirect_stderr(err):
                    code = module.main()
            finally:
                sys.argv = saved
            return code, out.getvalue(), err.getvalue()

    def test_clean_tree_passes(self):
        code, out, err = self.run_check()
        self.assertEqual(code, 0, err)
        self.assertNotIn("no group", out)

    def test_each_rule_catches_its_include(self):
        cases = [
            ("src2/MapBinding/Driver.cpp", "Controllers/Arbiter.h", "src2/MapBinding never includes src2/Controllers"),
            ("src2/Jobs/Job.cpp", "Widgets/Popup.h", "src2/Jobs never includes src2/Widgets"),
            ("src2/Controllers/Arbiter.cpp", "Widgets/Popup.h", "src2/Controllers never includes src2/Widgets"),
            ("src2/Reports/Report.cpp", "Widgets/Popup.h", "src2/Reports never includes src2/Widgets"),
            ("src2/Reports/Report.cpp", "Model/Model.h", "src2/Reports never includes src1/Model"),
            ("src2/Reports/Report.cpp", "MapBinding/Listener.h", "src2/Reports never includes src2/MapBinding"),
        ]
        for where, target, fault in cases:
            with self.subTest(where=where, target=target):
                code, _, err = self.run_check({where: f'#include "{target}"\n'})
                self.assertEqual(code, 1)
                self.assertIn(f"{where}:1: {fault} ({target})", err)

    def test_a_rule_holds_for_the_libraries_links_too(self):
        cmake = {
            "src1/CMakeLists.txt": "sv_library(svModel ROOT r DIRS Model DEPS svTools)\n",
            "src2/CMakeLists.txt": "sv_library(svJobs ROOT r DIRS Jobs DEPS svModel)\n"
                                   "sv_library(svReports ROOT r DIRS Reports DEPS svJobs)\n",
        }
        code, _, err = self.run_check(cmake)
        self.assertEqual(code, 0, err)
        cmake["src2/CMakeLists.txt"] += "target_link_libraries(svReports PUBLIC svModel)\n"
        code, _, err = self.run_check(cmake)
        self.assertEqual(code, 1)
        self.assertIn("src2/CMakeLists.txt: svReports (src2/Reports) links svModel (src1/Model): reports work", err)

    def test_an_include_going_up_is_still_a_fault(self):
        code, _, err = self.run_check({"src2/Widgets/Popup.cpp": '#include "Screens/Main.h"\n',
                                       "src2/Screens/Main.h": ""})
        self.assertEqual(code, 1)
        self.assertIn("src2/Widgets/Popup.cpp:1: src2/Widgets includes Screens/Main.h (src2/Screens)", err)

    def test_allowed_include_passes_and_a_stale_entry_is_named(self):
        bad = {"src2/Jobs/Job.cpp": '#include "Widgets/Popup.h"\n'}
        code, _, err = self.run_check(bad, allowed={("src2/Jobs/Job.cpp", "Widgets/Popup.h")})
        self.assertEqual(code, 0, err)
        code, out, _ = self.run_check(allowed={("src2/Jobs/Job.cpp", "Widgets/Popup.h")})
        self.assertEqual(code, 0)
        self.assertIn("allowed include no longer needed: src2/Jobs/Job.cpp -> Widgets/Popup.h", out)

    def test_screens_reach_devices_only_through_listed_exceptions(self):
        device = {"src1/Platform/Gps.h": "", "src1/HardwareQt/Steer.h": ""}
        for target in ("Platform/Gps.h", "LibSVFamily/Gps.h", "HardwareQt/Steer.h"):
            for where in ("src2/Screens/Bar.cpp", "src2/ToolsPages/Page.cpp"):
                with self.subTest(where=where, target=target):
                    code, _, err = self.run_check({**device, where: f'#include "{target}"\n'})
                    self.assertEqual(code, 1)
                    self.assertIn(f"{where}:1: {where.split('/')[0]}/{where.split('/')[1]} never includes src1/", err)
        listed = {"src2/Screens/Bar.cpp": "a device view"}
        code, _, err = self.run_check({**device, "src2/Screens/Bar.cpp": '#include "HardwareQt/Steer.h"\n'},
                                      device_exceptions=listed)
        self.assertEqual(code, 0, err)
        # A listed file that no longer includes a device header must leave the list.
        code, _, err = self.run_check({**device, "src2/Screens/Bar.cpp": '#include "Controllers/Arbiter.h"\n'},
                                      device_exceptions=listed)
        self.assertEqual(code, 1)
        self.assertIn("src2/Screens/Bar.cpp: listed in DEVICE_EXCEPTIONS but includes no device header", err)
        # The controllers themselves act on the board.
        code, _, err = self.run_check({**device, "src2/Controllers/Arbiter.cpp": '#include "HardwareQt/Steer.h"\n'})
        self.assertEqual(code, 0, err)

    def test_only_the_listed_readers_include_the_face(self):
        face = {
            "src1/Model/FieldApplicationModel.h": '#include "Tools/Clock.h"\n',
            "src1/Model/FieldApplicationModel.cpp": '#include "FieldApplicationModel.h"\n',
            "quenmark/Stack.cpp": '#include "Model/Model.h"\n#include "Model/FieldApplicationModel.h"\n',
            "src2/Jobs/Job.cpp": '#include "Model/FieldApplicationModel.h"\n',
        }
        readers = {"src1/Model/FieldApplicationModel.cpp", "quenmark/Stack.cpp"}
        code, out, err = self.run_check(face, face_readers=readers | {"src2/Jobs/Job.cpp"})
        self.assertEqual(code, 0, err)
        self.assertNotIn("face reader", out)
        # A new reader, in a layer or beside it, in either spelling, is a fault.
        cases = [
            ("src2/Jobs/Job.cpp", '#include "Model/FieldApplicationModel.h"\n'),
            ("src1/Model/Part.cpp", '#include "Tools/Clock.h"\n#include "FieldApplicationModel.h"\n'),
            ("tools/day/main.cpp", '#include "Model/FieldApplicationModel.h"\n'),
        ]
        for where, text in cases:
            with self.subTest(where=where):
                code, _, err = self.run_check({**face, where: text}, face_readers=readers)
                self.assertEqual(code, 1)
                self.assertIn(f"{where}:{text.count(chr(10))}: includes the model's face", err)
        # A reader that moved to a part leaves an entry to take off.
        code, out, err = self.run_check({**face, "src2/Jobs/Job.cpp": '#include "Model/Model.h"\n'},
                                        face_readers=readers | {"src2/Jobs/Job.cpp"})
        self.assertEqual(code, 1)
        self.assertIn("face reader no longer includes it: src2/Jobs/Job.cpp", err)

    def test_a_file_no_program_reaches_must_be_listed(self):
        # The console reaches the arbiter's header, so its source, and through them the job and the
        # model; a part source serves its header (Job_Store.cpp), and a source without a header of its
        # own serves the headers of its folder it includes (JobLoad.cpp). A tool reaching the report
        # does not count: tools are no program of the product.
        tree = {
            "quenmark/main.cpp": '#include "Controllers/Arbiter.h"\n',
            "src2/Jobs/Job_Store.cpp": "",
            "src2/Jobs/JobLoad.cpp": '#include "Jobs/Job.h"\n',
            "src2/Reports/Report.h": "",
            "tools/day/main.cpp": '#include "Reports/Report.h"\n',
        }
        listed = ("# kept for later\n"
                  "src2/Widgets/Popup.h\n"
                  "src2/MapBinding/Driver.cpp  # no header of its own, and its folder's is not included\n"
                  "src2/Reports/\n"
                  "src2/Screens/Main.cpp\n")
        code, _, err = self.run_check({**tree, "tools/uncalled_libraries.txt": listed}, programs=True)
        self.assertEqual(code, 0, err)
        cases = [
            # A new file no program reaches.
            ({"src2/Jobs/Unused.h": ""}, listed,
             "src2/Jobs/Unused.h: reached by no program (quenmark, programs); call it from one, or list it"),
            # A listed file a program now reaches.
            ({"programs/tool/main.cpp": '#include "Widgets/Popup.h"\n'}, listed,
             "tools/uncalled_libraries.txt:2: src2/Widgets/Popup.h is reached by a program now "
             "(src2/Widgets/Popup.h); take it off the list"),
            # A listed folder of which a program now reaches one file.
            ({"quenmark/report.cpp": '#include "Reports/Report.h"\n'}, listed,
             "tools/uncalled_libraries.txt:4: src2/Reports/ is reached by a program now"),
            # An entry naming no file.
            ({}, listed + "src2/Jobs/Gone.cpp\n",
             "tools/uncalled_libraries.txt:6: src2/Jobs/Gone.cpp names no file of the layers"),
            # An entry left out.
            ({}, listed.replace("src2/Screens/Main.cpp\n", ""), "src2/Screens/Main.cpp: reached by no program"),
        ]
        for extra, text, fault in cases:
            with self.subTest(fault=fault):
                code, _, err = self.run_check({**tree, **extra, "tools/uncalled_libraries.txt": text}, programs=True)
                self.assertEqual(code, 1)
                self.assertIn(fault, err)
        code, _, err = self.run_check(tree, programs=True)
        self.assertEqual(code, 1)
        self.assertIn("tools/uncalled_libraries.txt: missing", err)

    def test_a_rule_on_a_missing_group_is_a_note(self):
        module = load()
        module.LAYERS = [(layer, [g for g in groups if g[0] != "MapBinding"]) for layer, groups in FIXTURE_LAYERS]
        with tempfile.TemporaryDirectory() as root:
            for layer in ("src0", "src1", "src2"):
                os.makedirs(os.path.join(root, layer))
                open(os.path.join(root, layer, "CMakeLists.txt"), "w").close()
            module.TOP = root
            tree = module.Tree()
            module.include_edges(tree, [])
            self.assertIn("a rule names src2/MapBinding, which is no group", tree.notes)


if __name__ == "__main__":
    unittest.main()
