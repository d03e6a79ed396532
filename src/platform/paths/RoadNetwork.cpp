#include "platform/paths/RoadNetwork.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_map>

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/RoadNode.h"

namespace {
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// The right-hand side of a direction in the ground plane (+X is right of +Z).
Vec3 rightOf(Vec3 dir) {
    Vec3 d = flat(dir).normalized();
    return {d.z, 0, -d.x};
}
}  // namespace

std::vector<const RoadNode*> RoadNetwork::nodes() const {
    std::vector<const RoadNode*> out;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (o.isDestroyed()) return;
        if (auto n = o.getComponent<RoadNode>()) out.push_back(n.get());
        for (std::size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    walk(object());
    return out;
}

int RoadNetwork::nearest(const std::vector<const RoadNode*>& nodes, Vec3 p) const {
    int best = -1;
    float bestDist = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        float d = flat(nodes[i]->object().position() - p).lengthSquared();
        if (d < bestDist) bestDist = d, best = static_cast<int>(i);
    }
    return best;
}

namespace {
// Where a point meets a road: the road's two end nodes and the point's foot on it.
struct RoadFoot {
    int a = -1, b = -1;
    Vec3 foot;
};

constexpr float kOffLaneWeight = 1.05f;

Vec3 footOn(Vec3 a, Vec3 b, Vec3 p) {
    Vec3 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 1e-6f ? std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}
}  // namespace

std::vector<Vec3> RoadNetwork::route(Vec3 from, Vec3 to, Vec3 heading) const {
    std::vector<const RoadNode*> all = nodes();
    if (all.empty()) return {to};

    // Edges by node index; a link to an object without a node is ignored.
    std::unordered_map<const SceneObject*, int> indexOf;
    for (std::size_t i = 0; i < all.size(); ++i) indexOf[&all[i]->object()] = static_cast<int>(i);
    std::vector<std::vector<int>> edges(all.size());
    std::vector<std::pair<int, int>> roads;
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const Ref<SceneObject>& l : all[i]->links) {
            auto it = l ? indexOf.find(l.get()) : indexOf.end();
            if (it == indexOf.end()) continue;
            edges[i].push_back(it->second);
            if (!all[i]->oneWay) edges[static_cast<std::size_t>(it->second)].push_back(static_cast<int>(i));
            roads.emplace_back(static_cast<int>(i), it->second);
        }
    auto pos = [&](int i) { return flat(all[static_cast<std::size_t>(i)]->object().position()); };

    // The road a point lies on (the nearest one); a network without roads has only its nodes.
    auto roadAt = [&](Vec3 p) {
        RoadFoot best;
        float bestDist = std::numeric_limits<float>::max();
        for (auto [a, b] : roads) {
            Vec3 f = footOn(pos(a), pos(b), flat(p));
            float d = (flat(p) - f).lengthSquared();
            if (d < bestDist) bestDist = d, best = {a, b, f};
        }
        if (best.a < 0) {
            int n = nearest(all, p);
            best = {n, n, pos(n)};
        }
        return best;
    };
    const RoadFoot start = roadAt(from);
    const RoadFoot goal = roadAt(to);
    Vec3 dir = flat(heading);
    auto turnCost = [&](Vec3 way) {
        return dir.lengthSquared() > 1e-6f && way.lengthSquared() > 1e-6f && way.dot(dir) < 0 ? kTurnRoundCost : 0.0f;
    };

    // Dijkstra from both ends of the start's road, each at what it takes to get there.
    std::vector<float> cost(all.size(), std::numeric_limits<float>::max());
    std::vector<int> came(all.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    for (int end : {start.a, start.b}) {
        Vec3 way = pos(end) - start.foot;
        float c = way.length() + turnCost(way);
        if (c < cost[static_cast<std::size_t>(end)]) cost[static_cast<std::size_t>(end)] = c, open.push({c, end});
    }
    while (!open.empty()) {
        auto [c0, cur] = open.top();
        open.pop();
        if (c0 > cost[static_cast<std::size_t>(cur)]) continue;
        for (int next : edges[static_cast<std::size_t>(cur)]) {
            float c = c0 + Vec3::distance(pos(cur), pos(next));
            if (c >= cost[static_cast<std::size_t>(next)]) continue;
            cost[static_cast<std::size_t>(next)] = c;
            came[static_cast<std::size_t>(next)] = cur;
            open.push({c, next});
        }
    }

    // Leave the roads at the better end of the target's road. The last stretch, straight at the
    // target rather than in the lane, counts a little more: a tie goes to the way that keeps the lane.
    int last = -1;
    float bestCost = std::numeric_limits<float>::max();
    for (int end : {goal.a, goal.b}) {
        if (cost[static_cast<std::size_t>(end)] == std::numeric_limits<float>::max()) continue;
        float c = cost[static_cast<std::size_t>(end)] + kOffLaneWeight * (flat(to) - pos(end)).length();
        if (c < bestCost) bestCost = c, last = end;
    }
    // Along the start's own road, the target is reached straight when that is no longer.
    bool sameRoad = (start.a == goal.a && start.b == goal.b) || (start.a == goal.b && start.b == goal.a);
    if (sameRoad && start.a != start.b) {
        Vec3 way = goal.foot - start.foot;
        if (way.length() + turnCost(way) <= bestCost) return {to};
    }
    if (last < 0) return {to};

    std::vector<int> path;
    for (int i = last; i >= 0; i = came[static_cast<std::size_t>(i)]) path.push_back(i);
    std::reverse(path.begin(), path.end());

    // Each node's waypoint sits in the lane: right of the road arriving at it and of the one
    // leaving it (their average at a junction, so a turn cuts neither corner).
    std::vector<Vec3> out;
    for (std::size_t k = 0; k < path.size(); ++k) {
        Vec3 p = all[static_cast<std::size_t>(path[k])]->object().position();
        Vec3 in = k > 0 ? pos(path[k]) - pos(path[k - 1]) : pos(path[k]) - start.foot;
        Vec3 outDir = k + 1 < path.size() ? pos(path[k + 1]) - pos(path[k]) : flat(to - p);
        Vec3 side = (in.lengthSquared() > 1e-6f ? rightOf(in) : Vec3{}) +
                    (outDir.lengthSquared() > 1e-6f ? rightOf(outDir) : Vec3{});
        if (side.lengthSquared() > 1e-6f) p += side.normalized() * laneOffset;
        out.push_back(p);
    }
    out.push_back(to);
    return out;
}

bool RoadNetwork::nearestLane(Vec3 p, Vec3 heading, LanePoint& out) const {
    std::vector<const RoadNode*> all = nodes();
    const RoadNode* bestA = nullptr;
    const RoadNode* bestB = nullptr;
    Vec3 bestFoot;
    float bestDist = std::numeric_limits<float>::max();
    for (const RoadNode* a : all)
        for (const Ref<SceneObject>& l : a->links) {
            Ref<RoadNode> b = l ? l->getComponent<RoadNode>() : Ref<RoadNode>{};
            if (!b || std::find(all.begin(), all.end(), b.get()) == all.end()) continue;
            Vec3 pa = a->object().position(), pb = b->object().position();
            Vec3 f = footOn(flat(pa), flat(pb), flat(p));
            float d = (flat(p) - f).lengthSquared();
            if (d >= bestDist) continue;
            bestDist = d, bestA = a, bestB = b.get(), bestFoot = f;
        }
    if (!bestA) return false;

    Vec3 pa = bestA->object().position(), pb = bestB->object().position();
    Vec3 dir = flat(pb - pa).normalized();
    if (dir.lengthSquared() < 0.5f) return false;
    if (!bestA->oneWay && flat(heading).dot(dir) < 0) dir = -dir;
    float len = flat(pb - pa).length();
    float t = std::clamp(flat(bestFoot - pa).length() / len, 0.0f, 1.0f);
    Vec3 centre{bestFoot.x, pa.y + (pb.y - pa.y) * t, bestFoot.z};
    out.position = centre + rightOf(dir) * laneOffset;
    out.direction = dir;
    return true;
}

REGISTER_CLASS(RoadNetwork, Component) {
    c.field("laneOffset", &RoadNetwork::laneOffset);
    c.field("speedLimit", &RoadNetwork::speedLimit);
}
