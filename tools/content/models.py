"""Models as glTF 2.0 binaries (assets/meshes/NAME.glb): a mesh builder and the file writer.

A model is a list of named nodes, each with a translation and a mesh of primitives, one primitive a
material. The files are little endian: the 12-byte header, a JSON chunk padded with spaces to a
multiple of 4 bytes, then one BIN chunk padded with zeros. Each primitive draws triangles from its
POSITION and NORMAL (float vec3, POSITION with its bounds) through UNSIGNED_SHORT indices.

Meshes are built in the game's own frame (left-handed: +X to the right, +Y up, +Z ahead); the file
holds them in glTF's right-handed one, mirrored across X, so a car's left is the file's +X, and with
every triangle wound counter-clockwise around its normal there, as glTF has them. Coordinates are
rounded to 0.1 mm before they are packed, so the same model gives the same bytes on every machine.
"""
import json
import struct

# No model may be bigger than this: the cars are drawn often and loaded at every scene start.
SIZE_CAP = 64 * 1024
PLACES = 4          # decimals kept of every coordinate and normal component
ARRAY_BUFFER = 34962
ELEMENT_ARRAY_BUFFER = 34963
FLOAT = 5126
UNSIGNED_SHORT = 5123
TRIANGLES = 4


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def unit(v):
    length = dot(v, v) ** 0.5
    if length == 0:
        return (0.0, 1.0, 0.0)
    return (v[0] / length, v[1] / length, v[2] / length)


def face_normal(points):
    """The normal of a planar-ish polygon (Newell's method), toward which its points turn
    counter-clockwise."""
    n = [0.0, 0.0, 0.0]
    for k, p in enumerate(points):
        q = points[(k + 1) % len(points)]
        n[0] += (p[1] - q[1]) * (p[2] + q[2])
        n[1] += (p[2] - q[2]) * (p[0] + q[0])
        n[2] += (p[0] - q[0]) * (p[1] + q[1])
    return unit(n)


def _key(v):
    return tuple(round(c, PLACES) + 0.0 for c in v)


class Mesh:
    """Triangles by material, each vertex shared with the others of its primitive that have the same
    position and normal. Faces are flat: a polygon's vertices all carry its own normal."""

    def __init__(self):
        self.primitives = {}  # material -> (positions, normals, indices, index of (position, normal))

    def _prim(self, material):
        if material not in self.primitives:
            self.primitives[material] = ([], [], [], {})
        return self.primitives[material]

    def vertex(self, material, p, n):
        positions, normals, _, seen = self._prim(material)
        key = (_key(p), _key(n))
        if key not in seen:
            seen[key] = len(positions)
            positions.append(key[0])
            normals.append(key[1])
        return seen[key]

    def polygon(self, material, points, normal=None):
        """A convex polygon, its points counter-clockwise seen from the side it faces; fanned from
        the first point. A polygon with no area adds nothing."""
        n = normal or face_normal(points)
        if dot(n, n) == 0 or len(points) < 3:
            return
        ids = [self.vertex(material, p, n) for p in points]
        indices = self._prim(material)[2]
        for k in range(1, len(ids) - 1):
            if len({ids[0], ids[k], ids[k + 1]}) == 3:
                indices += [ids[0], ids[k], ids[k + 1]]

    def moved(self, offset):
        """A copy of the mesh moved by `offset`."""
        out = Mesh()
        for material, (positions, normals, indices, _) in self.primitives.items():
            ids = [out.vertex(material, (p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]), n)
                   for p, n in zip(positions, normals)]
            out._prim(material)[2].extend(ids[i] for i in indices)
        return out


class Node:
    def __init__(self, name, mesh, translation=(0.0, 0.0, 0.0)):
        self.name = name
        self.mesh = mesh
        self.translation = translation


def mirror(v):
    """A point or direction of the game's frame in the file's."""
    return (-v[0] + 0.0, v[1], v[2])


def _pad(data, filler):
    return data + filler * (-len(data) % 4)


def glb(nodes, colours):
    """The file of `nodes`, their meshes' materials coloured by `colours` (material -> RGBA). A mesh
    shared by several nodes is written once."""
    meshes, materials = [], []
    for node in nodes:
        if all(node.mesh is not m for m in meshes):
            meshes.append(node.mesh)
        for material in node.mesh.primitives:
            if material not in materials:
                materials.append(material)
    blob = bytearray()
    views, accessors, gltf_meshes = [], [], []

    def view(data, target):
        while len(blob) % 4:
            blob.append(0)
        views.append({"buffer": 0, "byteOffset": len(blob), "byteLength": len(data), "target": target})
        blob.extend(data)
        return len(views) - 1

    for mesh in meshes:
        prims = []
        for material, (positions, normals, indices, _) in mesh.primitives.items():
            if not indices:
                continue
            if len(positions) > 65535:
                raise SystemExit("content: a %s primitive has %d vertices, more than 16-bit indices reach"
                                 % (material, len(positions)))
            positions = [mirror(p) for p in positions]
            flat = [c for p in positions for c in p]
            pos = view(struct.pack("<%df" % len(flat), *flat), ARRAY_BUFFER)
            flat = [c for n in normals for c in mirror(n)]
            nor = view(struct.pack("<%df" % len(flat), *flat), ARRAY_BUFFER)
            # Mirrored, a triangle turns the other way round its normal: two corners swap back.
            turned = [indices[k + j] for k in range(0, len(indices), 3) for j in (0, 2, 1)]
            idx = view(struct.pack("<%dH" % len(turned), *turned), ELEMENT_ARRAY_BUFFER)
            # The bounds as the packed floats read back, so they hold the stored values exactly.
            packed = [struct.unpack("<3f", struct.pack("<3f", *p)) for p in positions]
            lo = [min(p[k] for p in packed) for k in range(3)]
            hi = [max(p[k] for p in packed) for k in range(3)]
            accessors.append({"bufferView": pos, "componentType": FLOAT, "count": len(positions), "type": "VEC3",
                              "min": [round(v, PLACES) for v in lo], "max": [round(v, PLACES) for v in hi]})
            accessors.append({"bufferView": nor, "componentType": FLOAT, "count": len(normals), "type": "VEC3"})
            accessors.append({"bufferView": idx, "componentType": UNSIGNED_SHORT, "count": len(indices),
                              "type": "SCALAR"})
            base = len(accessors) - 3
            prims.append({"attributes": {"POSITION": base, "NORMAL": base + 1}, "indices": base + 2,
                          "material": materials.index(material), "mode": TRIANGLES})
        gltf_meshes.append({"primitives": prims})
    gltf_nodes = []
    for node in nodes:
        entry = {"name": node.name, "mesh": next(k for k, m in enumerate(meshes) if m is node.mesh)}
        if any(node.translation):
            entry["translation"] = [round(float(c), PLACES) + 0.0 for c in mirror(node.translation)]
        gltf_nodes.append(entry)
    doc = {
        "asset": {"version": "2.0", "generator": "Curbside content generator"},
        "scene": 0,
        "scenes": [{"nodes": list(range(len(nodes)))}],
        "nodes": gltf_nodes,
        "meshes": gltf_meshes,
        "materials": [{"name": m, "pbrMetallicRoughness": {
            "baseColorFactor": [float(c) for c in colours[m]], "metallicFactor": 0.0, "roughnessFactor": 0.6}}
            for m in materials],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": len(blob)}],
    }
    text = _pad(json.dumps(doc, separators=(",", ":")).encode("utf-8"), b" ")
    data = _pad(bytes(blob), b"\0")
    total = 12 + 8 + len(text) + 8 + len(data)
    return (struct.pack("<4sII", b"glTF", 2, total) + struct.pack("<I4s", len(text), b"JSON") + text +
            struct.pack("<I4s", len(data), b"BIN\0") + data)


def capped(name, data, cap=SIZE_CAP):
    """`data`, the file of model `name`, or the run stopped when it is over `cap` bytes."""
    if len(data) > cap:
        raise SystemExit("content: model %s is %d bytes, over the cap of %d bytes (tools/content/models.py); "
                         "simplify its shapes" % (name, len(data), cap))
    return data
