/*
 * Sets the map camera's aspect from a configured width and height each time the component is
 * enabled. A missing camera or a zero height is logged and leaves the camera untouched.
 */
#include "minimap/OrthographicMultiRes.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"

void OrthographicMultiRes::onEnable() {
    if (!mapCamera) {
        Log::errorf("OrthographicMultiRes '{}': no map camera", object().name);
        return;
    }
    // A zero height would make the camera's projection meaningless.
    if (aspactRatio.y == 0) {
        Log::errorf("OrthographicMultiRes '{}': the aspect ratio has a height of 0", object().name);
        return;
    }
    // 16 by 9 gives about 1.78; the default 1 by 1 gives a square.
    mapCamera->aspect = aspactRatio.x / aspactRatio.y;
}

REGISTER_CLASS(OrthographicMultiRes, Behaviour) {
    c.field("mapCamera", &OrthographicMultiRes::mapCamera);
    c.field("aspactRatio", &OrthographicMultiRes::aspactRatio);
}
