"""The city's road grid: intersections, road distances, lanes and positions along a route.

Coordinates follow the engine: metres, +X right, +Z forward, +Y up; a heading of +Z has +X on its
right, so the right-hand lane of a road lies `LANE_OFFSET` to the right of its centre line.
"""
import heapq
import math

GRID = 9             # intersections per side: 8 x 8 blocks
SPACING = 100.0      # metres between neighbouring intersections
ROAD_WIDTH = 8.0     # two lanes of 4 m
LANE_OFFSET = 2.0    # lane centre from the road's centre line
KERB_LINE = 4.6      # obstacles stand here, just off the tarmac (the road edge is at 4)
BAY_LINE = 5.6       # parked cars, half on the pavement
WALK_LINE = 6.8      # pedestrians
LIGHT_LINE = 7.4     # street lights, at the back of the pavement
PAVEMENT = 4.0       # pavement width beyond the road edge
JUNCTION_CLEAR = 16.0  # nothing that blocks or counts stands closer than this to an intersection


def height(x, z):
    """The city stands on level ground."""
    return 0.0


def node_pos(node):
    i, j = node
    return (i * SPACING, j * SPACING)


def neighbours(node):
    i, j = node
    for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        a, b = i + di, j + dj
        if 0 <= a < GRID and 0 <= b < GRID:
            yield (a, b)


def all_nodes():
    return [(i, j) for i in range(GRID) for j in range(GRID)]


def all_edges():
    """Every road segment between two neighbouring intersections, lower node first."""
    edges = []
    for i in range(GRID):
        for j in range(GRID):
            if i + 1 < GRID:
                edges.append(((i, j), (i + 1, j)))
            if j + 1 < GRID:
                edges.append(((i, j), (i, j + 1)))
    return edges


def dist(p, q):
    return math.hypot(p[0] - q[0], p[1] - q[1])


def shortest_from(source):
    """Road distances from one intersection to all (Dijkstra on the grid)."""
    best = {source: 0.0}
    heap = [(0.0, source)]
    while heap:
        d, n = heapq.heappop(heap)
        if d > best.get(n, math.inf):
            continue
        for m in neighbours(n):
            nd = d + SPACING
            if nd < best.get(m, math.inf):
                best[m] = nd
                heapq.heappush(heap, (nd, m))
    return best


_SP = {}


def sp(a, b):
    if a not in _SP:
        _SP[a] = shortest_from(a)
    return _SP[a][b]


def sp_path(a, b):
    """Intersections from a to b along a shortest route (x first, then z: a fixed choice)."""
    path = [a]
    i, j = a
    while i != b[0]:
        i += 1 if b[0] > i else -1
        path.append((i, j))
    while j != b[1]:
        j += 1 if b[1] > j else -1
        path.append((i, j))
    return path


class Spot:
    """A point on a road segment: `t` metres from node `a` toward node `b`."""

    def __init__(self, a, b, t):
        self.a, self.b, self.t = a, b, t

    def centre(self):
        (ax, az), (bx, bz) = node_pos(self.a), node_pos(self.b)
        f = self.t / SPACING
        return (ax + (bx - ax) * f, az + (bz - az) * f)

    def edge(self):
        return tuple(sorted((self.a, self.b)))


def heading(frm, to):
    """Unit direction (x, z) from one intersection to a neighbour."""
    (fx, fz), (tx, tz) = node_pos(frm), node_pos(to)
    d = dist((fx, fz), (tx, tz))
    return ((tx - fx) / d, (tz - fz) / d)


def right_of(h):
    return (h[1], -h[0])


def yaw_of(h):
    """Engine yaw in degrees for a heading (0 faces +Z, 90 faces +X)."""
    return round(math.degrees(math.atan2(h[0], h[1]))) % 360


def offset(p, h, along, across):
    r = right_of(h)
    return (p[0] + h[0] * along + r[0] * across, p[1] + h[1] * along + r[1] * across)


def lane_point(spot, h):
    """The right-hand lane's centre beside a spot, for a car heading `h`."""
    return offset(spot.centre(), h, 0, LANE_OFFSET)


def plain_distance(p, q):
    """Shortest road distance between two spots, turning allowed anywhere (the difficulty measure)."""
    if p.edge() == q.edge():
        return abs(dist(p.centre(), q.centre()))
    best = math.inf
    for ea in (p.a, p.b):
        for eb in (q.a, q.b):
            d = dist(p.centre(), node_pos(ea)) + sp(ea, eb) + dist(node_pos(eb), q.centre())
            best = min(best, d)
    return best


def drive(spot_from, facing, spot_to):
    """The route a car drives from `spot_from`, heading toward intersection `facing`, to `spot_to`,
    without turning round on a segment. Returns (length, polyline of (x, z), arrival node): the car
    enters spot_to's segment from the arrival node."""
    start = spot_from.centre()
    best = None
    for entry in (spot_to.a, spot_to.b):
        length = dist(start, node_pos(facing)) + sp(facing, entry) + dist(node_pos(entry), spot_to.centre())
        if best is None or length < best[0]:
            best = (length, entry)
    length, entry = best
    points = [start] + [node_pos(n) for n in sp_path(facing, entry)] + [spot_to.centre()]
    return length, points, entry


def polyline_length(points):
    return sum(dist(points[k], points[k + 1]) for k in range(len(points) - 1))


def point_at(points, s):
    """Position and heading at arc length s along a polyline."""
    for k in range(len(points) - 1):
        seg = dist(points[k], points[k + 1])
        if seg == 0:
            continue
        if s <= seg or k == len(points) - 2:
            f = max(0.0, min(1.0, s / seg))
            p, q = points[k], points[k + 1]
            h = ((q[0] - p[0]) / seg, (q[1] - p[1]) / seg)
            return (p[0] + (q[0] - p[0]) * f, p[1] + (q[1] - p[1]) * f), h
        s -= seg
    return points[-1], (0.0, 1.0)


def near_junction(p, clear=JUNCTION_CLEAR):
    gx = round(p[0] / SPACING) * SPACING
    gz = round(p[1] / SPACING) * SPACING
    return dist(p, (gx, gz)) < clear
