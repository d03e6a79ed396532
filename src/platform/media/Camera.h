#pragma once
// A view into the world: perspective (vertical field of view) or orthographic (the minimap), from
// its object's world pose. Projects world points to viewport coordinates: x and y from 0 at the
// bottom-left to 1 at the top-right of the view, z the distance in metres along its forward axis
// (negative behind it).
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class Camera : public Component {
public:
    float fieldOfView = 60;       // degrees, vertical
    float aspect = 16.0f / 9.0f;  // width over height
    float nearClip = 0.3f;        // metres
    float farClip = 1000;         // metres
    bool orthographic = false;
    float orthographicSize = 5;  // metres, half the view's height
    bool isMain = false;
    // Empty: the camera draws to the screen. Otherwise it draws into the texture of this name, which
    // an image shows by naming it (the minimap panel).
    std::string targetTexture;
    // Bit N set: objects on layer N are drawn. Every layer by default; the map markers' layer is
    // cleared from the main camera's mask.
    int cullingMask = -1;

    bool drawsLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1) != 0; }

    Vec3 worldToViewportPoint(Vec3 world) const;

    // The number the window knows a target texture by: 1, 2, ... in the order names are first asked
    // for, the same for the camera that draws into it and the image that shows it; 0 for no name.
    static int targetId(std::string_view name);

    // The first camera marked main on an active object, in scene order; empty when none.
    static Ref<Camera> main();

private:
    ComponentList<Camera> listed_{this};
};
