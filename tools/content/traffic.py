"""The city's traffic: loops around the blocks in the right-hand lanes, four car templates, and the
traffic settings each career level's generator draws from.

Clockwise loops around single blocks only ever turn right, so they never cross each other and a car
never reaches a dead end; the corners are cut short, so a car's zone ahead never reaches into the
lane of the neighbouring block's loop at a junction. The reverse-direction setting drives the same
blocks anticlockwise, in the outer lanes, on every other block in both directions, so that no two of
its loops meet at a junction either.
"""
import random

from . import citymap as cm
from .scene import mesh, obj, r3

SEED = 16016
CORNER_CUT = 3.0       # metres: a loop turns this far before the corner of its lane
CAR_Y = 0.5            # traffic car origin above the road
ZONE_LENGTH = 2.5      # metres of the halting zone ahead of the front bumper
ZONE_GAP = 0.3         # metres between the bumper and the zone
REVERSE_LEVELS = [4, 13, 22]  # level indices that run the loops the other way
WHEEL_RADIUS = 0.31    # metres, the models' tyres and their roll

# name, body length, cabin length, body material, height
MODELS = (
    ("TrafficHatch", 3.9, 2.0, "TrafficYellow", 0.7),
    ("TrafficSedan", 4.5, 2.3, "TrafficGreen", 0.7),
    ("TrafficPickup", 4.8, 1.6, "TrafficOrange", 0.8),
    ("TrafficVan", 4.6, 3.4, "TrafficTeal", 0.95),
)
# Each model's engine as heard going by: cylinders, pitch, brightness, roughness, volume.
ENGINE_VOICES = {"TrafficHatch": (3, 1.2, 0.55, 0.4, 0.7), "TrafficSedan": (4, 1.0, 0.45, 0.3, 0.7),
                 "TrafficPickup": (6, 0.8, 0.4, 0.45, 0.8), "TrafficVan": (4, 0.7, 0.3, 0.5, 0.8)}
MATERIALS = [
    ("TrafficYellow", (0.95, 0.8, 0.15, 1)),
    ("TrafficGreen", (0.2, 0.6, 0.3, 1)),
    ("TrafficOrange", (0.95, 0.45, 0.1, 1)),
    ("TrafficTeal", (0.1, 0.55, 0.6, 1)),
]


def car_template(model):
    name, length, cabin, material, height = model
    half = length / 2
    axle = half - 0.75
    # Drawn by the car's model (assets/meshes/NAME.glb, carshapes.py) in the body colour; the parts
    # keep their places and draw nothing.
    d = 2 * WHEEL_RADIUS
    wheels = [obj("Wheel_%s" % w, (x, 0.0, z), (0, 0, 90), (d, 0.12, d))
              for w, x, z in (("FL", -0.8, axle), ("FR", 0.8, axle), ("RL", -0.8, -axle), ("RR", 0.8, -axle))]
    body_y = 0.25 + height / 2
    children = [
        obj("Body", (0, body_y, 0), scale=(1.8, height, length)),
        obj("Cabin", (0, body_y + height / 2 + 0.25, -0.15), scale=(1.6, 0.5, cabin)),
    ] + wheels + [
        obj("HeadLights", (0, body_y, half + 0.01), scale=(1.4, 0.14, 0.04)),
        obj("TailLights", (0, body_y, -half - 0.01), scale=(1.4, 0.14, 0.04)),
        # Only ahead of the car, so two cars side by side or nose to tail never hold each other.
        obj("Zone", comps=[
            {"type": "BoxCollider", "size": [1.6, 1.2, ZONE_LENGTH],
             "centre": [0.0, 0.8, r3(half + ZONE_GAP + ZONE_LENGTH / 2)], "isTrigger": True},
            {"type": "TrafficController"},
        ]),
    ]
    return obj(name, tag="TrafficVehicle", comps=[
        {"type": "Rigidbody", "mass": 1300, "isKinematic": True},
        {"type": "BoxCollider", "size": [1.8, round(height + 0.6, 3), r3(length)],
         "centre": [0.0, r3(0.25 + (height + 0.6) / 2 - 0.15), 0.0]},
        {"type": "PathFollower", "loop": True},
        _engine_sound(ENGINE_VOICES[name]),
        mesh(name, material),
        {"type": "WheelNodes", "wheelRadius": WHEEL_RADIUS},
    ], children=children)


def _engine_sound(voice):
    cylinders, pitch, brightness, roughness, volume = voice
    return {"type": "EngineSound", "cylinders": cylinders, "pitch": pitch, "brightness": brightness,
            "roughness": roughness, "volume": volume, "isTraffic": True}


def _rect_loop(x0, z0, x1, z1, clockwise):
    """Corner-cut waypoints around the rectangle, starting mid-way along its west side."""
    c = CORNER_CUT
    if clockwise:  # up the west side, along the north, down the east, back along the south
        pts = [(x0, (z0 + z1) / 2), (x0, z1 - c), (x0 + c, z1), (x1 - c, z1), (x1, z1 - c), (x1, z0 + c),
               (x1 - c, z0), (x0 + c, z0), (x0, z0 + c)]
    else:  # down the west side, along the south, up the east, back along the north
        pts = [(x0, (z0 + z1) / 2), (x0, z0 + c), (x0 + c, z0), (x1 - c, z0), (x1, z0 + c), (x1, z1 - c),
               (x1 - c, z1), (x0 + c, z1), (x0, z1 - c)]
    return pts


def loops(geo=cm):
    """(name, waypoints, clockwise) for every block clockwise, then every other block anticlockwise."""
    out = []
    off = geo.LANE_OFFSET
    ox, oz = geo.node_pos((0, 0))
    for bi in range(geo.GRID - 1):
        for bj in range(geo.GRID - 1):
            x0, z0 = ox + bi * geo.SPACING, oz + bj * geo.SPACING
            x1, z1 = x0 + geo.SPACING, z0 + geo.SPACING
            out.append(("Loop_%d_%d" % (bi, bj), _rect_loop(x0 + off, z0 + off, x1 - off, z1 - off, True), True))
    for bi in range(0, geo.GRID - 1, 2):
        for bj in range(0, geo.GRID - 1, 2):
            x0, z0 = ox + bi * geo.SPACING, oz + bj * geo.SPACING
            x1, z1 = x0 + geo.SPACING, z0 + geo.SPACING
            out.append(("Reverse_%d_%d" % (bi, bj), _rect_loop(x0 - off, z0 - off, x1 + off, z1 + off, False), False))
    return out


def _follow_ground(pts, step):
    """The loop with a waypoint every `step` metres or less, so a car keeps to rolling ground."""
    out = []
    for k, p in enumerate(pts):
        q = pts[(k + 1) % len(pts)]
        n = max(1, int(cm.dist(p, q) // step))
        out += [(p[0] + (q[0] - p[0]) * f / n, p[1] + (q[1] - p[1]) * f / n) for f in range(n)]
    return out


def paths_object(all_loops, geo=cm, step=None):
    paths = []
    for name, pts, _ in all_loops:
        nxt = pts[1]
        h = (nxt[0] - pts[0][0], nxt[1] - pts[0][1])
        yaw = cm.yaw_of((h[0], h[1]))
        if step:
            pts = _follow_ground(pts, step)
        wps = [obj("W%d" % k, (x, CAR_Y + geo.height(x, z), z), (0, yaw, 0) if k == 0 else None)
               for k, (x, z) in enumerate(pts)]
        paths.append(obj(name, comps=[{"type": "PathContainer"}], children=wps))
    return obj("TrafficPaths", children=paths)


def cars_for_level(k, levels):
    """Light traffic on the first levels, up to 100 cars on the last."""
    return round(8 + (100 - 8) * (k / (levels - 1)) ** 1.5)


def _setting(rng, loop_indices, cars, speed):
    """Spreads `cars` over the loops, at most three a loop, each loop its own interval, so that all of a
    loop's cars are out before its first comes round again."""
    order = list(loop_indices)
    rng.shuffle(order)
    per = {}
    left = cars
    while left > 0:
        progressed = False
        for p in order:
            if left == 0:
                break
            if per.get(p, 0) < 3:
                per[p] = per.get(p, 0) + 1
                left -= 1
                progressed = True
        if not progressed:
            break
    entries = []
    for p in sorted(per):
        kinds = sorted(rng.sample(range(len(MODELS)), 2))
        entries.append({"pathIndex": p, "vehicalIndexes": kinds, "number_Of_vhecals_For_this_Path": per[p],
                        "timeIntervalForSpawning": float(rng.choice((4, 5, 6, 7, 8)))})
    return {"vehicalSpeed": speed, "settingForDiffrentPath": entries}


def level_generator(k, levels, all_loops, rng):
    clockwise = [n for n, (_, _, cw) in enumerate(all_loops) if cw]
    reverse = [n for n, (_, _, cw) in enumerate(all_loops) if not cw]
    cars = cars_for_level(k, levels)
    settings = [_setting(rng, clockwise, cars, speed) for speed in (8.0, 10.0, 12.0)]
    settings.append(_setting(rng, reverse, min(cars, 3 * len(reverse)), 9.0))
    return obj("Traffic", comps=[{
        "type": "TrafficGenerator",
        "path": ["/TrafficPaths/" + name for name, _, _ in all_loops],
        "trafficVehicles": [{"template": m[0]} for m in MODELS],
        "trafficSettingPerLevel": settings,
        "reverseDirectionIndex": list(REVERSE_LEVELS),
    }])


FREE_SEED = 16017


def free_generator(cars, all_loops=None, speeds=(8.0, 9.0, 10.0)):
    """The free modes' traffic: `cars` cars on the clockwise loops (the city's unless given) at a
    relaxed pace, spawned when the free-roam content is shown, and kept through the rides."""
    rng = random.Random(FREE_SEED)
    all_loops = all_loops or loops()
    clockwise = [n for n, (_, _, cw) in enumerate(all_loops) if cw]
    reverse = [n for n, (_, _, cw) in enumerate(all_loops) if not cw]
    settings = [_setting(rng, clockwise, cars, speed) for speed in speeds]
    # The last setting is kept for the levels listed as reversed, and the free modes list none.
    settings.append(_setting(rng, reverse, min(cars, 3 * len(reverse)), 9.0))
    return obj("Traffic", comps=[{
        "type": "TrafficGenerator",
        "path": ["/TrafficPaths/" + name for name, _, _ in all_loops],
        "trafficVehicles": [{"template": m[0]} for m in MODELS],
        "trafficSettingPerLevel": settings,
        "reverseDirectionIndex": [],
    }])


def build(levels):
    """(paths object, generator objects by level, template files by name)."""
    rng = random.Random(SEED)
    all_loops = loops()
    gens = [level_generator(k, levels, all_loops, rng) for k in range(levels)]
    templates = {m[0]: car_template(m) for m in MODELS}
    return paths_object(all_loops), gens, templates
