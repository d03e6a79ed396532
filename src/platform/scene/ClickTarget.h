#pragma once
// One wired listener as a scene file states it (a button's onClick, a held button's onDown):
// call `handler` on the `component` of `target` with `args`. A target destroyed since does nothing.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Value.h"

struct ClickTarget {
    Ref<SceneObject> target;
    std::string component;
    std::string handler;
    std::vector<Value> args;

    // Calls the handler; a missing class, component or handler, or an argument that does not fit,
    // is an error line and nothing else.
    void run() const;
};

// The wiring travels through the registry as [target, component, handler, [args]] so that copying
// a template widget keeps it, and targets inside the copied tree point at the copy's own parts.
template <>
struct ValueTraits<ClickTarget> {
    static const TypeDesc* type();
    static Value toValue(const ClickTarget& c);
    static Result<ClickTarget> fromValue(const Value& v);
};
