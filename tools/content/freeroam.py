"""The free-roam content of a map (the city's unless another grid of roads is given): ride points by vehicle group with their rides (passenger levels
under the level manager's root), the call dispatcher, the fuel tank and stations, the free modes' own
traffic, the map camera and the markers only it sees.

It draws from its own seeded generator and only places things where the career content left room, so
adding to it never moves anything of the career levels or the city.
"""
import math
import random

from . import citymap as cm
from . import traffic
from .rewards import ROUTE_COLOUR
from .scene import box, mesh, obj, person

SEED = 7071
MAP_LAYER = 9             # seen by the map camera only
GROUPS = 6                # one ride group per car of the scene, by vehicle index
POINTS_PER_GROUP = 3
STATIONS = 4
MAX_FUEL = 240.0          # seconds of roaming on a full tank
FREE_TRAFFIC_CARS = 36
CLEARANCE = 15.0          # metres kept from the career content, pedestrians, obstacles and each other
RIDE_ROUTE = (300, 900)   # metres by road from a ride's pick-up to its destination
ASSUMED_SPEED = 10.0      # m/s, as for the career levels
BOARDING_SECONDS = 5.0
SLACK = 1.3
CAR_Y = 0.5
MAP_CENTRE = (cm.GRID - 1) * cm.SPACING / 2
MAP_HALF = MAP_CENTRE + 30  # the map camera's half height: the whole city with a margin

CONTENT = "/Levels/FreeModeContent"
CALLS = CONTENT + "/Calls"
POINTS = "/FreeMode/RidePoints"
MAP_CAMERA = CONTENT + "/MapCamera"


def _spot_ok(geo, spot, taken, used_edges):
    p = spot.centre()
    return spot.edge() not in used_edges and all(geo.dist(p, q) >= CLEARANCE for q in taken)


def _draw_spot(geo, rng, taken, used_edges):
    edges = geo.all_edges()
    for _ in range(5000):
        a, b = rng.choice(edges)
        if rng.random() < 0.5:
            a, b = b, a
        spot = geo.Spot(a, b, float(rng.randrange(35, 66, 5)))
        if _spot_ok(geo, spot, taken, used_edges):
            return spot
    raise SystemExit("freeroam: no free road spot left")


def _ride_destination(geo, rng, pickup, taken, used_edges, reach):
    for _ in range(5000):
        spot = _draw_spot(geo, rng, taken, used_edges)
        d = geo.plain_distance(pickup, spot)
        if reach[0] <= d <= reach[1]:
            return spot, d
    raise SystemExit("freeroam: no destination within reach of a ride")


def _ride_seconds(geo, starts, pickup, route, speed):
    """The countdown covers the longest drive from any start pose to the pick-up (a called ride puts
    the car back on its start pose), the boarding and the drive on to the destination."""
    approach = max(geo.drive(s, s.b, pickup)[0] for s in starts)
    return max(45, math.ceil(((approach + route) / speed + BOARDING_SECONDS) * SLACK))


def ride_level(geo, g, p, pickup, dest, seconds, rng):
    name = "Ride_%d_%d" % (g, p)
    base = "/Levels/" + name
    h_pick = geo.heading(pickup.a, pickup.b)
    h_dest = geo.heading(dest.a, dest.b)
    pc, dc = pickup.centre(), dest.centre()
    start_car = geo.lane_point(pickup, h_pick)
    end_car = geo.lane_point(dest, h_dest)
    pass_end = geo.offset(dc, h_dest, 2.0, geo.WALK_LINE)
    count = 1 + (g + p) % 2
    passengers = []
    for n, along in enumerate((-3.0, 3.0)[:count]):
        q = geo.offset(pc, h_pick, along, geo.WALK_LINE - 0.3)
        sex = "Male" if (g + p + n) % 2 == 0 else "Female"
        passengers.append(person("Passenger_%s_%d" % (sex, n + 1), q, geo.yaw_of(h_pick) + 270, sex, rng,
                                 animator_enabled=True))
    children = [
        obj("Start", (pc[0], geo.height(*pc), pc[1]), (0, geo.yaw_of(h_pick), 0), active=False, children=[
            obj("YellowRing_Paint", (0, 0.03, 0), scale=(6, 0.05, 6), active=False,
                comps=[mesh("torus", "YellowPaint")]),
            obj("Trigger", tag="TargetTask", comps=[box((geo.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0))]),
        ]),
        obj("FinalDestination", (dc[0], geo.height(*dc), dc[1]), (0, geo.yaw_of(h_dest), 0), active=False, children=[
            obj("Trigger", tag="FinalDestination",
                comps=[box((geo.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0))]),
            obj("Marker", (0, 4, 0), scale=(3, 4, 3), comps=[mesh("cylinder", "DestinationGlow")]),
            obj("Paint", (0, 0.03, 0), scale=(6, 0.05, 6), comps=[mesh("torus", "DestinationPaint")]),
        ]),
        obj("StartCarPos", (start_car[0], CAR_Y + geo.height(*start_car), start_car[1]), (0, geo.yaw_of(h_pick), 0)),
        obj("EndCarPos", (end_car[0], CAR_Y + geo.height(*end_car), end_car[1]), (0, geo.yaw_of(h_dest), 0)),
        obj("PassengersEnd", (pass_end[0], 0.15 + geo.height(*pass_end), pass_end[1])),
        obj("Passengers", children=passengers),
    ]
    return obj(name, active=False, comps=[{
        "type": "levelLimoSimulator",
        "start": base + "/Start", "destination": base + "/FinalDestination",
        "startPointCarPosition": base + "/StartCarPos", "EndPointCarPosition": base + "/EndCarPos",
        "passengersEndDestination": base + "/PassengersEnd",
        "passengers": ["%s/Passengers/%s" % (base, x["name"]) for x in passengers],
        "TimeTocomplete": float(seconds),
    }], children=children)


def ride_point(geo, g, p, pickup):
    """Where the passenger waits: driving in opens the offer; its particles and map marker take the
    colour of whether the car may take the ride."""
    h = geo.heading(pickup.a, pickup.b)
    pc = pickup.centre()
    return obj("RidePoint_%d_%d" % (g, p), (pc[0], geo.height(*pc), pc[1]), (0, geo.yaw_of(h), 0), tag="FreeModeTask",
               active=False,
               comps=[
                   box((geo.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0)),
                   {"type": "levelLimoSimulator_FreeMode", "Level": "/Levels/Ride_%d_%d" % (g, p),
                    "miniMumCarNumber": g},
                   {"type": "ParticleSystem", "startColour": [1, 1, 1, 1], "rate": 40, "lifetime": 1.6,
                    "isPlaying": True, "startSize": 0.6, "startSpeed": 2.5, "gravity": -0.5, "shapeRadius": 2.5},
                   {"type": "makeMapObject"},
               ],
               children=[
                   # Flat on the ground seen from above, well above the roofs so no building hides it.
                   obj("Marker", (0, 80, 0), (90, 0, 0), (36, 36, 1), layer=MAP_LAYER,
                       comps=[{"type": "Image", "colour": [1, 1, 1, 1]}]),
                   obj("Paint", (0, 0.03, 0), scale=(7, 0.05, 7), comps=[mesh("torus", "RidePaint")]),
               ])


def station(geo, k, spot):
    h = geo.heading(spot.a, spot.b)
    pc = spot.centre()
    return obj("Station_%d" % k, (pc[0], geo.height(*pc), pc[1]), (0, geo.yaw_of(h), 0), children=[
        # The pump and its sign stand on the pavement; the trigger spans the road, so either lane
        # pulls in. The pump icon goes with the trigger while an offer made there is open.
        obj("PumpStand", (6.2, 0.9, 0), scale=(1.0, 1.8, 0.8), comps=[mesh("box", "PumpRed")]),
        obj("Sign", (6.2, 4.2, 0), scale=(0.2, 1.6, 2.4), comps=[mesh("box", "FuelSign")]),
        obj("Pole", (6.2, 2.5, -1.4), scale=(0.15, 2.5, 0.15), comps=[mesh("cylinder", "LampPost")]),
        obj("Pump", tag="Fuel", comps=[box((geo.ROAD_WIDTH, 3, 4), True, (0, 1.5, 0))], children=[
            obj("PumpIcon", (0, 3.2, 0), scale=(1.2, 1.2, 1.2), comps=[mesh("sphere", "FuelSign")]),
            obj("MapMarker", (0, 80, 0), (90, 0, 0), (28, 28, 1), layer=MAP_LAYER,
                comps=[{"type": "Image", "colour": [0.2, 0.55, 1, 1]}]),
        ]),
    ])


CITY = {"groups": GROUPS, "points": POINTS_PER_GROUP, "stations": STATIONS, "fuel": MAX_FUEL,
        "traffic": FREE_TRAFFIC_CARS, "reach": RIDE_ROUTE, "speed": ASSUMED_SPEED,
        "map_centre": (MAP_CENTRE, MAP_CENTRE), "map_half": MAP_HALF}


def build(blocked, starts, geo=cm, settings=None, traffic_generator=None):
    """The free-roam parts, kept clear of the `blocked` ground points (x, z) and of the `starts`
    (the car's start poses, as spots), on the roads of `geo` (the city unless given), with the
    sizes of `settings` (the city's unless given)."""
    s = dict(CITY, **(settings or {}))
    rng = random.Random(s.get("seed", SEED))
    taken = list(blocked) + [x.centre() for x in starts]
    used_edges = {x.edge() for x in starts}

    points_by_group, levels, rides = [], [], []
    for g in range(s["groups"]):
        group = []
        for p in range(s["points"]):
            pickup = _draw_spot(geo, rng, taken, used_edges)
            taken.append(pickup.centre())
            used_edges.add(pickup.edge())
            dest, route = _ride_destination(geo, rng, pickup, taken, used_edges, s["reach"])
            taken.append(dest.centre())
            used_edges.add(dest.edge())
            seconds = _ride_seconds(geo, starts, pickup, route, s["speed"])
            levels.append(ride_level(geo, g, p, pickup, dest, seconds, rng))
            group.append(ride_point(geo, g, p, pickup))
            rides.append({"group": g, "point": p, "route": round(route), "time": seconds,
                          "points": geo.drive(pickup, pickup.b, dest)[1]})
        points_by_group.append(group)

    stations = []
    for k in range(s["stations"]):
        spot = _draw_spot(geo, rng, taken, used_edges)
        taken.append(spot.centre())
        used_edges.add(spot.edge())
        stations.append(station(geo, k, spot))

    ride_points = obj("RidePoints", children=[obj("Group_%d" % g, children=grp) for g, grp in enumerate(points_by_group)])
    free_mode = obj("FreeMode", children=[ride_points])
    calls = obj("Calls", comps=[{
        "type": "FreeModeLevelActivation",
        "freeModeLevel": [{"levels": ["%s/Group_%d/%s" % (POINTS, g, pt["name"]) for pt in grp]}
                          for g, grp in enumerate(points_by_group)],
        "message": "/Canvas/CallNotice",
    }])
    tank = obj("FuelTank", comps=[{"type": "RefillTank_Manager", "maxFeul": s["fuel"],
                                   "fuelDisplayer": "/Canvas/FuelGauge", "fuelPopUp": "/Canvas/RefillPopUp"}])
    if traffic_generator is None:
        traffic_generator = traffic.free_generator(s["traffic"])
    # The way to an accepted ride's pick-up on the minimap, in the route's colour (its own dots);
    # from the pick-up on the ride's route points show the way.
    pickup_route = {"type": "PickupRoute", "roads": {"ref": "/Roads", "component": "RoadNetwork"},
                    "colour": list(ROUTE_COLOUR), "mapLayer": MAP_LAYER}
    # The map camera draws the whole map a second time each frame, so only the free modes have it.
    content = obj("FreeModeContent", comps=[pickup_route], children=[
        calls, tank, obj("Stations", children=stations), traffic_generator,
        map_camera(s["map_centre"], s["map_half"])])
    return {"free_mode": free_mode, "content": content, "levels": levels, "rides": rides}


def map_camera(centre, half):
    return obj("MapCamera", (centre[0], 400, centre[1]), (90, 0, 0), comps=[
        {"type": "Camera", "orthographic": True, "orthographicSize": half, "nearClip": 1, "farClip": 600,
         "targetTexture": "MiniMap", "cullingMask": -1},
        {"type": "OrthographicMultiRes", "mapCamera": {"ref": MAP_CAMERA, "component": "Camera"},
         "aspactRatio": [1, 1, 0]},
    ])


def car_map_marker():
    """The player's car as the map shows it: a white square seen only by the map camera, above the
    ride points' markers so it stays in sight when it drives into one."""
    return obj("MapMarker", (0, 90, 0), (90, 0, 0), (40, 40, 1), layer=MAP_LAYER,
               comps=[{"type": "Image", "colour": [1, 1, 1, 1]}])


MAIN_CAMERA_MASK = -1 & ~(1 << MAP_LAYER)

MATERIALS = [
    ("RidePaint", (1, 1, 1, 1)),
    ("PumpRed", (0.8, 0.1, 0.08, 1)),
    ("FuelSign", (1, 0.75, 0.1, 1)),
]
