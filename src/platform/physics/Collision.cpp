/*
 * Both answers are looked up through `collider`, which must not be null.
 */
#include "platform/physics/Collision.h"

#include "platform/physics/Collider.h"

SceneObject& Collision::object() const { return collider->object(); }

Rigidbody* Collision::rigidbody() const { return collider->attachedRigidbody(); }
