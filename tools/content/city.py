"""The "GamePlay" scene: the city of 8 x 8 blocks, its 30 career levels, obstacles, pedestrians and
traffic, the player cars, the free-roam content fitted in where the career left room, and the HUD.
"""
import math
import random

from . import boundary, freemaps, freeroam, hud, rewards, traffic
from . import citymap as cm
from .cars import CAR_MODELS, car_at
from .looks import BUILDING_MATERIALS, CAR_COLOURS, SOUNDS
from .scene import BUILDING_LAYER, box, mesh, obj, person, tree

SEED = 20240611
CAR_Y = 0.5               # car origin above the road with the suspension settled
LEVELS = 30
ASSUMED_SPEED = 10.0      # m/s: a careful driver's average through the city (36 km/h)
BOARDING_SECONDS = 5.0
# The city's wall: 30 m out from the ring road's centre line, past its pavement and street lights.
CITY_WALL = (-30.0, -30.0, (cm.GRID - 1) * cm.SPACING + 30.0, (cm.GRID - 1) * cm.SPACING + 30.0)
CITY_WALL_HEIGHT = 6.0
CITY_WALL_THICKNESS = 4.0


class Reserved:
    """Places where the missions happen: obstacles and walkers keep clear of them."""

    def __init__(self):
        self.points = []

    def add(self, p):
        self.points.append(p)

    def clear_of(self, p, radius):
        return all(cm.dist(p, q) >= radius for q in self.points)


# ---------------------------------------------------------------------------------------- roads

def roads():
    nodes = freemaps.grid_road_nodes(cm)
    span = (cm.GRID - 1) * cm.SPACING
    mid = span / 2
    length = span + cm.ROAD_WIDTH
    surface = []
    for k in range(cm.GRID):
        c = k * cm.SPACING
        surface.append(obj("RoadX_%d" % k, (mid, 0.01, c), scale=(length, 0.02, cm.ROAD_WIDTH),
                           comps=[mesh("box", "Asphalt")]))
        surface.append(obj("RoadZ_%d" % k, (c, 0.012, mid), scale=(cm.ROAD_WIDTH, 0.02, length),
                           comps=[mesh("box", "Asphalt")]))
        surface.append(obj("LineX_%d" % k, (mid, 0.025, c), scale=(length, 0.005, 0.15),
                           comps=[mesh("box", "LaneWhite")]))
        surface.append(obj("LineZ_%d" % k, (c, 0.026, mid), scale=(0.15, 0.005, length),
                           comps=[mesh("box", "LaneWhite")]))
    return obj("Roads", comps=[{"type": "RoadNetwork", "laneOffset": cm.LANE_OFFSET, "speedLimit": 50}],
               children=[obj("Nodes", children=nodes), obj("Surface", children=surface)])


# ----------------------------------------------------------------------------------------- city

def city_blocks(rng):
    blocks, buildings, trees = [], [], []
    span = (cm.GRID - 1) * cm.SPACING
    edge = cm.ROAD_WIDTH / 2
    inner = cm.SPACING - cm.ROAD_WIDTH
    for bi in range(cm.GRID - 1):
        for bj in range(cm.GRID - 1):
            cx, cz = (bi + 0.5) * cm.SPACING, (bj + 0.5) * cm.SPACING
            blocks.append(obj("Block_%d_%d" % (bi, bj), (cx, 0.075, cz), scale=(inner, 0.15, inner),
                              comps=[mesh("box", "Pavement")]))
            # Lots of a 3 x 3 grid, set back behind the pavement.
            lot = (inner - 2 * cm.PAVEMENT) / 3
            x0 = bi * cm.SPACING + edge + cm.PAVEMENT
            z0 = bj * cm.SPACING + edge + cm.PAVEMENT
            centre_bias = 1 - cm.dist((cx, cz), (span / 2, span / 2)) / (span * 0.75)
            for li in range(3):
                for lj in range(3):
                    lx, lz = x0 + (li + 0.5) * lot, z0 + (lj + 0.5) * lot
                    if rng.random() < 0.1:
                        for t in range(3):
                            tx = lx + rng.uniform(-8, 8)
                            tz = lz + rng.uniform(-8, 8)
                            trees.append(tree("Tree_%d" % len(trees), tx, tz, rng))
                        continue
                    w, d = rng.uniform(16, lot - 3), rng.uniform(16, lot - 3)
                    h = rng.uniform(8, 22) + max(0.0, centre_bias) * rng.uniform(10, 50)
                    buildings.append(obj("Building_%d" % len(buildings), (lx, h / 2, lz), scale=(w, h, d),
                                         layer=BUILDING_LAYER,
                                         comps=[box((1, 1, 1)), mesh("box", rng.choice(BUILDING_MATERIALS))]))
    # The outer side of the ring road gets a pavement too.
    outer = []
    length = span + cm.ROAD_WIDTH + 2 * cm.PAVEMENT
    off = edge + cm.PAVEMENT / 2
    for name, pos, scale in (("South", (span / 2, 0.075, -off), (length, 0.15, cm.PAVEMENT)),
                             ("North", (span / 2, 0.075, span + off), (length, 0.15, cm.PAVEMENT)),
                             ("West", (-off, 0.075, span / 2), (cm.PAVEMENT, 0.15, length)),
                             ("East", (span + off, 0.075, span / 2), (cm.PAVEMENT, 0.15, length))):
        outer.append(obj("Pavement_" + name, pos, scale=scale, comps=[mesh("box", "Pavement")]))
    return blocks + outer, buildings, trees


def street_lights():
    lights = []
    for (a, b) in cm.all_edges():
        h = cm.heading(a, b)
        start = cm.node_pos(a)
        for along, side in ((30, 1), (70, -1)):
            x, z = cm.offset(start, h, along, side * cm.LIGHT_LINE)
            lights.append(obj("StreetLight_%d" % len(lights), (x, 3, z), scale=(0.15, 3, 0.15),
                              comps=[mesh("cylinder", "LampPost")],
                              children=[obj("Lamp", (0, 1.0, 0), scale=(4, 0.05, 4),
                                            comps=[mesh("sphere", "LampGlow")])]))
    return lights


# ------------------------------------------------------------------------------------ obstacles

OBSTACLE_KINDS = ("Cone", "Barrier", "Post", "ParkedCar")


def obstacle(name, kind, p, h, side, rng):
    """An obstacle at the kerb (or a parked car in a bay) on `side` (+1 right of heading h)."""
    yaw = cm.yaw_of(h)
    if kind == "ParkedCar":
        x, z = cm.offset(p, h, 0, side * cm.BAY_LINE)
        colour = rng.choice(("ParkedRed", "ParkedBlue", "ParkedGrey", "ParkedWhite"))
        return obj(name, (x, 0, z), (0, yaw, 0), tag="Hurdles",
                   comps=[box((1.8, 1.4, 4.2), centre=(0, 0.7, 0))],
                   children=[obj("Body", (0, 0.55, 0), scale=(1.8, 0.7, 4.2), comps=[mesh("box", colour)]),
                             obj("Cabin", (0, 1.15, -0.2), scale=(1.6, 0.5, 2.2), comps=[mesh("box", "CarGlass")])])
    x, z = cm.offset(p, h, 0, side * cm.KERB_LINE)
    if kind == "Cone":
        return obj(name, (x, 0.35, z), (0, yaw, 0), (0.4, 0.7, 0.4), tag="Hurdles",
                   comps=[box((1, 1, 1)), mesh("cone", "ConeOrange")])
    if kind == "Barrier":
        return obj(name, (x, 0.5, z), (0, yaw, 0), (0.4, 1.0, 2.0), tag="Hurdles",
                   comps=[box((1, 1, 1)), mesh("box", "BarrierStripe")])
    return obj(name, (x, 0.5, z), (0, yaw, 0), (0.3, 1.0, 0.3), tag="Hurdles",
               comps=[box((1, 1, 1)), mesh("cylinder", "PostSteel")])


class KerbSlots:
    """Free places beside the lanes, so two obstacles never stand on the same spot."""

    def __init__(self, reserved):
        self.used = set()
        self.reserved = reserved

    def take(self, p, h, side):
        key = (round(p[0] / 6), round(p[1] / 6), side)
        if key in self.used or cm.near_junction(p) or not self.reserved.clear_of(p, 15):
            return False
        self.used.add(key)
        return True


# ---------------------------------------------------------------------------------------- levels

def pose_spot(a, b, t=50.0):
    return cm.Spot(a, b, t)


# Start poses of the car, one per mission mode: in the right-hand lane mid-segment, facing along it.
START_POSES = [pose_spot((4, 0), (4, 1)), pose_spot((0, 4), (1, 4)), pose_spot((4, 8), (4, 7))]
CAR1_POSE = pose_spot((4, 4), (4, 5))  # the middle of the map: never far from any pick-up


def choose_levels(rng):
    """Pick-up and destination spots (mid-segment), with the plain road distance between them
    growing from about 260 m (level 1) to about 1400 m (level 30)."""
    edges = cm.all_edges()
    banned = {s.edge() for s in START_POSES + [CAR1_POSE]}
    chosen, last = [], 0.0
    for k in range(LEVELS):
        target = 260 + k * (1400 - 260) / (LEVELS - 1)
        best = None
        for _ in range(6000):
            pa, pb = rng.choice(edges)
            da, db = rng.choice(edges)
            if (pa, pb) == (da, db) or (pa, pb) in banned or (da, db) in banned:
                continue
            # Somewhere in the middle stretch of each segment, well clear of both junctions.
            p = cm.Spot(pa, pb, float(rng.randrange(35, 66, 5)))
            q = cm.Spot(da, db, float(rng.randrange(35, 66, 5)))
            d = cm.plain_distance(p, q)
            if d <= last + 5:
                continue
            # The first levels of a mission pick up close to where its car starts; later ones farther
            # (and the later missions' longer routes need a wider choice of pick-ups).
            if approach(START_POSES[k // 10], p)[0] > 150 + 30 * (k % 10) + 100 * (k // 10):
                continue
            score = abs(d - target)
            if best is None or score < best[0]:
                best = (score, p, q, d)
            if score < 15:
                break
        _, p, q, d = best
        chosen.append((p, q, d))
        last = d
    return chosen


def approach(pose, pickup):
    """The start pose's drive to the pick-up: (length, arrival node)."""
    length, _, entry = cm.drive(pose, pose.b, pickup)
    return length, entry


def level_object(k, pickup, dest, kerb, reserved, rng, traffic_generator):
    mission = k // 10
    # The car arrives at the pick-up from its mission's start pose; it drives on the way it came.
    length0, entry = approach(START_POSES[mission], pickup)
    length1, _ = approach(CAR1_POSE, pickup)
    exit_node = pickup.b if entry == pickup.a else pickup.a
    h_pick = cm.heading(entry, exit_node)
    onward = cm.Spot(exit_node, entry, cm.SPACING - dist_from(pickup, exit_node))
    route_len, points, d_entry = cm.drive(cm.Spot(entry, exit_node, dist_from(pickup, entry)), exit_node, dest)
    d_exit = dest.b if d_entry == dest.a else dest.a
    h_dest = cm.heading(d_entry, d_exit)
    # Should the car turn the other way after the pick-up (a car that came in the other lane),
    # the route may be longer: time is counted for the longer of the two.
    other_len, _, _ = cm.drive(onward, entry, dest)
    del onward

    # TimeTocomplete: the mission timer starts as the level activates, with the car at its start
    # pose, so the clock covers the drive to the pick-up (the longer of the mission's start pose and
    # car 1's own pose), boarding, and the drive on through the rings and the star to the
    # destination, at an assumed 10 m/s. That is multiplied by a slack factor that tightens from 1.5
    # on the first level to 1.15 on the last, rounded up to whole seconds, and never below 30 s. (The
    # autopilot, which keeps to the speed limit, averages about 14 m/s on these routes.)
    slack = 1.5 - 0.35 * k / (LEVELS - 1)
    road = max(length0, length1) + max(route_len, other_len)
    seconds = max(30, math.ceil((road / ASSUMED_SPEED + BOARDING_SECONDS) * slack))

    name = "Level_%02d" % (k + 1)
    base = "/Levels/" + name
    pc = pickup.centre()
    dc = dest.centre()
    start_car = cm.lane_point(pickup, h_pick)
    end_car = cm.lane_point(dest, h_dest)
    pass_end = cm.offset(dc, h_dest, 2.0, cm.WALK_LINE)
    for p in (pc, dc):
        reserved.add(p)

    children = []
    children.append(obj("Start", (pc[0], 0, pc[1]), (0, cm.yaw_of(h_pick), 0), active=False, children=[
        obj("YellowRing_Paint", (0, 0.03, 0), scale=(6, 0.05, 6), active=False,
            comps=[mesh("torus", "YellowPaint")]),
        obj("Trigger", tag="TargetTask", comps=[box((cm.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0))]),
    ]))
    children.append(obj("FinalDestination", (dc[0], 0, dc[1]), (0, cm.yaw_of(h_dest), 0), active=False, children=[
        obj("Trigger", tag="FinalDestination", comps=[box((cm.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0))]),
        obj("Marker", (0, 4, 0), scale=(3, 4, 3), comps=[mesh("cylinder", "DestinationGlow")]),
        obj("Paint", (0, 0.03, 0), scale=(6, 0.05, 6), comps=[mesh("torus", "DestinationPaint")]),
    ]))
    children.append(obj("StartCarPos", (start_car[0], CAR_Y, start_car[1]), (0, cm.yaw_of(h_pick), 0)))
    children.append(obj("EndCarPos", (end_car[0], CAR_Y, end_car[1]), (0, cm.yaw_of(h_dest), 0)))
    children.append(obj("PassengersEnd", (pass_end[0], 0.15, pass_end[1])))

    count = 1 + k // 8
    passengers = []
    for n, along in enumerate((-3.0, 3.0, -5.5, 5.5)[:count]):
        p = cm.offset(pc, h_pick, along, cm.WALK_LINE - 0.3)
        sex = "Male" if (k + n) % 2 == 0 else "Female"
        passengers.append(person("Passenger_%s_%d" % (sex, n + 1), p, cm.yaw_of(h_pick) + 270, sex, rng,
                                 animator_enabled=True))
        reserved.add(p)
    children.append(obj("Passengers", children=passengers))

    # Rings and the star along the route, clear of the junctions, the pick-up and the destination.
    total = cm.polyline_length(points)
    legal = []
    s = 0.0
    while s <= total:
        p, h = cm.point_at(points, s)
        if not cm.near_junction(p) and cm.dist(p, pc) > 14 and cm.dist(p, dc) > 14:
            legal.append((s, p, h))
        s += 2.0
    # The star: mid-segment of the full segment nearest the middle of the route.
    mids = [(abs(s - total / 2), s, p, h) for (s, p, h) in legal
            if abs((p[0] % cm.SPACING) - 50) < 0.01 and abs((p[1] % cm.SPACING) - 50) > 0.01
            or abs((p[1] % cm.SPACING) - 50) < 0.01 and abs((p[0] % cm.SPACING) - 50) > 0.01]
    mids.sort()
    _, star_s, star_p, star_h = mids[0] if mids else min((abs(s - total / 2), s, p, h) for s, p, h in legal)
    ring_count = 2 + k // 5
    rings, taken = [], [star_s]
    for r in range(ring_count):
        want = total * (r + 1) / (ring_count + 1)
        options = [(abs(s - want), s, p, h) for (s, p, h) in legal if all(abs(s - t) >= 10 for t in taken)]
        if not options:
            break
        _, s, p, h = min(options)
        taken.append(s)
        rings.append((s, p, h))
    rings.sort()
    ring_objs = []
    for n, (s, p, h) in enumerate(rings):
        ring_objs.append(obj("Ring_%d" % (n + 1), (p[0], 0, p[1]), (0, cm.yaw_of(h), 0), tag="GreenPointer",
                             comps=[box((cm.ROAD_WIDTH, 5, 1), True, (0, 2.5, 0))],
                             children=[obj("Mesh", (0, 3, 0), (90, 0, 0), (7, 0.4, 7),
                                           comps=[mesh("torus", "RingGreen")])]))
    children.append(obj("Rings", children=ring_objs))
    children.append(obj("Star", (star_p[0], 1.6, star_p[1]), (0, cm.yaw_of(star_h), 0), scale=(1.2, 1.2, 0.3),
                        comps=[mesh("sphere", "StarGold")],
                        children=[obj("Trigger", (0, 0, 0), scale=(1 / 1.2, 1 / 1.2, 1 / 0.3), tag="Star",
                                      comps=[box((cm.ROAD_WIDTH, 3, 2), True)])]))
    # The level's own traffic, spawned when the level is activated.
    children.append(traffic_generator)

    level = obj(name, active=False, comps=[{
        "type": "levelLimoSimulator",
        "start": base + "/Start", "destination": base + "/FinalDestination",
        "startPointCarPosition": base + "/StartCarPos", "EndPointCarPosition": base + "/EndCarPos",
        "passengersEndDestination": base + "/PassengersEnd",
        "passengers": ["%s/Passengers/%s" % (base, p["name"]) for p in passengers],
        "TimeTocomplete": float(seconds),
    }], children=children)
    info = {"index": k, "route": round(route_len), "plain": round(cm.plain_distance(pickup, dest)),
            "approach": round(max(length0, length1)), "time": seconds, "rings": len(ring_objs),
            "passengers": count, "points": points}
    return level, info


def dist_from(spot, node):
    return cm.dist(spot.centre(), cm.node_pos(node))


def level_hurdles(infos, kerb, rng):
    """Obstacles along each level's route, more on later levels: at the kerb or in parking bays."""
    out = []
    for info in infos:
        k = info["index"]
        want = 2 + k
        points = info["points"]
        total = cm.polyline_length(points)
        placed, tries = 0, 0
        while placed < want and tries < want * 40:
            tries += 1
            s = rng.uniform(0, total)
            p, h = cm.point_at(points, s)
            side = rng.choice((1, -1))
            if not kerb.take(p, h, side):
                continue
            kind = OBSTACLE_KINDS[rng.randrange(len(OBSTACLE_KINDS))]
            out.append(obstacle("%s_L%02d_%d" % (kind, k + 1, placed), kind, p, h, side, rng))
            placed += 1
    return out


def city_hurdles(kerb, rng, count=60):
    out = []
    edges = cm.all_edges()
    while len(out) < count:
        a, b = rng.choice(edges)
        h = cm.heading(a, b)
        p = cm.offset(cm.node_pos(a), h, rng.uniform(20, 80), 0)
        side = rng.choice((1, -1))
        if kerb.take(p, h, side):
            out.append(obstacle("ParkedCar_%d" % len(out), "ParkedCar", p, h, side, rng))
    return out


def pedestrians(reserved, rng, count=64):
    out = []
    edges = cm.all_edges()
    while len(out) < count:
        a, b = rng.choice(edges)
        h = cm.heading(a, b)
        side = rng.choice((1, -1))
        p = cm.offset(cm.node_pos(a), h, rng.uniform(18, 82), side * cm.WALK_LINE)
        if not reserved.clear_of(p, 15):
            continue
        sex = "Male" if len(out) % 2 == 0 else "Female"
        # A figure on the pavement is an obstacle like any other: hitting one costs health.
        out.append(person("Pedestrian_%s_%d" % (sex, len(out) + 1), p, cm.yaw_of(h), sex, rng, tag="Hurdles"))
        reserved.add(p)
    return out


# ------------------------------------------------------------------------------------------ cars

def car(k, pose_spot_, model, recovery):
    h = cm.heading(pose_spot_.a, pose_spot_.b)
    x, z = cm.lane_point(pose_spot_, h)
    return car_at(k, (x, CAR_Y, z), cm.yaw_of(h), model, recovery)


# ----------------------------------------------------------------------------------------- scene

def build():
    rng = random.Random(SEED)
    reserved = Reserved()
    for s in START_POSES + [CAR1_POSE]:
        reserved.add(s.centre())
    chosen = choose_levels(rng)
    kerb = KerbSlots(reserved)
    traffic_paths, traffic_generators, traffic_templates = traffic.build(LEVELS)
    levels, infos = [], []
    for k, (p, q, _) in enumerate(chosen):
        lv, info = level_object(k, p, q, kerb, reserved, rng, traffic_generators[k])
        levels.append(lv)
        infos.append(info)
    blocks, buildings, trees = city_blocks(rng)
    hurdles = level_hurdles(infos, kerb, rng) + city_hurdles(kerb, rng)
    walkers = pedestrians(reserved, rng)
    span = (cm.GRID - 1) * cm.SPACING
    # Placed last, from its own generator, where the career content and the city left room.
    blocked = list(reserved.points) + [(o["position"][0], o["position"][2]) for o in hurdles + walkers]
    free = freeroam.build(blocked, START_POSES + [CAR1_POSE])
    for lv, info in zip(levels + free["levels"], infos + free["rides"]):
        rewards.add_guidance(lv, info["points"])

    poses = []
    for m, s in enumerate(START_POSES):
        h = cm.heading(s.a, s.b)
        x, z = cm.lane_point(s, h)
        poses.append(obj("Mission%d" % (m + 1), (x, CAR_Y, z), (0, cm.yaw_of(h), 0)))
    recovery = boundary.recovery(CITY_WALL, CITY_WALL_THICKNESS, -5.0)
    cars = [car(k, CAR1_POSE if k == 1 else START_POSES[0], CAR_MODELS[k], recovery) for k in range(len(CAR_MODELS))]
    level_manager = {
        "type": "LevelManager",
        "FreeMode": "/FreeMode",
        "CarsList": ["/Car_%d" % k for k in range(len(cars))],
        "CarsBodyList": [{"ref": "/Car_%d" % k, "component": "MeshRenderer"} for k in range(len(cars))],
        "CarColorList": [list(c) for c in CAR_COLOURS],
        "LevelList": ["/Levels/" + lv["name"] for lv in levels],
        "skyList": ["SkySunny", "SkyNight", "SkyRainy"],
        "lightColorList": [[1, 0.96, 0.88, 1], [0.35, 0.4, 0.6, 1], [0.6, 0.65, 0.7, 1]],
        "mainCamSkybox": {"ref": "/MainCamera", "component": "Skybox"},
        "directionalLight": {"ref": "/Sun", "component": "Light"},
        "CarInitPos": ["/Levels/CarStartPoses/Mission%d" % (m + 1) for m in range(3)],
        "rain": "/Rain",
        "sunny": [0.75, 0.85, 0.95, 1], "night": [0.05, 0.07, 0.15, 1], "rainy": [0.45, 0.5, 0.55, 1],
    }
    level_root = obj("Levels", comps=[level_manager, {"type": "TimeManage", "timeObject": "/Canvas/Timer"}],
                     children=[obj("CarStartPoses", children=poses),
                               free["content"]] + levels + free["levels"])
    camera = obj("MainCamera", (400, 6, 40), (12, 0, 0), comps=[
        {"type": "Camera", "isMain": True, "fieldOfView": 60, "nearClip": 0.3, "farClip": 1500,
         "cullingMask": freeroam.MAIN_CAMERA_MASK},
        {"type": "Skybox", "material": "SkySunny"},
        {"type": "VehicleCamera", "backBtn": "/Canvas/Controls/Brake", "leftBtn": "/Canvas/Controls/Left",
         "rightBtn": "/Canvas/Controls/Right", "smooth": 0.3, "distance": 7, "height": 1.6, "Angle": 12,
         "lineOfSightMask": 1 << BUILDING_LAYER, "tachometerNeedle": "/Canvas/Dashboard/Tachometer/Needle",
         "barShiftGUI": "/Canvas/Dashboard/ShiftBar", "speedText": "/Canvas/Dashboard/Speed",
         "GearText": "/Canvas/Dashboard/Gear", "myCam": {"ref": "/MainCamera", "component": "Camera"}},
    ])
    sound = dict(SOUNDS)
    sound["type"] = "SoundController"
    objects = [
        obj("Ground", (span / 2, -0.5, span / 2), scale=(span + 400, 1, span + 400),
            comps=[box((1, 1, 1)), mesh("box", "Grass")]),
        boundary.walls(CITY_WALL, "BoundaryConcrete", CITY_WALL_HEIGHT, CITY_WALL_THICKNESS),
        roads(),
        obj("City", children=[
            obj("Blocks", children=blocks), obj("Buildings", children=buildings), obj("Trees", children=trees),
            obj("StreetLights", children=street_lights()), obj("Hurdles", children=hurdles),
            obj("Pedestrians", children=walkers)]),
        obj("Sun", (0, 100, 0), (50, 330, 0),
            comps=[{"type": "Light", "directional": True, "colour": [1, 0.96, 0.88, 1], "intensity": 1.1}]),
        obj("Fog", comps=[{"type": "Fog", "colour": [0.8, 0.88, 0.97, 1], "density": 0.004}]),
        obj("Rain", (span / 2, 40, span / 2), active=False,
            comps=[{"type": "ParticleSystem", "startColour": [0.7, 0.75, 0.85, 0.6], "rate": 800,
                    "lifetime": 1.5, "isPlaying": True, "startSize": 0.08, "startSpeed": 0, "gravity": 18,
                    "shapeRadius": 25, "aroundCamera": True}]),
        free["free_mode"],
        obj("PlayerStartMarker"),
        traffic_paths,
        level_root,
    ] + cars + [
        rewards.route_arrow(),
        camera,
        obj("SoundController", comps=[sound, {"type": "AudioSource", "volume": 1.0}]),
        hud.build(),
    ]
    scene = {"name": "GamePlay", "objects": objects}
    return scene, infos + free["rides"], traffic_templates
