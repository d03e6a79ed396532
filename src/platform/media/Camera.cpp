#include "platform/media/Camera.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Maths.h"
#include "platform/core/Reflect.h"

Vec3 Camera::worldToViewportPoint(Vec3 world) const {
    const SceneObject& o = object();
    // The camera's scale must not stretch the view, so only its position and rotation count.
    Vec3 local = o.rotation().inverse() * (world - o.position());
    float halfHeight = orthographicSize;
    if (!orthographic) {
        float depth = local.z;
        // A point in the camera's own plane has no projection; keep it finite and on its side.
        if (std::fabs(depth) < 1e-6f) depth = depth < 0 ? -1e-6f : 1e-6f;
        halfHeight = Maths::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.0f) * depth;
    }
    float halfWidth = halfHeight * aspect;
    float x = halfWidth != 0 ? 0.5f + local.x / (2 * halfWidth) : 0.5f;
    float y = halfHeight != 0 ? 0.5f + local.y / (2 * halfHeight) : 0.5f;
    return {x, y, local.z};
}

int Camera::targetId(std::string_view name) {
    if (name.empty()) return 0;
    // A handful of names at most (the minimap's), asked for by every frame's UI: a short list, searched.
    static std::vector<std::string> names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i) + 1;
    names.emplace_back(name);
    return static_cast<int>(names.size());
}

Ref<Camera> Camera::main() {
    // Every camera is on the list (a handful), so the scene is not walked to find the main one.
    Camera* found = nullptr;
    for (std::size_t i = 0; i < ComponentList<Camera>::count(); ++i) {
        Camera* cam = ComponentList<Camera>::at(i);
        if (!cam->isMain || cam->isDestroyed() || !cam->attached()) continue;
        const SceneObject& o = cam->object();
        if (!o.activeInHierarchy() || o.isDestroyed() || o.pendingDestroy()) continue;
        if (!found || o.comesBefore(found->object())) found = cam;
    }
    return Ref<Camera>(found);
}

REGISTER_CLASS(Camera, Component) {
    c.field("fieldOfView", &Camera::fieldOfView);
    c.field("aspect", &Camera::aspect);
    c.field("nearClip", &Camera::nearClip);
    c.field("farClip", &Camera::farClip);
    c.field("orthographic", &Camera::orthographic);
    c.field("orthographicSize", &Camera::orthographicSize);
    c.field("isMain", &Camera::isMain);
    c.field("targetTexture", &Camera::targetTexture);
    c.field("cullingMask", &Camera::cullingMask);
    c.handler("drawsLayer", &Camera::drawsLayer);
    c.staticOp(
        "targetId", +[](std::string name) { return Camera::targetId(name); });
    c.handler("worldToViewportPoint", &Camera::worldToViewportPoint);
    c.staticOp("main", &Camera::main);
}
