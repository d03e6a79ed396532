/*
 * Leads from a hit to its collider's object, or to null without one.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/physics/Collider.h"

SceneObject* RaycastHit::object() const { return collider ? &collider->object() : nullptr; }
