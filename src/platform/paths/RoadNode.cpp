/*
 * Registers RoadNode's two fields by name, so reflection can reach them.
 */
#include "platform/paths/RoadNode.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(RoadNode, Component) {
    c.field("links", &RoadNode::links);
    c.field("oneWay", &RoadNode::oneWay);
}
