#!/usr/bin/env python3
"""The layer check on small trees of its own: each case writes a table and a few files, runs the check and
compares what it refuses."""
import importlib.util
import os
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("check_layers", os.path.join(HERE, "check-layers.py"))
check_layers = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(check_layers)

# A low layer, two siblings over it (store may use heroes, menu may use store), a nested folder with a row of
# its own, and a suite over its fixture.
TABLE = """\
# folder          target        uses
platform/core     core
heroes            heroes        platform/core
heroes/inner      inner
                                platform/core
store             store         heroes
ads               ads           store
menu              menu          ads
tests/fixtures/a  fixtures_a    heroes
tests/heroes      tests_heroes  heroes tests/fixtures/a
tests/store       tests_store   store
"""


def quoted(name):
    return name if name.startswith("<") else f'"{name}"'


def run(files, table=TABLE):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "layers.txt"), "w", encoding="utf-8") as f:
            f.write(table)
        for path, includes in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                f.write("#pragma once\n" + "".join(f"#include {quoted(name)}\n" for name in includes))
        return check_layers.check(root)


class LayerCheck(unittest.TestCase):
    def test_includes(self):
        # (file, what it includes, the start of the refusal or None)
        cases = [
            ("store/A.h", "heroes/H.h", None),
            ("store/A.h", "platform/core/C.h", None),  # through heroes
            ("menu/M.h", "heroes/H.h", None),  # through ads and store
            ("store/A.h", "store/sub/B.h", None),
            # a subfolder without a row of its own is its layer
            ("store/sub/B.h", "store/A.h", None),
            ("store/sub/B.h", "heroes/H.h", None),
            ("store/sub/B.h", "menu/M.h", "store/sub/B.h:2: store includes menu/M.h"),
            ("store/A.h", "<vector>", None),
            ("store/A.h", "Beside.h", None),
            ("heroes/inner/I.h", "platform/core/C.h", None),
            ("tests/heroes/T.cpp", "tests/fixtures/a/F.h", None),
            ("tests/heroes/T.cpp", "platform/core/C.h", None),
            # siblings over one layer: store and menu each use heroes, neither the other's folder
            ("store/A.h", "menu/M.h", "store/A.h:2: store includes menu/M.h"),
            ("ads/A.h", "menu/M.h", "ads/A.h:2: ads includes menu/M.h"),
            ("heroes/H.h", "store/A.h", "heroes/H.h:2: heroes includes store/A.h"),
            # a nested folder with a row is not part of the one above: it uses only what its row says
            ("heroes/inner/I.h", "heroes/H.h", "heroes/inner/I.h:2: heroes/inner includes heroes/H.h"),
            ("heroes/H.h", "heroes/inner/I.h", "heroes/H.h:2: heroes includes heroes/inner/I.h"),
            ("tests/store/T.cpp", "tests/heroes/U.h", "tests/store/T.cpp:2: tests/store includes tests/heroes/U.h"),
            ("tests/store/T.cpp", "tests/fixtures/a/F.h", "tests/store/T.cpp:2: tests/store includes"),
            ("tests/fixtures/a/F.h", "store/A.h", "tests/fixtures/a/F.h:2: tests/fixtures/a includes store/A.h"),
            ("tests/other/T.cpp", "heroes/H.h", "tests/other/T.cpp: its folder has no row"),
            ("platform/Loose.h", "heroes/H.h", None),  # platform itself has no row: not checked
        ]
        for path, include, refusal in cases:
            with self.subTest(path=path, include=include):
                bad = run({path: [include]})
                if refusal is None:
                    self.assertEqual(bad, [])
                else:
                    self.assertEqual(len(bad), 1, bad)
                    self.assertTrue(bad[0].startswith(refusal), bad[0])

    def test_the_tree_is_not_a_line(self):
        # Ranked in a line, the later of two siblings could include the earlier; arena and menu both stand
        # over store, and each refuses the other.
        table = TABLE + "arena  arena  store\n"
        bad = run({"arena/R.h": ["menu/M.h"], "menu/M.h": ["arena/R.h"]}, table)
        self.assertEqual(len(bad), 2, bad)

    def test_the_table_itself(self):
        cases = [
            ("a  ta  b\nb  tb  a\n", "a loop of uses"),
            ("a  ta  nowhere\n", "a uses nowhere, which has no row"),
            ("a  ta\na  tb\n", "a has a second row"),
            ("a\n", "a row names its folder and its target"),
            ("  a  ta\n", "an indented line with no row above"),
            ("a  ta  a\n", "a uses itself"),
        ]
        for table, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(check_layers.TableError) as raised:
                    run({}, table)
                self.assertIn(message, str(raised.exception))

    def test_a_file_directly_in_the_engine_is_refused(self):
        bad = run({"platform/engine/Loose.cpp": []}, TABLE + "platform/engine/core  ecore\n")
        self.assertEqual(bad, ["platform/engine/Loose.cpp: belongs in one of the engine's subfolders"])


if __name__ == "__main__":
    unittest.main()
