#pragma once
// The ride points of one vehicle index in a free mode.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class SceneObject;

struct FreemodeLevel {
    std::vector<Ref<SceneObject>> levels;
};

template <>
struct ValueTraits<FreemodeLevel> : RecordTraits<FreemodeLevel> {};
