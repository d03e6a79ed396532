"""The "Offroad GamePlay" scene: rolling land from the off-road height map, a grid of dirt tracks
between five hamlets, hills in the fields, ramps on four tracks, and free roaming over it all."""
import math
import random

from . import boundary, freemaps
from . import heightmap
from .gridmap import GridMap
from .scene import BUILDING_LAYER, box, mesh, obj, tree

SEED = 1803

_cache = {}


def height(x, z):
    """The ground's height where the engine's terrain puts it (metres)."""
    key = (round(x, 2), round(z, 2))
    if key not in _cache:
        _cache[key] = heightmap.offroad(x, z) * heightmap.OFFROAD_HEIGHT
    return _cache[key]


class Tracks(GridMap):
    """The dirt tracks' grid, over the rolling land."""

    def height(self, x, z):
        return height(x, z)


GEO = Tracks(5, 180, 7.0, 1.75, 6.0, origin=(-360.0, -360.0))
HAMLETS = [(1, 1), (3, 1), (2, 2), (1, 3), (3, 3)]
SETTINGS = {"seed": 7072, "points": 2, "stations": 3, "fuel": 240.0, "traffic": 10, "traffic_speeds": (6.0, 7.0, 8.0),
            "traffic_step": 8.0, "reach": (300, 800), "speed": 7.0, "map_centre": (0.0, 0.0), "map_half": 400.0}
SKY = {"materials": ["SkyDusty", "SkyNight", "SkyRainy"],
       "light": [[1, 0.9, 0.75, 1], [0.35, 0.4, 0.6, 1], [0.6, 0.65, 0.7, 1]],
       "fog": [[0.85, 0.78, 0.66, 1], [0.05, 0.07, 0.15, 1], [0.45, 0.5, 0.55, 1]]}
FOG = ([0.85, 0.78, 0.66, 1], 0.0035)
# A timber fence up on the rim where the land rises beyond the tracks (they end at 360 m out).
FENCE = (-440.0, -440.0, 440.0, 440.0)
FENCE_HEIGHT = 5.0
FENCE_THICKNESS = 3.0
LOWEST = 5.0  # metres: under the lowest ground inside the fence (about 10 m)


def tracks():
    """The dirt of each track, in pieces laid along the ground so they follow its rise and fall."""
    out = []
    piece = 9.0
    for a, b in GEO.all_edges():
        (ax, az), (bx, bz) = GEO.node_pos(a), GEO.node_pos(b)
        h = GEO.heading(a, b)
        n = int(GEO.SPACING // piece)
        for k in range(n):
            s0, s1 = k * piece, (k + 1) * piece
            p0 = (ax + h[0] * s0, az + h[1] * s0)
            p1 = (ax + h[0] * s1, az + h[1] * s1)
            y0, y1 = height(*p0), height(*p1)
            mid = ((p0[0] + p1[0]) / 2, (p0[1] + p1[1]) / 2)
            pitch = -math.degrees(math.atan2(y1 - y0, piece))
            out.append(obj("Track_%d" % len(out), (mid[0], (y0 + y1) / 2 + 0.04, mid[1]), (pitch, GEO.yaw_of(h), 0),
                           scale=(GEO.ROAD_WIDTH, 0.06, piece + 0.4), comps=[mesh("box", "Dirt")]))
    return out


def hamlets(rng):
    """A few houses at each hamlet's crossroads, back from the tracks, and trees on the hills."""
    houses, blocked = [], []
    for n, node in enumerate(HAMLETS):
        nx, nz = GEO.node_pos(node)
        for qx, qz in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            for _ in range(rng.randrange(1, 3)):
                x = nx + qx * rng.uniform(15, 40)
                z = nz + qz * rng.uniform(15, 40)
                w, d, hh = rng.uniform(6, 9), rng.uniform(6, 10), rng.uniform(4, 6)
                y = min(height(x - w / 2, z - d / 2), height(x + w / 2, z + d / 2), height(x, z))
                houses.append(obj("House_%d" % len(houses), (x, y + hh / 2 - 0.5, z), (0, rng.randrange(0, 4) * 90, 0),
                                  scale=(w, hh + 1, d), layer=BUILDING_LAYER,
                                  comps=[box((1, 1, 1)), mesh("box", rng.choice(("FacadeBrick", "FacadeWhite",
                                                                                  "FacadeSandstone")))]))
                blocked.append((x, z))
    trees = []
    while len(trees) < 70:
        x, z = rng.uniform(-380, 380), rng.uniform(-380, 380)
        near_track = min(min(abs(x - t) for t in heightmap.OFFROAD_TRACKS),
                         min(abs(z - t) for t in heightmap.OFFROAD_TRACKS)) < 18
        if near_track or any(GEO.dist((x, z), p) < 15 for p in blocked):
            continue
        t = tree("Tree_%d" % len(trees), x, z, rng)
        t["position"][1] = round(height(x, z) - 0.2, 3)
        trees.append(t)
    return houses, trees, blocked


def build():
    rng = random.Random(SEED)
    size = heightmap.OFFROAD_SIZE
    ground = obj("Ground", scale=(size, heightmap.OFFROAD_HEIGHT, size), comps=[
        {"type": "TerrainCollider", "heightMap": "offroad"}, mesh("offroad", "Meadow")])
    houses, trees, blocked = hamlets(rng)
    scenery = obj("Land", children=[obj("Hamlets", children=houses), obj("Trees", children=trees)])
    edge = (boundary.walls(FENCE, "FenceTimber", FENCE_HEIGHT, FENCE_THICKNESS, height),
            boundary.recovery(FENCE, FENCE_THICKNESS, LOWEST))
    return freemaps.scene("Offroad GamePlay", GEO, ground, edge, scenery, blocked, SETTINGS, SKY, FOG, 40,
                          tracks())

