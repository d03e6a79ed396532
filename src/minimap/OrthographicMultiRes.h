#pragma once
// Gives the map camera a fixed shape, so the minimap looks the same on every screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class Camera;

class OrthographicMultiRes : public Behaviour {
public:
    Ref<Camera> mapCamera;
    Vec3 aspactRatio{1, 1, 0};  // width x over height y; z unused

    void onEnable() override;
};
