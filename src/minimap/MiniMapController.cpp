/*
 * Moves the icon of each registered object to the spot on the panel where the map camera sees its
 * owner, once per update. The registry is static, so objects can register and leave without
 * holding a controller, and its entries outlive any one controller. miniMapInitilization empties
 * it and therefore has to run before the level's objects register.
 */
#include "minimap/MiniMapController.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void MiniMapController::onUpdate() { placeIcons(); }

void MiniMapController::miniMapInitilization(Ref<SceneObject> currentCar) {
    // Icons already made stay where they are; only the registry starts over.
    mapObjects = {};
    playerPos = currentCar;
    placeIcons();
}

// Clones the whole object behind the image, so each entry owns an icon that can be coloured, moved
// and destroyed alone. The result is empty when there is no template or the copy has no Image.
Ref<Image> MiniMapController::copyIcon(const Ref<Image>& i) {
    if (!i) {
        Log::error("MiniMapController.RegisterMapObject: no icon image to copy");
        return {};
    }
    Ref<SceneObject> copy = Object::instantiate(i->object());
    return copy ? copy->getComponent<Image>() : Ref<Image>();
}

void MiniMapController::RegisterMapObject(Ref<SceneObject> o, Ref<Image> i, Colour color) {
    Ref<Image> icon = copyIcon(i);
    if (icon) icon->colour = color;
    // An entry whose icon could not be copied is still listed; placeIcons passes over it.
    mapObjects.push_back({icon, o});
}

void MiniMapController::RegisterMapObject(Ref<SceneObject> o, Ref<Image> i) { mapObjects.push_back({copyIcon(i), o}); }

// Drops every entry of this owner, duplicates included, and destroys their icons. The survivors
// keep their order.
void MiniMapController::RemoveMapObject(Ref<SceneObject> o) {
    std::vector<MapObject> kept;
    kept.reserve(mapObjects.size());
    for (MapObject& entry : mapObjects) {
        // A destroyed owner reads as empty, so removing "none" sweeps out every owner that is gone.
        if (entry.owner.get() != o.get()) {
            kept.push_back(entry);
            continue;
        }
        if (entry.icon) Object::destroy(entry.icon->object());
    }
    mapObjects = std::move(kept);
}

// Maps viewport coordinates, 0 to 1 across the camera's view, onto the panel's rectangle.
void MiniMapController::placeIcons() {
    if (!mapCamera || mapObjects.empty()) return;
    Ref<RectTransform> panel = object().getComponent<RectTransform>();
    if (!panel) return;
    const auto corners = panel->worldCorners();  // bottom-left, top-left, top-right, bottom-right
    const float w = panel->width();
    const float h = panel->height();
    const float cameraYaw = mapCamera->object().eulerAngles().y;
    for (const MapObject& entry : mapObjects) {
        // Owners and icons destroyed since they were registered stay listed until removed.
        if (!entry.owner || !entry.icon) continue;
        const Vec3 v = mapCamera->worldToViewportPoint(entry.owner->position());
        SceneObject& icon = entry.icon->object();
        // A fresh copy joins the panel on its first placement; later passes find it there already.
        if (icon.parent() != &object()) icon.setParent(&object(), true);
        // With corners at x 100 and 300 and a width of 200, a viewport x of 0.25 gives 150, while
        // 1.5 gives 400 and is held at 300.
        const float x = std::clamp(corners[0].x + v.x * w, corners[0].x, corners[2].x);
        const float y = std::clamp(corners[0].y + v.y * h, corners[0].y, corners[1].y);
        if (entry.icon->sprite == kArrowSprite) {
            // The panel's roll turns the other way from a heading seen from above the map.
            const float heading = entry.owner->eulerAngles().y - cameraYaw;
            // An owner facing 90 degrees under a camera at yaw 0, with no addition, gets a roll of
            // -90.
            icon.setEulerAngles({0, 0, rotationAddition - heading});
        }
        icon.setPosition({x, y, 0});
    }
}

REGISTER_CLASS(MiniMapController, Behaviour) {
    c.field("playerPos", &MiniMapController::playerPos);
    c.field("mapCamera", &MiniMapController::mapCamera);
    c.field("rotationAddition", &MiniMapController::rotationAddition);
    c.handler("miniMapInitilization", &MiniMapController::miniMapInitilization);
    // The casts pick one overload each, as the bare name would be ambiguous.
    c.staticOp("RegisterMapObject",
               static_cast<void (*)(Ref<SceneObject>, Ref<Image>)>(&MiniMapController::RegisterMapObject));
    c.staticOp("RegisterMapObject",
               static_cast<void (*)(Ref<SceneObject>, Ref<Image>, Colour)>(&MiniMapController::RegisterMapObject));
    c.staticOp("RemoveMapObject", &MiniMapController::RemoveMapObject);
    c.staticField("mapObjects", &MiniMapController::mapObjects);
}
