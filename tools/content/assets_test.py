"""--check on a small tree of files: a file that differs or is missing fails it, and so does a stale
one, a file in a folder the generator owns that it no longer writes; hand-written files, files of
other kinds and other folders are left alone."""
import contextlib
import io
import os
import shutil
import tempfile
import unittest

from . import assets

# What the generator writes in the fixture: a scene, a sprite and a file at the top of assets/.
MADE = {"assets/scenes/City.json": "{}\n", "assets/ui/lock.bmp": b"BM\0\0", "assets/materials.json": "[]\n"}


class Check(unittest.TestCase):
    def setUp(self):
        self.root = self.tree()

    def tree(self):
        """A fresh checkout holding what the generator writes and files that are none of its own."""
        root = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, root)
        assets.write(root, MADE)
        # Hand-written or not the generator's: none of them is stale.
        for rel in ("assets/scenes/Startup.json", "assets/build.json", "assets/ui/notes.txt",
                    "assets/scenes/drafts/Old.json", "docs/Old.json"):
            self.put(root, rel, b"{}\n")
        return root

    @staticmethod
    def put(root, rel, data):
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    @staticmethod
    def check(root):
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            code = assets.check(root, MADE)
        return code, out.getvalue().splitlines()

    def test_the_generated_files_as_written_pass(self):
        self.assertEqual(self.check(self.root), (0, []))

    def test_each_wrong_or_stale_file_fails_with_a_line_naming_it(self):
        cases = [
            ("a scene it no longer writes", "assets/scenes/Village.json", b"{}\n", "no longer generated"),
            ("a sprite it no longer writes", "assets/ui/old_star.bmp", b"BM", "no longer generated"),
            ("a template it no longer writes", "assets/templates/Bus.json", b"{}\n", "no longer generated"),
            ("a height map it no longer writes", "assets/meshes/dunes.pgm", b"P5", "no longer generated"),
            ("a spoken line it no longer writes", "assets/audio/voice_bye.wav", b"RIFF", "no longer generated"),
            ("a scene edited by hand", "assets/scenes/City.json", b"{ }\n", "differs"),
            ("a sprite edited by hand", "assets/ui/lock.bmp", b"BM\0\1", "differs"),
        ]
        for what, rel, data, says in cases:
            with self.subTest(what):
                root = self.tree()
                self.put(root, rel, data)
                code, lines = self.check(root)
                self.assertEqual(code, 1)
                self.assertEqual(len(lines), 1, lines)
                self.assertIn(rel, lines[0])
                self.assertIn(says, lines[0])

    def test_a_missing_file_fails_and_every_fault_is_named(self):
        os.remove(os.path.join(self.root, "assets/scenes/City.json"))
        self.put(self.root, "assets/scenes/Old.json", b"{}\n")
        self.put(self.root, "assets/ui/old.bmp", b"BM")
        code, lines = self.check(self.root)
        self.assertEqual(code, 1)
        self.assertEqual([line.split()[1] for line in lines],
                         ["assets/scenes/City.json", "assets/scenes/Old.json", "assets/ui/old.bmp"])


if __name__ == "__main__":
    unittest.main()
