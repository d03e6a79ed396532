"""A square grid of roads like the city's, of any size and spacing, over ground of any height: the
off-road tracks and the village streets. It answers the same questions as citymap (spots, headings,
road distances, routes), so the free-roam generator places rides on any of them alike.
"""
import heapq
import math

from . import citymap


class GridMap:
    def __init__(self, grid, spacing, road_width, lane_offset, walk_line, origin=(0.0, 0.0)):
        self.GRID = grid
        self.SPACING = float(spacing)
        self.ROAD_WIDTH = float(road_width)
        self.LANE_OFFSET = float(lane_offset)
        self.WALK_LINE = float(walk_line)
        self.origin = origin
        self._sp = {}
        geo = self

        class Spot:
            """A point on a road segment: `t` metres from node `a` toward node `b`."""

            def __init__(self, a, b, t):
                self.a, self.b, self.t = a, b, t

            def centre(self):
                (ax, az), (bx, bz) = geo.node_pos(self.a), geo.node_pos(self.b)
                f = self.t / geo.SPACING
                return (ax + (bx - ax) * f, az + (bz - az) * f)

            def edge(self):
                return tuple(sorted((self.a, self.b)))

        self.Spot = Spot

    def height(self, x, z):
        """The ground's height; level unless a map's own grid says otherwise."""
        return 0.0

    def node_pos(self, node):
        return (self.origin[0] + node[0] * self.SPACING, self.origin[1] + node[1] * self.SPACING)

    def all_nodes(self):
        return [(i, j) for i in range(self.GRID) for j in range(self.GRID)]

    def all_edges(self):
        edges = []
        for i in range(self.GRID):
            for j in range(self.GRID):
                if i + 1 < self.GRID:
                    edges.append(((i, j), (i + 1, j)))
                if j + 1 < self.GRID:
                    edges.append(((i, j), (i, j + 1)))
        return edges

    def neighbours(self, node):
        i, j = node
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            a, b = i + di, j + dj
            if 0 <= a < self.GRID and 0 <= b < self.GRID:
                yield (a, b)

    @staticmethod
    def dist(p, q):
        return math.hypot(p[0] - q[0], p[1] - q[1])

    def sp(self, a, b):
        if a not in self._sp:
            best = {a: 0.0}
            heap = [(0.0, a)]
            while heap:
                d, n = heapq.heappop(heap)
                if d > best.get(n, math.inf):
                    continue
                for m in self.neighbours(n):
                    if d + self.SPACING < best.get(m, math.inf):
                        best[m] = d + self.SPACING
                        heapq.heappush(heap, (best[m], m))
            self._sp[a] = best
        return self._sp[a][b]

    def sp_path(self, a, b):
        return citymap.sp_path(a, b)

    def heading(self, frm, to):
        (fx, fz), (tx, tz) = self.node_pos(frm), self.node_pos(to)
        d = self.dist((fx, fz), (tx, tz))
        return ((tx - fx) / d, (tz - fz) / d)

    @staticmethod
    def yaw_of(h):
        return round(math.degrees(math.atan2(h[0], h[1]))) % 360

    @staticmethod
    def offset(p, h, along, across):
        r = (h[1], -h[0])
        return (p[0] + h[0] * along + r[0] * across, p[1] + h[1] * along + r[1] * across)

    def plain_distance(self, p, q):
        if p.edge() == q.edge():
            return self.dist(p.centre(), q.centre())
        best = math.inf
        for ea in (p.a, p.b):
            for eb in (q.a, q.b):
                d = (self.dist(p.centre(), self.node_pos(ea)) + self.sp(ea, eb) +
                     self.dist(self.node_pos(eb), q.centre()))
                best = min(best, d)
        return best

    def drive(self, spot_from, facing, spot_to):
        start = spot_from.centre()
        best = None
        for entry in (spot_to.a, spot_to.b):
            length = (self.dist(start, self.node_pos(facing)) + self.sp(facing, entry) +
                      self.dist(self.node_pos(entry), spot_to.centre()))
            if best is None or length < best[0]:
                best = (length, entry)
        length, entry = best
        points = [start] + [self.node_pos(n) for n in self.sp_path(facing, entry)] + [spot_to.centre()]
        return length, points, entry

    def lane_point(self, spot, h):
        return self.offset(spot.centre(), h, 0, self.LANE_OFFSET)

    def centre(self):
        c = (self.GRID - 1) * self.SPACING / 2
        return (self.origin[0] + c, self.origin[1] + c)
