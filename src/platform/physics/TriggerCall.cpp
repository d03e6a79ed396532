/*
 * Finds a handler on the target by name at start, then calls it with this object at each matching
 * entry. A failed lookup logs once and leaves resolved_ null, which makes onTriggerEnter return at
 * once.
 */
#include "platform/physics/TriggerCall.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void TriggerCall::onStart() {
    resolved_ = nullptr;
    if (!target) {
        Log::errorf("TriggerCall on {}: no target to call", object().name);
        return;
    }
    const HandlerInfo* h = target->classInfo().findHandler(handler, 1);
    if (!h || h->args.empty() || h->args[0]->kind != ValueKind::Object) {
        Log::errorf("TriggerCall on {}: {} has no handler '{}' taking an object", object().name,
                    target->classInfo().name, handler);
        return;
    }
    resolved_ = h;
}

void TriggerCall::onTriggerEnter(Collider& other) {
    // target is a public field, so it may have been cleared since onStart.
    if (!resolved_ || !target) return;
    const SceneObject& hit = other.object();
    const Rigidbody* body = other.attachedRigidbody();
    // Either tag is enough: an untagged collider still counts when its body's object carries the
    // tag.
    if (hit.tag != tag && !(body && body->object().tag == tag)) return;
    ++calls;
    const std::array<Value, 1> args{Value::of(Ref<SceneObject>(&object()))};
    resolved_->call(target.get(), args);
}

REGISTER_CLASS(TriggerCall, Behaviour) {
    c.field("target", &TriggerCall::target);
    c.field("handler", &TriggerCall::handler);
    c.field("tag", &TriggerCall::tag);
    c.field("calls", &TriggerCall::calls);
}
