#pragma once
// A showcase camera: flies in a circle about a centre object, keeping (and closing back in on) its
// distance from it.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class CamRotation : public Behaviour {
public:
    Ref<SceneObject> cube;  // the centre's object, taken from `center` before the first frame
    Ref<SceneObject> center;
    Vec3 axis = Vec3::up();
    Vec3 desiredPosition;
    float radius = 2;          // metres from the centre
    float radiusSpeed = 0.5f;  // metres per second while closing in on `radius`
    float rotationSpeed = 80;  // degrees per second about `axis`

    void onStart() override;
    void onUpdate() override;

private:
    // The unit direction from the centre to the camera; a camera standing on the centre takes the
    // way it looks from, so it never divides by a zero distance.
    Vec3 outward(Vec3 centre) const;
    // `axis`, or world up (with one error line) while it is zero.
    Vec3 turnAxis();
    bool warnedAxis_ = false;
    bool warnedCentre_ = false;
};
