/*
 * Finds a component's registered class from its runtime type on first request and caches the
 * pointer; unregistered types share one static placeholder, so the reference is valid.
 */
#include "platform/core/Component.h"

#include <typeindex>

#include "platform/core/Reflect.h"

const ClassInfo& Component::classInfo() const {
    if (!classInfo_) {
        classInfo_ = Reflect::find(std::type_index(typeid(*this)));
        if (!classInfo_) {
            static const ClassInfo unregistered = [] {
                ClassInfo c;
                c.name = "Unregistered";
                return c;
            }();
            classInfo_ = &unregistered;
        }
    }
    return *classInfo_;
}

REGISTER_CLASS(Component, void) {}
