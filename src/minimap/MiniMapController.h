#pragma once
// Keeps HUD icons over the minimap panel: each registered object's icon sits where the map camera
// sees the object, held on the panel's edge when the object is out of view.
#include <vector>

#include "minimap/MapObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"

class Camera;
class Image;
class RectTransform;

class MiniMapController : public Behaviour {
public:
    Ref<SceneObject> playerPos;
    Ref<Camera> mapCamera;
    static inline std::vector<MapObject> mapObjects;
    float rotationAddition = 0;  // degrees added to an arrow icon's turn

    // The icon sprite that turns with its owner's heading.
    static constexpr const char* kArrowSprite = "CarArrow";

    void onUpdate() override;

    void miniMapInitilization(Ref<SceneObject> currentCar);
    static void RegisterMapObject(Ref<SceneObject> o, Ref<Image> i, Colour color);
    static void RegisterMapObject(Ref<SceneObject> o, Ref<Image> i);
    static void RemoveMapObject(Ref<SceneObject> o);

private:
    void placeIcons();
    static Ref<Image> copyIcon(const Ref<Image>& i);
};
