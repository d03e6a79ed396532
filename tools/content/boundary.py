"""A map's boundary: walls round a rectangle of its ground that a car can neither drive through nor
jump, and the room the player cars' lost-car recovery keeps them to, just beyond the walls.

The walls stand on the building layer, so the chase camera pulls in rather than look through them.
"""
from .scene import BUILDING_LAYER, box, mesh, obj

ROOM_MARGIN = 2.0      # metres beyond the walls' outer faces where a car counts as lost
SKY = 500.0            # metres: higher than any car can fly


def _piece(name, centre, size, material):
    return obj(name, centre, scale=size, layer=BUILDING_LAYER, comps=[box((1, 1, 1)), mesh("box", material)])


def walls(inner, material, height, thickness, ground=None, piece=20.0):
    """The "Boundary" object: four walls whose inner faces stand on the rectangle `inner`
    (x0, z0, x1, z1), `height` metres high and `thickness` thick, meeting at the corners.

    Over flat ground (`ground` None) each side is one piece. Over uneven ground each side is laid in
    pieces `piece` metres long, each reaching from 3 m under the lowest ground along it to `height`
    above the highest, so no gap opens under a piece and the top never sinks below `height`."""
    x0, z0, x1, z1 = inner
    t = thickness
    # Each side runs along one axis; the east and west walls also cover the corners.
    sides = (("South", "x", x0 - t, x1 + t, z0 - t / 2), ("North", "x", x0 - t, x1 + t, z1 + t / 2),
             ("West", "z", z0, z1, x0 - t / 2), ("East", "z", z0, z1, x1 + t / 2))
    out = []
    for side, axis, a0, a1, across in sides:
        if ground is None:
            length, mid = a1 - a0, (a0 + a1) / 2
            centre = (mid, height / 2, across) if axis == "x" else (across, height / 2, mid)
            size = (length, height, t) if axis == "x" else (t, height, length)
            out.append(_piece("Wall_" + side, centre, size, material))
            continue
        count = max(1, round((a1 - a0) / piece))
        step = (a1 - a0) / count
        for k in range(count):
            s0, s1 = a0 + k * step, a0 + (k + 1) * step
            samples = []
            for n in range(9):
                s = s0 + (s1 - s0) * n / 8
                for w in (-t / 2, 0, t / 2):
                    samples.append(ground(s, across + w) if axis == "x" else ground(across + w, s))
            bottom, top = min(samples) - 3.0, max(samples) + height
            mid, length = (s0 + s1) / 2, s1 - s0 + 0.2  # a hair of overlap: no seam to slip through
            centre = (mid, (bottom + top) / 2, across) if axis == "x" else (across, (bottom + top) / 2, mid)
            size = (length, top - bottom, t) if axis == "x" else (t, top - bottom, length)
            out.append(_piece("Wall_%s_%d" % (side, k), centre, size, material))
    return obj("Boundary", children=out)


def recovery(inner, thickness, lowest):
    """The player cars' lost-car recovery: a car whose origin leaves the room (beyond the walls'
    outer faces, or lower than `lowest`) is put back on the roads."""
    x0, z0, x1, z1 = inner
    out = thickness + ROOM_MARGIN
    return {"type": "LostCarRecovery", "roads": {"ref": "/Roads", "component": "RoadNetwork"},
            "areaMin": [round(v, 3) for v in (x0 - out, lowest, z0 - out)],
            "areaMax": [round(v, 3) for v in (x1 + out, SKY, z1 + out)]}
