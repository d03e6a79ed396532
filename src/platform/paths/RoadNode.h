#pragma once
// A point of a map's road network: a junction or a bend. Its links are the nodes a road leads to
// from here; roads are two-way unless `oneWay` is set.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class RoadNode : public Component {
public:
    std::vector<Ref<SceneObject>> links;  // objects carrying the RoadNode at the other end
    bool oneWay = false;                  // the links lead only away from this node
};
