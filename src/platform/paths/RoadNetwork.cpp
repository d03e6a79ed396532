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

std::vector<Vec3> RoadNetwork::route(Vec3 from, Vec3 to) const {
    std::vector<const RoadNode*> all = nodes();
    int start = nearest(all, from);
    int goal = nearest(all, to);
    if (start < 0 || goal < 0) return {to};

    // Edges by node index; a link to an object without a node is ignored.
    std::unordered_map<const SceneObject*, int> indexOf;
    for (std::size_t i = 0; i < all.size(); ++i) indexOf[&all[i]->object()] = static_cast<int>(i);
    std::vector<std::vector<int>> edges(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        for (const Ref<SceneObject>& l : all[i]->links) {
            auto it = l ? indexOf.find(l.get()) : indexOf.end();
            if (it == indexOf.end()) continue;
            edges[i].push_back(it->second);
            if (!all[i]->oneWay) edges[static_cast<std::size_t>(it->second)].push_back(static_cast<int>(i));
        }

    // A* on ground-plane distances.
    auto pos = [&](int i) { return flat(all[static_cast<std::size_t>(i)]->object().position()); };
    std::vector<float> cost(all.size(), std::numeric_limits<float>::max());
    std::vector<int> came(all.size(), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[static_cast<std::size_t>(start)] = 0;
    open.push({Vec3::distance(pos(start), pos(goal)), start});
    while (!open.empty()) {
        int cur = open.top().second;
        open.pop();
        if (cur == goal) break;
        for (int next : edges[static_cast<std::size_t>(cur)]) {
            float c = cost[static_cast<std::size_t>(cur)] + Vec3::distance(pos(cur), pos(next));
            if (c >= cost[static_cast<std::size_t>(next)]) continue;
            cost[static_cast<std::size_t>(next)] = c;
            came[static_cast<std::size_t>(next)] = cur;
            open.push({c + Vec3::distance(pos(next), pos(goal)), next});
        }
    }
    if (start != goal && came[static_cast<std::size_t>(goal)] < 0) return {to};

    std::vector<int> path;
    for (int i = goal; i >= 0; i = i == start ? -1 : came[static_cast<std::size_t>(i)]) path.push_back(i);
    std::reverse(path.begin(), path.end());

    // Each node's waypoint sits in the lane: right of the road arriving at it and of the one
    // leaving it (their average at a junction, so a turn cuts neither corner).
    std::vector<Vec3> out;
    for (std::size_t k = 0; k < path.size(); ++k) {
        Vec3 p = all[static_cast<std::size_t>(path[k])]->object().position();
        Vec3 in = k > 0 ? pos(path[k]) - pos(path[k - 1]) : Vec3{};
        Vec3 outDir = k + 1 < path.size() ? pos(path[k + 1]) - pos(path[k]) : flat(to - p);
        Vec3 side = (in.lengthSquared() > 1e-6f ? rightOf(in) : Vec3{}) +
                    (outDir.lengthSquared() > 1e-6f ? rightOf(outDir) : Vec3{});
        if (side.lengthSquared() > 1e-6f) p += side.normalized() * laneOffset;
        out.push_back(p);
    }
    out.push_back(to);
    return out;
}

REGISTER_CLASS(RoadNetwork, Component) {
    c.field("laneOffset", &RoadNetwork::laneOffset);
    c.field("speedLimit", &RoadNetwork::speedLimit);
}
