"""The model files: every car's GLB read back as a loader would (chunks, alignment, accessor bounds,
indices in range, faces wound toward their normals), the same bytes on a second run, the size cap,
and each car's side view unlike every other's."""
import json
import struct
import unittest

from . import carshapes, models
from .looks import MATERIALS

CAR_NODES = {"Body", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"}


def read_glb(data):
    """(the JSON document, the BIN chunk), failing on anything out of its place."""
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2, (magic, version)
    assert length == len(data), (length, len(data))
    json_length, kind = struct.unpack_from("<I4s", data, 12)
    assert kind == b"JSON" and json_length % 4 == 0, (kind, json_length)
    text = data[20:20 + json_length]
    assert text == text.rstrip(b" ") + b" " * (len(text) - len(text.rstrip(b" "))), "JSON padded with spaces"
    doc = json.loads(text)
    at = 20 + json_length
    bin_length, kind = struct.unpack_from("<I4s", data, at)
    assert kind == b"BIN\0" and bin_length % 4 == 0, (kind, bin_length)
    assert at + 8 + bin_length == len(data), "one BIN chunk, last"
    assert doc["buffers"][0]["byteLength"] <= bin_length
    return doc, data[at + 8:at + 8 + bin_length]


def accessor(doc, blob, index):
    a = doc["accessors"][index]
    view = doc["bufferViews"][a["bufferView"]]
    assert view["byteOffset"] % 4 == 0 and view["byteOffset"] + view["byteLength"] <= len(blob)
    if a["componentType"] == models.FLOAT:
        assert a["type"] == "VEC3"
        assert view["byteLength"] == 12 * a["count"]
        flat = struct.unpack_from("<%df" % (3 * a["count"]), blob, view["byteOffset"])
        return a, [flat[k:k + 3] for k in range(0, len(flat), 3)]
    assert a["componentType"] == models.UNSIGNED_SHORT and a["type"] == "SCALAR"
    assert view["byteLength"] == 2 * a["count"]
    return a, list(struct.unpack_from("<%dH" % a["count"], blob, view["byteOffset"]))


def triangles(data):
    """Every triangle of the file as (node name, material, three points placed by their node, normal)."""
    doc, blob = read_glb(data)
    out = []
    for node in doc["nodes"]:
        t = node.get("translation", [0, 0, 0])
        for prim in doc["meshes"][node["mesh"]]["primitives"]:
            assert prim["mode"] == models.TRIANGLES
            pos_acc, positions = accessor(doc, blob, prim["attributes"]["POSITION"])
            _, normals = accessor(doc, blob, prim["attributes"]["NORMAL"])
            _, indices = accessor(doc, blob, prim["indices"])
            assert len(normals) == len(positions) and len(indices) % 3 == 0
            assert all(i < len(positions) for i in indices), "an index past the vertices"
            for k in range(3):
                assert abs(pos_acc["min"][k] - min(p[k] for p in positions)) < 1e-4
                assert abs(pos_acc["max"][k] - max(p[k] for p in positions)) < 1e-4
            material = doc["materials"][prim["material"]]["name"]
            for k in range(0, len(indices), 3):
                a, b, c = (tuple(positions[i][j] + t[j] for j in range(3)) for i in indices[k:k + 3])
                out.append((node["name"], material, (a, b, c), normals[indices[k]]))
    return doc, out


class Writer(unittest.TestCase):
    def test_a_small_model_reads_back(self):
        """Two nodes sharing one mesh of two materials: the mesh is written once, both nodes name it."""
        mesh = models.Mesh()
        mesh.polygon("Paint", [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        mesh.polygon("Trim", [(0, 0, 1), (1, 0, 1), (0.5, 2, 1)])
        data = models.glb([models.Node("A", mesh), models.Node("B", mesh, (0, 0.5, 3))],
                          {"Paint": (1, 0, 0, 1), "Trim": (0, 0, 0, 1)})
        doc, tris = triangles(data)
        self.assertEqual(len(doc["meshes"]), 1)
        self.assertEqual([n["mesh"] for n in doc["nodes"]], [0, 0])
        self.assertEqual(doc["nodes"][1]["translation"], [0, 0.5, 3])
        # The game's frame mirrored into glTF's: x turns over, and the quad still faces its normal.
        _, quad = accessor(doc, read_glb(data)[1], 0)
        self.assertEqual(sorted(quad), [(-1, 0, 0), (-1, 1, 0), (0, 0, 0), (0, 1, 0)])
        for _, _, (a, b, c), n in tris:
            self.assertGreater(models.dot(models.cross(models.sub(b, a), models.sub(c, a)), n), 0)
        self.assertEqual([m["name"] for m in doc["materials"]], ["Paint", "Trim"])
        self.assertEqual(len(tris), 6)
        # The quad's four corners are shared by its two triangles.
        self.assertEqual(doc["accessors"][0]["count"], 4)

    def test_over_the_cap_is_refused_by_name(self):
        with self.assertRaises(SystemExit) as caught:
            models.capped("Hearse", b"\0" * 101, cap=100)
        self.assertIn("Hearse", str(caught.exception))
        self.assertIn("101 bytes", str(caught.exception))
        self.assertEqual(models.capped("Hearse", b"\0" * 100, cap=100), b"\0" * 100)

    def test_a_material_the_library_lacks_is_refused(self):
        mesh = models.Mesh()
        mesh.polygon("Velvet", [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)])
        with self.assertRaises(SystemExit) as caught:
            carshapes.colours([models.Node("Body", mesh)])
        self.assertIn("Velvet", str(caught.exception))


class Cars(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.files = carshapes.outputs()
        cls.read = {rel: triangles(data) for rel, data in cls.files.items()}

    def test_every_car_has_a_model(self):
        names = [name for name, _ in carshapes.player_shapes() + carshapes.traffic_shapes()]
        self.assertEqual(sorted(self.files), sorted("assets/meshes/%s.glb" % n for n in names))
        self.assertEqual(len(names), 10)

    def test_same_bytes_on_a_second_run(self):
        self.assertEqual(carshapes.outputs(), self.files)

    def test_each_file_is_sound(self):
        library = {m["name"] for m in MATERIALS} | {"Paint"}
        for rel, data in self.files.items():
            with self.subTest(rel):
                self.assertLessEqual(len(data), models.SIZE_CAP)
                doc, tris = self.read[rel]
                names = {n["name"] for n in doc["nodes"]}
                self.assertTrue(CAR_NODES <= names, names)
                self.assertTrue({m["name"] for m in doc["materials"]} <= library)
                body = {m for n, m, _, _ in tris if n == "Body"}
                self.assertTrue({"Paint", "CarGlass", "HeadLight", "TailLight", "Trim"} <= body, body)
                self.assertEqual({m for n, m, _, _ in tris if n == "Wheel_FL"}, {"Tyre", "Rim", "Trim", "Chrome"})
                volume = {}
                for node, material, (a, b, c), n in tris:
                    self.assertAlmostEqual(models.dot(n, n), 1, places=3)
                    # Counter-clockwise around the normal, so the face culled is the hidden one.
                    winding = models.cross(models.sub(b, a), models.sub(c, a))
                    self.assertGreater(models.dot(winding, n), 0, (node, material, a, b, c))
                    volume[node] = volume.get(node, 0.0) + models.dot(a, models.cross(b, c)) / 6
                # Faces turned outward enclose their part: a part turned inside out encloses less than nothing.
                for node, v in volume.items():
                    points = [p for name, _, ps, _ in tris if name == node for p in ps]
                    box = 1.0
                    for k in range(3):
                        box *= max(p[k] for p in points) - min(p[k] for p in points)
                    self.assertGreater(v, 0.4 * box, node)

    def test_wheels_where_the_scene_has_them(self):
        for name, s in carshapes.player_shapes() + carshapes.traffic_shapes():
            doc, _ = self.read["assets/meshes/%s.glb" % name]
            wheels = {n["name"]: n["translation"] for n in doc["nodes"] if n["name"].startswith("Wheel_")}
            with self.subTest(name):
                fl = wheels["Wheel_FL"]
                self.assertGreater(fl[0], 0)  # the car's left is the file's +X, its front +Z
                self.assertGreater(fl[2], 0)
                self.assertEqual(wheels["Wheel_RR"], [-fl[0], fl[1], -fl[2]])

    def test_roof_parts(self):
        nodes = {rel: {n["name"] for n in doc["nodes"]} for rel, (doc, _) in self.read.items()}
        self.assertIn("Sign", nodes["assets/meshes/Taxi.glb"])
        self.assertIn("LightBar", nodes["assets/meshes/Cruiser.glb"])
        others = [names for rel, names in nodes.items() if "Taxi" not in rel and "Cruiser" not in rel]
        self.assertFalse(any({"Sign", "LightBar"} & names for names in others))

    def side_view(self, rel):
        """The car's outline from the side: its highest point above the ground in every 10 cm along it."""
        tris = self.read[rel][1]
        ground = min(p[1] for _, _, points, _ in tris for p in points)
        tops = {}
        for _, _, points, _ in tris:
            for p in points:
                k = round(p[2] * 10)
                tops[k] = max(tops.get(k, 0.0), p[1] - ground)
        return tops

    def test_every_outline_differs(self):
        """Any two of the showroom's cars, and any two kinds of traffic, differ somewhere along their
        side by 6 cm at least."""
        for group in (carshapes.player_shapes(), carshapes.traffic_shapes()):
            views = {name: self.side_view("assets/meshes/%s.glb" % name) for name, _ in group}
            names = list(views)
            for i, a in enumerate(names):
                for b in names[i + 1:]:
                    with self.subTest(a=a, b=b):
                        va, vb = views[a], views[b]
                        gap = max(abs(va.get(k, 0.0) - vb.get(k, 0.0)) for k in set(va) | set(vb))
                        self.assertGreaterEqual(gap, 0.06)

if __name__ == "__main__":
    unittest.main()
