#pragma once
// One entry of the minimap's icon registry: a HUD icon and the object it stands for.
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class Image;
class SceneObject;

struct MapObject {
    Ref<Image> icon;
    Ref<SceneObject> owner;
};

template <>
struct ValueTraits<MapObject> : RecordTraits<MapObject> {};
