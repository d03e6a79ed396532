"""The "Village GamePlay" scene: narrow streets on a small grid, houses along them, a square in the
middle, fields around the village, and free roaming through it."""
import random

from . import boundary, freemaps
from .gridmap import GridMap
from .scene import BUILDING_LAYER, box, mesh, obj

SEED = 1804
GEO = GridMap(6, 80, 6.0, 1.5, 4.6)
SQUARE = (2, 2)  # the block left open for the village square
SETTINGS = {"seed": 7073, "stations": 2, "fuel": 180.0, "traffic": 12, "traffic_speeds": (6.0, 7.0, 7.0),
            "reach": (200, 450), "speed": 7.0, "map_centre": GEO.centre(), "map_half": 240.0}
SKY = {"materials": ["SkyVillage", "SkyNight", "SkyRainy"],
       "light": [[1, 0.95, 0.85, 1], [0.35, 0.4, 0.6, 1], [0.6, 0.65, 0.7, 1]],
       "fog": [[0.82, 0.88, 0.92, 1], [0.05, 0.07, 0.15, 1], [0.45, 0.5, 0.55, 1]]}
FOG = ([0.82, 0.88, 0.92, 1], 0.005)
# A dry-stone wall round the fields, 10 m beyond their outer edges.
WALL = (-135.0, -135.0, 535.0, 535.0)
WALL_HEIGHT = 5.0
WALL_THICKNESS = 3.0


def streets():
    span = (GEO.GRID - 1) * GEO.SPACING
    out = []
    for k in range(GEO.GRID):
        c = k * GEO.SPACING
        out.append(obj("StreetX_%d" % k, (span / 2, 0.01, c), scale=(span + GEO.ROAD_WIDTH, 0.02, GEO.ROAD_WIDTH),
                       comps=[mesh("box", "Cobble")]))
        out.append(obj("StreetZ_%d" % k, (c, 0.012, span / 2), scale=(GEO.ROAD_WIDTH, 0.02, span + GEO.ROAD_WIDTH),
                       comps=[mesh("box", "Cobble")]))
    return out


def blocks(rng):
    """Houses close along both sides of every block, the square's block open, and fields outside."""
    houses, greens, blocked = [], [], []
    edge = GEO.ROAD_WIDTH / 2 + 2.0  # a strip of verge before the house fronts
    for bi in range(GEO.GRID - 1):
        for bj in range(GEO.GRID - 1):
            x0, z0 = bi * GEO.SPACING, bj * GEO.SPACING
            cx, cz = x0 + GEO.SPACING / 2, z0 + GEO.SPACING / 2
            if (bi, bj) == SQUARE:
                greens.append(obj("Square", (cx, 0.06, cz), scale=(GEO.SPACING - GEO.ROAD_WIDTH, 0.1,
                                                                    GEO.SPACING - GEO.ROAD_WIDTH),
                                  comps=[mesh("box", "Pavement")]))
                greens.append(obj("Fountain", (cx, 0.6, cz), scale=(6, 1.2, 6), layer=BUILDING_LAYER,
                                  comps=[box((1, 1, 1)), mesh("cylinder", "FacadeWhite")]))
                blocked.append((cx, cz))
                continue
            greens.append(obj("Garden_%d_%d" % (bi, bj), (cx, 0.04, cz), scale=(GEO.SPACING - GEO.ROAD_WIDTH, 0.06,
                                                                               GEO.SPACING - GEO.ROAD_WIDTH),
                              comps=[mesh("box", "Garden")]))
            # Three houses a side, fronts to the street, with gaps between them.
            for side in range(4):
                for n in range(3):
                    along = 14 + n * 26 + rng.uniform(-2, 2)
                    w, d, h = rng.uniform(8, 12), rng.uniform(7, 9), rng.uniform(4, 7)
                    back = edge + d / 2
                    far = GEO.SPACING - back
                    x, z, sx, sz = ((x0 + along, z0 + back, w, d), (x0 + along, z0 + far, w, d),
                                    (x0 + back, z0 + along, d, w), (x0 + far, z0 + along, d, w))[side]
                    if rng.random() < 0.2:
                        continue
                    houses.append(obj("House_%d" % len(houses), (x, h / 2, z), scale=(sx, h, sz),
                                      layer=BUILDING_LAYER,
                                      comps=[box((1, 1, 1)), mesh("box", rng.choice(("FacadeBrick", "FacadeWhite",
                                                                                      "FacadeSandstone")))]))
    span = (GEO.GRID - 1) * GEO.SPACING
    fields = []
    for k, (x, z, sx, sz) in enumerate(((span / 2, -70, span + 200, 110), (span / 2, span + 70, span + 200, 110),
                                        (-70, span / 2, 110, span), (span + 70, span / 2, 110, span))):
        fields.append(obj("Field_%d" % k, (x, 0.02, z), scale=(sx, 0.02, sz),
                          comps=[mesh("box", ("FieldWheat", "FieldGreen")[k % 2])]))
    return houses, greens, fields, blocked


def build():
    rng = random.Random(SEED)
    span = (GEO.GRID - 1) * GEO.SPACING
    ground = obj("Ground", (span / 2, -0.5, span / 2), scale=(span + 400, 1, span + 400),
                 comps=[box((1, 1, 1)), mesh("box", "Grass")])
    houses, greens, fields, blocked = blocks(rng)
    scenery = obj("Village", children=[obj("Houses", children=houses), obj("Greens", children=greens),
                                       obj("Fields", children=fields)])
    edge = (boundary.walls(WALL, "StoneWall", WALL_HEIGHT, WALL_THICKNESS),
            boundary.recovery(WALL, WALL_THICKNESS, -5.0))
    return freemaps.scene("Village GamePlay", GEO, ground, edge, scenery, blocked, SETTINGS, SKY, FOG, 30,
                          streets())

