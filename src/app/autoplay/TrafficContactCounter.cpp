/*
 * Adds one as a collision with an object tagged as a traffic vehicle begins, and registers the
 * count as a field under its name.
 */
#include "app/autoplay/TrafficContactCounter.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "state/Tags.h"

void TrafficContactCounter::onCollisionEnter(const Collision& collision) {
    if (collision.collider && collision.object().tag == Tags::kTrafficVehicle) ++contacts;
}

REGISTER_CLASS(TrafficContactCounter, Behaviour) { c.field("contacts", &TrafficContactCounter::contacts); }
