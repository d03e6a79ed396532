"""The cars' models: the six the player drives and the four kinds of traffic, built from a few
measures each (tools/content/models.py writes them).

A car faces +Z and is built over its colliders, its wheels where the scene has them: a player's car
stands on the ground at its origin, a traffic car's wheels are centred level with its origin. Its
body is a loft along the car, cross-sections from the tail to the nose that follow the boot, bonnet
and wheel arches; the cabin on top is a painted hull with its glass set in, pillars between the
windows. Every wheel is its own node with the same mesh: tyre and rim, the axle along X, spokes that
show it turning.
"""
import math

from . import models
from .cars import CAR_MODELS
from .looks import MATERIALS
from .models import Mesh, Node, dot
from .traffic import MODELS as TRAFFIC_MODELS, WHEEL_RADIUS as TRAFFIC_WHEEL

GLASS_OUT = 0.008   # glass, lights and trim stand this far off the surface they lie on
SEGMENTS = 12       # around a wheel: six spokes, each a segment with a gap of one after it
SPOKES = 6
ARCH_STEPS = 6      # segments over a wheel arch
PAINT = (0.8, 0.1, 0.1, 1.0)  # the showroom's first colour


def lerp(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def along(points, z):
    """The height at `z` of a line through (z, y) points sorted by z."""
    for (z0, y0), (z1, y1) in zip(points, points[1:]):
        if z0 <= z <= z1:
            return y0 if z1 == z0 else y0 + (y1 - y0) * (z - z0) / (z1 - z0)
    return points[0][1] if z < points[0][0] else points[-1][1]


def facing(mesh, material, points, outward):
    """The polygon, wound so that it faces `outward`."""
    n = models.face_normal(points)
    if dot(n, outward) < 0:
        points = points[::-1]
        n = (-n[0], -n[1], -n[2])
    mesh.polygon(material, points, n)


def prism(mesh, material, outline, y0, y1):
    """A convex outline of (x, z) points stood up from y0 to y1."""
    cx = sum(p[0] for p in outline) / len(outline)
    cz = sum(p[1] for p in outline) / len(outline)
    facing(mesh, material, [(x, y1, z) for x, z in outline], (0, 1, 0))
    facing(mesh, material, [(x, y0, z) for x, z in outline], (0, -1, 0))
    for (xa, za), (xb, zb) in zip(outline, outline[1:] + outline[:1]):
        facing(mesh, material, [(xa, y0, za), (xb, y0, zb), (xb, y1, zb), (xa, y1, za)],
               ((xa + xb) / 2 - cx, 0, (za + zb) / 2 - cz))


def block(mesh, material, lo, hi, bevel=0.0):
    """A box from corner `lo` to `hi`, its four upright edges bevelled by `bevel`."""
    (x0, y0, z0), (x1, y1, z1) = lo, hi
    b = min(bevel, (x1 - x0) / 3, (z1 - z0) / 3)
    if b <= 0:
        outline = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
    else:
        outline = [(x0 + b, z0), (x1 - b, z0), (x1, z0 + b), (x1, z1 - b), (x1 - b, z1), (x0 + b, z1),
                   (x0, z1 - b), (x0, z0 + b)]
    prism(mesh, material, outline, y0, y1)


def mirrored(mesh, material, lo, hi, bevel=0.0):
    """The block and its twin on the other side of the car."""
    block(mesh, material, lo, hi, bevel)
    block(mesh, material, (-hi[0], lo[1], lo[2]), (-lo[0], hi[1], hi[2]), bevel)


# ------------------------------------------------------------------------------------- outlines

def inset(poly, margin):
    """A convex counter-clockwise (u, v) polygon moved in by `margin` from every edge."""
    lines = []
    for (ua, va), (ub, vb) in zip(poly, poly[1:] + poly[:1]):
        du, dv = ub - ua, vb - va
        length = math.hypot(du, dv)
        nu, nv = -dv / length, du / length  # inward for a counter-clockwise polygon
        lines.append(((ua + nu * margin, va + nv * margin), (du, dv)))
    out = []
    for (p, d), (q, e) in zip(lines[-1:] + lines[:-1], lines):
        det = d[0] * e[1] - d[1] * e[0]
        t = ((q[0] - p[0]) * e[1] - (q[1] - p[1]) * e[0]) / det
        out.append((p[0] + d[0] * t, p[1] + d[1] * t))
    return out


def clip(poly, u, keep_above):
    """The part of a convex (u, v) polygon on one side of the line at `u`."""
    out = []
    for a, b in zip(poly, poly[1:] + poly[:1]):
        a_in = a[0] >= u if keep_above else a[0] <= u
        b_in = b[0] >= u if keep_above else b[0] <= u
        if a_in:
            out.append(a)
        if a_in != b_in:
            t = (u - a[0]) / (b[0] - a[0])
            out.append((u, a[1] + (b[1] - a[1]) * t))
    return out


# ------------------------------------------------------------------------------------- the body

def top_line(s):
    """(z, y) points of the body's upper edge from the tail to the nose: boot, cabin base, bonnet."""
    half = s["length"] / 2
    pts = [(-half, s["tail"] - 0.07), (-half + 0.12, s["tail"]), (s["rear_base"], s["bed"] or s["belt"]),
           (s["front_base"], s["belt"]), (half - 0.12, s["nose"]), (half, s["nose"] - 0.07)]
    if s["bed"]:  # a pickup's bed walls, up to the cab's back
        pts.insert(3, (s["rear_base"] + 0.001, s["belt"]))
    return sorted(pts)


def arch_stations(s):
    """(z, bottom y) around each wheel arch, from its rear foot over the top to its front foot."""
    out = []
    reach = s["radius"] + 0.1
    top = 2 * s["radius"] + 0.09
    for wz in (-s["axle"], s["axle"]):
        for k in range(ARCH_STEPS + 1):
            a = math.pi * k / ARCH_STEPS
            out.append((wz - reach * math.cos(a), s["sill"] + (top - s["sill"]) * math.sin(a)))
    return out


def bottom_at(s, z):
    arches = arch_stations(s)
    for start in (0, ARCH_STEPS + 1):
        part = arches[start:start + ARCH_STEPS + 1]
        if part[0][0] <= z <= part[-1][0]:
            return along(part, z)
    return s["sill"]


def half_width(s, z):
    """The body's half width, drawn in toward the bumpers."""
    half = s["length"] / 2
    end = abs(z) - (half - 0.3)
    return s["width"] / 2 - (0.07 * end / 0.3 if end > 0 else 0)


def section(s, z, top):
    """The body's cross-section at `z`, right side up from the bottom, then the left side down."""
    b, t, w = bottom_at(s, z), along(top, z), half_width(s, z)
    h = t - b
    tuck, shoulder = min(0.08, 0.3 * h), min(0.14, 0.35 * h)
    right = [(w - 0.05, b), (w, b + tuck), (w, t - shoulder), (w - 0.12, t)]
    return [(x, y, z) for x, y in right] + [(-x, y, z) for x, y in reversed(right)]


def body(mesh, s):
    half = s["length"] / 2
    top = top_line(s)
    zs = {round(z, 4) for z, _ in top} | {round(z, 4) for z, _ in arch_stations(s)}
    zs |= {round(-half + 0.3, 4), round(half - 0.3, 4)}
    stations = [section(s, z, top) for z in sorted(zs) if -half <= z <= half]
    for near, far in zip(stations, stations[1:]):
        for k in range(8):
            a, b, c, d = near[k], near[(k + 1) % 8], far[(k + 1) % 8], far[k]
            mid = lerp(a, c, 0.5)
            centre_y = (near[0][1] + near[3][1]) / 2
            # The underside, and with it the inside of the arches, is dark.
            material = "Trim" if k == 7 else "Paint"
            facing(mesh, material, [a, b, c, d], (mid[0], mid[1] - centre_y, 0))
    facing(mesh, "Paint", stations[0], (0, 0, -1))
    facing(mesh, "Paint", stations[-1], (0, 0, 1))


def cabin(mesh, s):
    """The painted hull over the belt, the windscreen, rear window and side windows set in it."""
    wg = s["width"] / 2 - 0.12
    wr = wg - 0.14
    belt, roof = s["belt"], s["roof"]
    fb, rf, rr, rb = s["front_base"], s["roof_front"], s["roof_rear"], s["rear_base"]
    front = [(-wg, belt, fb), (wg, belt, fb), (wr, roof, rf), (-wr, roof, rf)]
    back = [(-wg, belt, rb), (wg, belt, rb), (wr, roof, rr), (-wr, roof, rr)]
    facing(mesh, "Paint", front, (0, 0.3, 1))
    facing(mesh, "Paint", back, (0, 0.3, -1))
    facing(mesh, "Paint", [front[3], front[2], back[2], back[3]], (0, 1, 0))
    for side in (1, -1):
        facing(mesh, "Paint", [(side * wg, belt, rb), (side * wg, belt, fb), (side * wr, roof, rf),
                               (side * wr, roof, rr)], (side, 0, 0))
    glass(mesh, front, (0, 0.3, 1), 0.05, 0.07)
    if s["rear_window"]:
        glass(mesh, back, (0, 0.3, -1), 0.07, 0.08)
    # The side windows: the side's outline less a frame, cut by the pillars.
    outline = inset([(rb, belt), (fb, belt), (rf, roof), (rr, roof)], 0.06)
    edges = [min(u for u, _ in outline)] + [p for z in s["pillars"] for p in (z + 0.05, z - 0.05)] + \
        [max(u for u, _ in outline)]
    edges = sorted(edges)
    for lo, hi in zip(edges[0::2], edges[1::2]):
        pane = clip(clip(outline, lo, True), hi, False)
        if len(pane) < 3:
            continue
        for side in (1, -1):
            x_at = [side * (wg + (wr - wg) * (v - belt) / (roof - belt) + GLASS_OUT) for _, v in pane]
            facing(mesh, "CarGlass", [(x, v, u) for x, (u, v) in zip(x_at, pane)], (side, 0, 0))


def glass(mesh, quad, outward, side_margin, edge_margin):
    """A pane in the quad (bottom two corners, then top two), its frame left in paint."""
    n = models.face_normal(quad)
    n = n if dot(n, outward) > 0 else (-n[0], -n[1], -n[2])
    bottom_l, bottom_r, top_r, top_l = quad

    def at(u, v):
        p = lerp(lerp(bottom_l, bottom_r, u), lerp(top_l, top_r, u), v)
        return (p[0] + n[0] * GLASS_OUT, p[1] + n[1] * GLASS_OUT, p[2] + n[2] * GLASS_OUT)

    facing(mesh, "CarGlass", [at(side_margin, edge_margin), at(1 - side_margin, edge_margin),
                              at(1 - side_margin, 1 - edge_margin), at(side_margin, 1 - edge_margin)], outward)


def side_strip(mesh, s, material, z0, z1, y0, y1):
    """A strip lying on both flanks between z0 and z1, y0 and y1 (held inside the flat of the side)."""
    for side in (1, -1):
        x = side * (min(half_width(s, z0), half_width(s, z1)) + 0.004)
        facing(mesh, material, [(x, y0, z0), (x, y0, z1), (x, y1, z1), (x, y1, z0)], (side, 0, 0))


def details(mesh, s):
    half, w = s["length"] / 2, s["width"] / 2
    top = top_line(s)
    sill, belt = s["sill"], s["belt"]
    bumper = "Chrome" if s["chrome"] else "Trim"
    # Bumpers wrapping the nose and the tail, and the lamps above them.
    block(mesh, bumper, (-w + 0.02, sill + 0.02, half - 0.14), (w - 0.02, sill + 0.24, half + 0.05), 0.08)
    block(mesh, bumper, (-w + 0.02, sill + 0.02, -half - 0.05), (w - 0.02, sill + 0.24, -half + 0.14), 0.08)
    nose, tail = s["nose"] - 0.07, s["tail"] - 0.07
    mirrored(mesh, "HeadLight", (w - 0.62, nose - 0.19, half - 0.03), (w - 0.15, nose - 0.04, half + 0.02))
    mirrored(mesh, "TailLight", (w - 0.6, tail - 0.22, -half - 0.02), (w - 0.13, tail - 0.06, -half + 0.03))
    grille_top = nose - 0.07
    facing(mesh, "Trim", [(-0.36, sill + 0.27, half + 0.004), (0.36, sill + 0.27, half + 0.004),
                          (0.36, grille_top, half + 0.004), (-0.36, grille_top, half + 0.004)], (0, 0, 1))
    if s["chrome"]:
        block(mesh, "Chrome", (-0.36, grille_top - 0.05, half), (0.36, grille_top - 0.02, half + 0.012))
    # Mirrors at the foot of the windscreen.
    fb = s["front_base"]
    mirrored(mesh, "Paint", (w - 0.2, belt + 0.02, fb - 0.2), (w + 0.12, belt + 0.14, fb - 0.08), 0.03)
    # The doors' shut lines and handles.
    lines = s["doors"]
    lo = sill + 0.13
    for z in lines:
        hi = along(top, z) - 0.16
        side_strip(mesh, s, "Trim", z - 0.01, z + 0.01, lo, hi)
    for z in lines[:-1] if len(lines) > 1 else []:
        side_strip(mesh, s, "Chrome", z - 0.26, z - 0.1, belt - 0.18, belt - 0.145)
    if s["chrome"]:  # a bright line along the flank
        side_strip(mesh, s, "Chrome", -half + 0.45, half - 0.45, belt - 0.27, belt - 0.25)
    if s["checks"]:  # a taxi's band of checks
        z = s["rear_base"] + 0.05
        while z + 0.1 < s["front_base"]:
            side_strip(mesh, s, "Trim", z, z + 0.09, belt - 0.37, belt - 0.28)
            z += 0.18
    if s["bed"]:  # the floor of an open bed, between its walls
        y = s["bed"] + 0.004
        facing(mesh, "Trim", [(-w + 0.16, y, -half + 0.16), (w - 0.16, y, -half + 0.16),
                              (w - 0.16, y, s["rear_base"] - 0.05), (-w + 0.16, y, s["rear_base"] - 0.05)],
               (0, 1, 0))
    if s["spoiler"]:
        y = s["tail"]
        block(mesh, "Trim", (-w + 0.15, y + 0.12, -half + 0.06), (w - 0.15, y + 0.16, -half + 0.3), 0.04)
        mirrored(mesh, "Trim", (w - 0.4, y, -half + 0.16), (w - 0.34, y + 0.12, -half + 0.22))
    if s["push_bar"]:
        mirrored(mesh, "Trim", (0.3, sill + 0.1, half + 0.05), (0.36, sill + 0.58, half + 0.14))
        block(mesh, "Trim", (-0.42, sill + 0.38, half + 0.05), (0.42, sill + 0.46, half + 0.14))


# ------------------------------------------------------------------------------------- wheels, roof

def ring_point(x, r, k):
    a = 2 * math.pi * k / SEGMENTS
    return (x, r * math.cos(a), r * math.sin(a))


def wheel(radius, width):
    """A tyre round the axle (X) at the origin, the rim on both its faces: spokes and a hub."""
    mesh = Mesh()
    half = width / 2
    rim = radius * 0.68
    hub = rim * 0.3
    spoke_root = rim * 0.8
    for k in range(SEGMENTS):
        a, b = ring_point(0, 1, k), ring_point(0, 1, k + 1)
        facing(mesh, "Tyre", [ring_point(-half, radius, k), ring_point(half, radius, k),
                              ring_point(half, radius, k + 1), ring_point(-half, radius, k + 1)],
               (0, a[1] + b[1], a[2] + b[2]))
        for side in (1, -1):
            x = side * half
            facing(mesh, "Tyre", [ring_point(x, radius, k), ring_point(x, radius, k + 1),
                                  ring_point(x, rim, k + 1), ring_point(x, rim, k)], (side, 0, 0))
            x = side * (half + 0.004)
            facing(mesh, "Rim", [ring_point(x, rim, k), ring_point(x, rim, k + 1),
                                 ring_point(x, spoke_root, k + 1), ring_point(x, spoke_root, k)], (side, 0, 0))
            spoke = "Rim" if k % (SEGMENTS // SPOKES) == 0 else "Trim"
            facing(mesh, spoke, [ring_point(x, spoke_root, k), ring_point(x, spoke_root, k + 1),
                                 ring_point(x, hub, k + 1), ring_point(x, hub, k)], (side, 0, 0))
    for side in (1, -1):
        x = side * (half + 0.012)
        facing(mesh, "Chrome", [ring_point(x, hub, k) for k in range(SEGMENTS)], (side, 0, 0))
    return mesh


def taxi_sign():
    """The roof sign, standing on the roof at its origin."""
    mesh = Mesh()
    block(mesh, "Trim", (-0.36, 0, -0.16), (0.36, 0.04, 0.16), 0.04)
    outline = [(-0.33, 0.04), (0.33, 0.04), (0.26, 0.24), (-0.26, 0.24)]
    for z, outward in ((0.13, 1), (-0.13, -1)):
        facing(mesh, "TaxiSign", [(x, y, z) for x, y in outline], (0, 0, outward))
    for (xa, ya), (xb, yb) in zip(outline, outline[1:] + outline[:1]):
        facing(mesh, "TaxiSign", [(xa, ya, -0.13), (xb, yb, -0.13), (xb, yb, 0.13), (xa, ya, 0.13)],
               ((xa + xb) / 2, (ya + yb) / 2 - 0.14, 0))
    return mesh


def light_bar():
    """The Cruiser's light bar on the roof at its origin: a dark bar and its lenses, dull until the
    lamps over them are lit."""
    mesh = Mesh()
    block(mesh, "LightBar", (-0.72, 0, -0.15), (0.72, 0.09, 0.15), 0.06)
    block(mesh, "LensRed", (-0.66, 0.09, -0.125), (-0.1, 0.22, 0.125), 0.04)
    block(mesh, "LensBlue", (0.1, 0.09, -0.125), (0.66, 0.22, 0.125), 0.04)
    block(mesh, "LightBar", (-0.1, 0.09, -0.1), (0.1, 0.18, 0.1))
    return mesh


# ------------------------------------------------------------------------------------- the cars

def shape(length, cabin_length, cabin_centre, **measures):
    """A car's measures: the cabin's four corners along the car follow from its length and centre
    unless given."""
    s = {"length": length, "width": 1.9, "radius": 0.36, "tyre": 0.26, "track": 0.82, "axle": length / 2 - 0.8,
         "ground": 0.0, "sill": 0.32, "nose": 0.92, "belt": 1.1, "tail": 1.06, "roof": 1.72,
         "front_base": cabin_centre + cabin_length / 2 + 0.35, "roof_front": cabin_centre + cabin_length / 2 - 0.3,
         "roof_rear": cabin_centre - cabin_length / 2 + 0.3, "rear_base": cabin_centre - cabin_length / 2 - 0.3,
         "pillars": [cabin_centre + 0.05], "rear_doors": True, "rear_window": True, "chrome": False,
         "checks": False, "bed": 0.0, "spoiler": False, "push_bar": False, "sign": False, "light_bar": False}
    s.update(measures)
    if "doors" not in measures:
        doors = [s["front_base"] - 0.1] + sorted(s["pillars"], reverse=True)
        if s["rear_doors"]:
            doors.append(s["roof_rear"] + 0.05)
        s["doors"] = doors
    return s


def player_shapes():
    """The six cars of the showroom, by name, built over cars.CAR_MODELS."""
    dims = {name: (length, cabin) for name, length, cabin, _ in CAR_MODELS}
    c = -0.2  # the cabin's centre along the car

    def base(name, **measures):
        length, cabin = dims[name]
        return shape(length, cabin, c, **measures)

    half = {name: length / 2 for name, (length, _) in dims.items()}
    return [
        ("Sedan", base("Sedan")),
        ("Limousine", base("Limousine", pillars=[0.55, -0.75], chrome=True, nose=0.95, tail=1.08)),
        ("Taxi", base("Taxi", checks=True, sign=True)),
        ("Coupe", base("Coupe", nose=0.84, belt=1.03, tail=1.0, roof=1.58, front_base=1.3, roof_front=0.42,
                       roof_rear=-0.72, rear_base=-half["Coupe"] + 0.45, pillars=[-0.45], rear_doors=False,
                       spoiler=True)),
        ("Van", base("Van", nose=1.02, belt=1.16, tail=1.16, roof=1.98, front_base=half["Van"] - 0.55,
                     roof_front=half["Van"] - 1.25, roof_rear=-half["Van"] + 0.12, rear_base=-half["Van"] + 0.04,
                     pillars=[0.55, -0.85], rear_doors=False)),
        ("Cruiser", base("Cruiser", roof=1.75, push_bar=True, light_bar=True)),
    ]


def traffic_shapes():
    """The four kinds of traffic car, by template name, over traffic.MODELS, their wheels centred
    level with their origin as the templates' wheels are."""
    dims = {name: (length, cabin) for name, length, cabin, _, _ in TRAFFIC_MODELS}
    c = -0.15

    def base(name, **measures):
        length, cabin = dims[name]
        s = dict(width=1.8, radius=TRAFFIC_WHEEL, tyre=0.2, track=0.8, axle=length / 2 - 0.75, ground=-TRAFFIC_WHEEL,
                 sill=0.3)
        s.update(measures)
        return shape(length, cabin, c, **s)

    half = {name: length / 2 for name, (length, _) in dims.items()}
    return [
        ("TrafficHatch", base("TrafficHatch", nose=0.86, belt=1.04, tail=1.02, roof=1.6,
                              roof_rear=-half["TrafficHatch"] + 0.42, rear_base=-half["TrafficHatch"] + 0.1,
                              pillars=[-0.3])),
        ("TrafficSedan", base("TrafficSedan", roof=1.7)),
        ("TrafficPickup", base("TrafficPickup", nose=1.0, belt=1.16, roof=1.82, tail=1.22, bed=1.22,
                               roof_rear=-0.9, rear_base=-0.95, pillars=[], rear_doors=False,
                               doors=[1.25 - 0.1, -0.9])),
        ("TrafficVan", base("TrafficVan", nose=1.04, belt=1.2, tail=1.2, roof=2.0,
                            front_base=half["TrafficVan"] - 0.55, roof_front=half["TrafficVan"] - 1.2,
                            roof_rear=-half["TrafficVan"] + 0.12, rear_base=-half["TrafficVan"] + 0.04,
                            pillars=[0.45, -0.8], rear_doors=False)),
    ]


def car_nodes(s):
    """The model's nodes: Body, the four wheels at their centres, and the roof's sign or light bar."""
    shell = Mesh()
    body(shell, s)
    cabin(shell, s)
    details(shell, s)
    g = s["ground"]
    nodes = [Node("Body", shell.moved((0, g, 0)) if g else shell)]
    tyres = wheel(s["radius"], s["tyre"])
    for name, x, z in (("FL", -1, 1), ("FR", 1, 1), ("RL", -1, -1), ("RR", 1, -1)):
        nodes.append(Node("Wheel_" + name, tyres, (x * s["track"], g + s["radius"], z * s["axle"])))
    on_roof = (s["roof_front"] + s["roof_rear"]) / 2
    if s["sign"]:
        nodes.append(Node("Sign", taxi_sign(), (0, g + s["roof"], on_roof)))
    if s["light_bar"]:
        nodes.append(Node("LightBar", light_bar(), (0, g + s["roof"], -0.2)))
    return nodes


def colours(nodes):
    """Each material of the nodes' meshes with its colour as the game's material library has it;
    the paint is the one the renderer brings, so its colour in the file is only a stand-in."""
    library = {m["name"]: m["colour"] for m in MATERIALS}
    library["Paint"] = list(PAINT)
    out = {}
    for node in nodes:
        for material in node.mesh.primitives:
            if material not in library:
                raise SystemExit("content: the cars' models use %s, which assets/materials.json does not define "
                                 "(tools/content/looks.py)" % material)
            out[material] = library[material]
    return out


def outputs():
    """{assets/meshes/NAME.glb: bytes} for every car."""
    files = {}
    for name, s in player_shapes() + traffic_shapes():
        nodes = car_nodes(s)
        files["assets/meshes/%s.glb" % name] = models.capped(name, models.glb(nodes, colours(nodes)))
    return files
