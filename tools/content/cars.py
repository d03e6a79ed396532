"""The player's six cars: their models, engine voices and the object of a car as every map has it."""
from .freeroam import car_map_marker
from .scene import box, mesh, obj, vec


WHEELS = (("Wheel_FL", (-0.82, 0.25, 1.4)), ("Wheel_FR", (0.82, 0.25, 1.4)),
          ("Wheel_RL", (-0.82, 0.25, -1.4)), ("Wheel_RR", (0.82, 0.25, -1.4)))
CAR_MODELS = (  # name, body length, cabin length, top speed feel (torque)
    ("Sedan", 4.6, 2.4, 360), ("Limousine", 5.6, 3.4, 380), ("Taxi", 4.5, 2.3, 340),
    ("Coupe", 4.3, 1.9, 420), ("Van", 4.9, 3.6, 320), ("Cruiser", 4.8, 2.6, 400))
# Each car's engine voice: cylinders, pitch (times the firing frequency), brightness, roughness, volume.
# The limousine purrs, the coupe is sharp and bright, the van deep and rough, the cruiser rumbles.
ENGINE_VOICES = {
    "Sedan": (4, 1.0, 0.5, 0.3, 0.75), "Limousine": (8, 0.8, 0.35, 0.15, 0.7), "Taxi": (4, 1.05, 0.45, 0.35, 0.75),
    "Coupe": (6, 1.3, 0.75, 0.25, 0.8), "Van": (4, 0.75, 0.3, 0.5, 0.8), "Cruiser": (8, 0.7, 0.45, 0.4, 0.8)}


def engine_sound(voice):
    cylinders, pitch, brightness, roughness, volume = voice
    return {"type": "EngineSound", "cylinders": cylinders, "pitch": pitch, "brightness": brightness,
            "roughness": roughness, "volume": volume}


def police_light_bar(roof, z):
    """A light bar across the roof at height `roof`: two lamps, red on the left and blue on the
    right, that take turns while the HUD's lights button has them on, over the lenses of the bar the
    car's model draws."""
    return obj("LightBar", (0, roof + 0.06, z), comps=[{"type": "PoliceLights", "lights": ["Red", "Blue"]}],
               children=[obj("Bar", scale=(1.4, 0.1, 0.3)),
                         obj("Red", (-0.38, 0.1, 0), scale=(0.6, 0.14, 0.28), active=False,
                             comps=[mesh("box", "PoliceRed")]),
                         obj("Blue", (0.38, 0.1, 0), scale=(0.6, 0.14, 0.28), active=False,
                             comps=[mesh("box", "PoliceBlue")])])


def car_at(k, pos, yaw, model, recovery):
    """Player car `k`, inactive until the level manager picks it, standing at `pos` facing `yaw`;
    `recovery` is its map's lost-car recovery (boundary.recovery)."""
    name, length, cabin, torque = model
    half = length / 2
    wheelbase = half - 0.8
    wheels = [(n, (p[0], p[1], wheelbase if p[2] > 0 else -wheelbase)) for n, p in WHEELS]
    base = "/Car_%d" % k
    # The car is drawn by its model on the car itself (assets/meshes/NAME.glb, carshapes.py), painted
    # with CarBody_k; these parts keep their places (the wheels are posed by the vehicle controller)
    # but draw nothing.
    children = [
        obj("Body", (0, 0.8, 0), scale=(1.9, 0.7, length)),
        obj("Cabin", (0, 1.45, -0.2), scale=(1.7, 0.6, cabin)),
    ]
    for n, p in wheels:
        children.append(obj(n, p, (0, 0, 90), (0.72, 0.13, 0.72)))
    children += [
        obj("HeadLights", (0, 0.85, half + 0.01), scale=(1.5, 0.15, 0.04)),
        obj("TailLights", (0, 0.85, -half - 0.01), scale=(1.5, 0.15, 0.04)),
        obj("Bonnet", (0, 1.45, 0.9)),
        obj("Side", (2.5, 1.2, 0), (0, 270, 0)),
        obj("Smoke", (0, 1.1, half - 0.6), active=False,
            comps=[{"type": "ParticleSystem", "startColour": [0.25, 0.25, 0.25, 1], "rate": 25,
                    "lifetime": 2.0, "isPlaying": True, "startSize": 0.7, "startSpeed": 1.2,
                    "shapeRadius": 0.3}]),
        obj("Trigger", comps=[box((2.3, 1.6, length + 0.6), True, (0, 0.95, 0))]),
        obj("Collision", comps=[box((2.0, 0.6, length + 0.2), centre=(0, 0.75, 0))]),
        car_map_marker(),
    ]
    if name == "Cruiser":
        children.append(police_light_bar(1.45 + 0.3, -0.2))
    return obj("Car_%d" % k, pos, (0, yaw, 0), tag="Player", active=False, comps=[
        {"type": "Rigidbody", "mass": 1800},
        box((1.9, 1.0, length), centre=(0, 0.95, 0)),
        {"type": "VehicleController", "mass": 1800, "maxTorque": torque, "viewPoints": ["Bonnet", "Side"],
         "wheelObjects": [n for n, _ in wheels], "wheelPositions": [vec(*p) for _, p in wheels]},
        engine_sound(ENGINE_VOICES[name]),
        {"type": "RoadSound"},
        {"type": "ImpactSound"},
        {"type": "PlayerController", "starParticlesEffect": {"template": "StarBurst"},
         "initialPosition": "/PlayerStartMarker"},
        {"type": "HealthManager", "HeathText": "/Canvas/Health/Percent", "HeathImage": "/Canvas/Health/Bar",
         "totalHeath": 5, "smoke": base + "/Smoke"},
        recovery,
        mesh(name, "CarBody_%d" % k),
        {"type": "WheelNodes"},  # the model's wheels, turned as the controller's are
    ], children=children)
