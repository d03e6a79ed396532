#pragma once
// One wired click listener as a scene file states it: call `handler` on the `component` of
// `target` with `args`. A target destroyed since does nothing.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

struct ClickTarget {
    Ref<SceneObject> target;
    std::string component;
    std::string handler;
    std::vector<Value> args;
};
