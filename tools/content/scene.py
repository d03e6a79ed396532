"""The building blocks of every scene file: objects with their transforms, the components most of
them carry, and the figures and trees each map puts about. Floats are rounded to 3 decimals and
keys come in a fixed order, so the same files come out byte for byte on every run.
"""
import json

BUILDING_LAYER = 8        # the chase camera pulls in when a building hides the car


def r3(v):
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def vec(x, y, z):
    return [r3(x), r3(y), r3(z)]


def mesh(kind, material):
    return {"type": "MeshRenderer", "mesh": kind, "material": material}


def box(size, trigger=False, centre=None):
    c = {"type": "BoxCollider", "size": vec(*size)}
    if centre:
        c["centre"] = vec(*centre)
    if trigger:
        c["isTrigger"] = True
    return c


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None, layer=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = vec(*pos)
    if rot is not None:
        o["rotation"] = vec(*rot)
    if scale is not None:
        o["scale"] = vec(*scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def person(name, p, yaw, sex, rng, animator_enabled=False, tag=None):
    material = rng.choice(("ClothRed", "ClothBlue", "ClothGreen", "ClothYellow", "ClothDark"))
    return obj(name, (p[0], 0.9, p[1]), (0, yaw % 360, 0), (0.6, 0.9, 0.6), tag=tag, comps=[
        {"type": "Animator", "controller": "Civilian", "parameters": ["CanWalk"], "enabled": animator_enabled},
        {"type": "CapsuleCollider"},
        mesh("capsule", material),
    ])


def tree(name, x, z, rng):
    h = rng.uniform(4, 7)
    return obj(name, (x, 0, z), children=[
        obj("Trunk", (0, h / 4, 0), scale=(0.35, h / 4, 0.35), comps=[mesh("cylinder", "Bark")]),
        obj("Crown", (0, h * 0.7, 0), scale=(3, 3, 3), comps=[mesh("sphere", "Leaves")]),
    ])


def dump(value):
    """A scene, template or list as the text of its file."""
    return json.dumps(value, indent=1, sort_keys=False, ensure_ascii=True) + "\n"
