"""What the off-road and the village scenes share: a scene that is free roaming only, over a grid of
roads (gridmap), with the city's HUD, camera, cars, sound and free-roam parts. Each map module gives
its ground, its own scenery and its sizes; this puts them together the way "GamePlay" is put
together, so the level manager, the HUD and the free-roam code find everything where they expect.
"""
from . import freeroam, hud, rewards, traffic
from .cars import CAR_MODELS, car_at
from .looks import CAR_COLOURS, SOUNDS
from .scene import BUILDING_LAYER, obj

CAR_Y = 0.55  # the car's origin above the ground at a start pose: a little over settled, so it drops on


def grid_road_nodes(geo):
    """A road node at each crossing of a square grid map, linked to the next crossing east and north
    (the network links both ways), set on the map's ground."""
    nodes = []
    for (i, j) in geo.all_nodes():
        links = []
        if i + 1 < geo.GRID:
            links.append("../N_%d_%d" % (i + 1, j))
        if j + 1 < geo.GRID:
            links.append("../N_%d_%d" % (i, j + 1))
        x, z = geo.node_pos((i, j))
        nodes.append(obj("N_%d_%d" % (i, j), (x, geo.height(x, z), z), comps=[{"type": "RoadNode", "links": links}]))
    return nodes


def road_network(geo, speed_limit, surface):
    nodes = grid_road_nodes(geo)
    return obj("Roads", comps=[{"type": "RoadNetwork", "laneOffset": geo.LANE_OFFSET, "speedLimit": speed_limit}],
               children=[obj("Nodes", children=nodes), obj("Surface", children=surface)])


def start_poses(geo):
    """The car's three start poses (by mission mode), mid-way along three tracks, in the right-hand lane."""
    n = geo.GRID - 1
    mid = n // 2
    return [geo.Spot((mid, 0), (mid, 1), geo.SPACING / 2), geo.Spot((0, mid), (1, mid), geo.SPACING / 2),
            geo.Spot((mid, n), (mid, n - 1), geo.SPACING / 2)]


def guide(level, route, geo):
    """The ride's route guidance, as the city's, with each point set down on the ground under it:
    the points hang under the destination, whose height is the ground's at the drop-off only."""
    rewards.add_guidance(level, route)
    dest = next(c for c in level["children"] if c["name"] == "FinalDestination")
    onward = dest["children"][-1]
    for point in onward["children"][0]["children"]:
        x, _, z = point["position"]
        point["position"][1] = round(geo.height(x, z) - dest["position"][1], 3)


def scene(name, geo, ground, edge, scenery, blocked, settings, sky, fog, speed_limit, surface):
    """`edge` is the map's boundary: (its walls' object, the cars' lost-car recovery)."""
    starts = start_poses(geo)
    all_loops = traffic.loops(geo)
    generator = traffic.free_generator(settings["traffic"], all_loops, settings.get("traffic_speeds", (6.0, 7.0, 8.0)))
    free = freeroam.build(blocked, starts, geo, settings, generator)
    for lv, info in zip(free["levels"], free["rides"]):
        guide(lv, info["points"], geo)

    def pose(s):
        h = geo.heading(s.a, s.b)
        x, z = geo.lane_point(s, h)
        return (x, CAR_Y + geo.height(x, z), z), geo.yaw_of(h)

    poses = []
    for m, s in enumerate(starts):
        p, yaw = pose(s)
        poses.append(obj("Mission%d" % (m + 1), p, (0, yaw, 0)))
    p0, yaw0 = pose(starts[0])
    walls, recovery = edge
    cars = [car_at(k, p0, yaw0, model, recovery) for k, model in enumerate(CAR_MODELS)]
    level_manager = {
        "type": "LevelManager",
        "FreeMode": "/FreeMode",
        "CarsList": ["/Car_%d" % k for k in range(len(cars))],
        "CarsBodyList": [{"ref": "/Car_%d" % k, "component": "MeshRenderer"} for k in range(len(cars))],
        "CarColorList": [list(c) for c in CAR_COLOURS],
        "LevelList": [],
        "skyList": sky["materials"],
        "lightColorList": sky["light"],
        "mainCamSkybox": {"ref": "/MainCamera", "component": "Skybox"},
        "directionalLight": {"ref": "/Sun", "component": "Light"},
        "CarInitPos": ["/Levels/CarStartPoses/Mission%d" % (m + 1) for m in range(3)],
        "rain": "/Rain",
        "sunny": sky["fog"][0], "night": sky["fog"][1], "rainy": sky["fog"][2],
    }
    # The second child is what the free modes show (the free-roam content).
    level_root = obj("Levels", comps=[level_manager, {"type": "TimeManage", "timeObject": "/Canvas/Timer"}],
                     children=[obj("CarStartPoses", children=poses), free["content"]] + free["levels"])
    camera = obj("MainCamera", (p0[0], p0[1] + 6, p0[2] - 10), (12, 0, 0), comps=[
        {"type": "Camera", "isMain": True, "fieldOfView": 60, "nearClip": 0.3, "farClip": 1500,
         "cullingMask": freeroam.MAIN_CAMERA_MASK},
        {"type": "Skybox", "material": sky["materials"][0]},
        {"type": "VehicleCamera", "backBtn": "/Canvas/Controls/Brake", "leftBtn": "/Canvas/Controls/Left",
         "rightBtn": "/Canvas/Controls/Right", "smooth": 0.3, "distance": 7, "height": 1.6, "Angle": 12,
         "lineOfSightMask": 1 << BUILDING_LAYER, "tachometerNeedle": "/Canvas/Dashboard/Tachometer/Needle",
         "barShiftGUI": "/Canvas/Dashboard/ShiftBar", "speedText": "/Canvas/Dashboard/Speed",
         "GearText": "/Canvas/Dashboard/Gear", "myCam": {"ref": "/MainCamera", "component": "Camera"}},
    ])
    sound = dict(SOUNDS)
    sound["type"] = "SoundController"
    cx, cz = geo.centre()
    objects = [
        ground,
        walls,
        road_network(geo, speed_limit, surface),
        scenery,
        obj("Sun", (0, 100, 0), (45, 310, 0),
            comps=[{"type": "Light", "directional": True, "colour": sky["light"][0], "intensity": 1.1}]),
        obj("Fog", comps=[{"type": "Fog", "colour": fog[0], "density": fog[1]}]),
        obj("Rain", (cx, 40, cz), active=False,
            comps=[{"type": "ParticleSystem", "startColour": [0.7, 0.75, 0.85, 0.6], "rate": 800,
                    "lifetime": 1.5, "isPlaying": True, "startSize": 0.08, "startSpeed": 0, "gravity": 18,
                    "shapeRadius": 25, "aroundCamera": True}]),
        free["free_mode"],
        obj("PlayerStartMarker"),
        traffic.paths_object(all_loops, geo, settings.get("traffic_step")),
        level_root,
    ] + cars + [
        rewards.route_arrow(),
        camera,
        obj("SoundController", comps=[sound, {"type": "AudioSource", "volume": 1.0}]),
        hud.build(),
    ]
    return {"name": name, "objects": objects}, free["rides"]
