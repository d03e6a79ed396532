#pragma once
// The physics queries game code makes: ray casts against object layers, and the world's gravity.
#include <cstdint>
#include <optional>

#include "platform/core/Vec3.h"
#include "platform/physics/RaycastHit.h"

class SceneObject;

class Physics {
public:
    static constexpr int kAllLayers = -1;

    // Casts a ray from `origin` along `direction` (any length; normalised here) up to `maxDistance`
    // metres against colliders whose object's layer bit is set in `layerMask`. Triggers count only
    // with `includeTriggers`. Fills `hit` with the nearest and returns true when something was hit.
    static bool raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        bool includeTriggers = false);
    // The ground under `from`: the height of the highest non-trigger collider without a body that a
    // ray straight down from there meets within `maxDistance` metres, passing through everything of
    // `ignore`'s hierarchy (a car looking for the ground under itself). Empty when there is none.
    static std::optional<float> groundBelow(Vec3 from, float maxDistance, const SceneObject* ignore = nullptr);
    // Metres per second squared; (0, -9.81, 0) by default.
    static Vec3 gravity();
    static void setGravity(Vec3 metresPerSecondSquared);
};
