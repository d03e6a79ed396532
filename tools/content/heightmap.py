"""The terrains' height maps: 16-bit greyscale PGM pictures under assets/meshes/.

A map is the land seen from above, west on the left and north (+Z) at the top; each sample is a
fraction of the terrain's full height, which (like its width and length) comes from the scale of
the object that carries it. The formulas below work in metres over the size the map is meant for,
so features keep their slopes when read back.
"""
import math
import random

MAX = 65535


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def hills(x, z):
    """Rolling land 400 m square, 24 m high, with a test track up the middle (x = 0, south to north):
    gentle swells, a ramp up to a plateau and down again, and a dip to drive through."""
    rng = random.Random(18)
    waves = [(rng.uniform(90, 150), rng.uniform(0, 2 * math.pi), rng.uniform(0, 2 * math.pi), rng.uniform(1.2, 2.0))
             for _ in range(3)]
    h = 10.0
    for length, angle, phase, amplitude in waves:
        along = x * math.cos(angle) + z * math.sin(angle)
        h += amplitude * math.sin(2 * math.pi * along / length + phase)
    # The track's own profile, blended into the land over 30 m either side of its 12 m width.
    track = smoothstep(1 - (abs(x) - 6) / 30)
    profile = 10.0
    profile += 5.0 * smoothstep((z + 130) / 40) - 5.0 * smoothstep((z + 70) / 50)  # ramp, plateau, descent
    profile -= 3.0 * 0.5 * (1 - math.cos(2 * math.pi * min(1.0, max(0.0, (z - 10) / 60))))  # the dip
    profile += 2.0 * math.sin(2 * math.pi * (z - 80) / 120) * smoothstep((z - 80) / 20)  # swells to the north
    return (h * (1 - track) + profile * track) / 24.0


OFFROAD_SIZE = 1000.0   # metres a side
OFFROAD_HEIGHT = 40.0   # metres from the lowest sample to the highest
OFFROAD_TRACKS = [-360.0 + 180.0 * k for k in range(5)]  # the dirt tracks' lines, both ways
OFFROAD_RAMPS = [  # (the track's x when it runs north, None when east; its other line; where the ramp starts)
    (-180.0, None, -300.0), (None, 0.0, -150.0), (180.0, None, 60.0), (None, 180.0, 200.0)]


def _ramp(s):
    """A ramp the car takes at speed: up 3 m over 30 m, a 15 m top, down over 40 m."""
    return 3.0 * smoothstep(s / 30) - 3.0 * smoothstep((s - 45) / 40)


def offroad(x, z):
    """The off-road map, 1000 m square and 40 m high, centred on the origin: a grid of dirt tracks
    180 m apart riding the long swells of the land, hills standing in the fields between them, and
    ramps on four of the tracks."""
    rng = random.Random(1802)
    h = 16.0
    for _ in range(3):
        length, angle, phase, amplitude = (rng.uniform(260, 420), rng.uniform(0, 2 * math.pi),
                                           rng.uniform(0, 2 * math.pi), rng.uniform(1.5, 2.5))
        along = x * math.cos(angle) + z * math.sin(angle)
        h += amplitude * math.sin(2 * math.pi * along / length + phase)
    hills = 0.0
    for cx in (-270.0, -90.0, 90.0, 270.0):
        for cz in (-270.0, -90.0, 90.0, 270.0):
            amplitude, sigma = rng.uniform(6, 14), rng.uniform(32, 48)
            hills += amplitude * math.exp(-((x - cx) ** 2 + (z - cz) ** 2) / (2 * sigma * sigma))
    # Beyond the grid the land rises into a rim that keeps the map closed.
    edge = max(abs(x), abs(z)) - 400
    hills += 10.0 * smoothstep(edge / 80)
    cx, cz = min(max(x, -360.0), 360.0), min(max(z, -360.0), 360.0)
    # Distance to the nearest track (the lines end at the grid's edge).
    d = min(min(abs(x - t) for t in OFFROAD_TRACKS) + abs(z - cz),
            min(abs(z - t) for t in OFFROAD_TRACKS) + abs(x - cx))
    track = smoothstep(1 - (d - 6) / 24)
    ramp = 0.0
    for tx, tz, start in OFFROAD_RAMPS:
        if tx is not None and abs(x - tx) < 12:
            ramp += _ramp(z - start) * smoothstep(1 - (abs(x - tx) - 5) / 7)
        if tz is not None and abs(z - tz) < 12:
            ramp += _ramp(x - start) * smoothstep(1 - (abs(z - tz) - 5) / 7)
    return (h + hills * (1 - track) + ramp * track) / OFFROAD_HEIGHT


def pgm(side, metres, formula):
    rows = []
    for r in range(side):
        z = (0.5 - r / (side - 1)) * metres  # the top row is the north edge
        row = bytearray()
        for c in range(side):
            x = (c / (side - 1) - 0.5) * metres
            v = round(min(1.0, max(0.0, formula(x, z))) * MAX)
            row += v.to_bytes(2, "big")
        rows.append(bytes(row))
    return f"P5\n{side} {side}\n{MAX}\n".encode() + b"".join(rows)


def outputs():
    """{path: PGM bytes} of every map: its samples a side, its metres a side and its formula."""
    return {"assets/meshes/hills.pgm": pgm(257, 400.0, hills),
            "assets/meshes/offroad.pgm": pgm(257, OFFROAD_SIZE, offroad)}
