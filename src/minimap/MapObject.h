#pragma once
// One entry of the minimap's icon registry: a HUD icon and the object it stands for.
#include "platform/core/Ref.h"

class Image;
class SceneObject;

struct MapObject {
    Ref<Image> icon;
    Ref<SceneObject> owner;
};
