/*
 * Carries a wired click through the value registry and carries it out. toValue() and fromValue()
 * are mirror images over a four-item list, so their order must change together. run() resolves the
 * names afresh at every click, from object to class to component to handler, then converts the
 * arguments. A step that fails ends the click there, with the handler uncalled.
 */
#include "platform/scene/ClickTarget.h"

#include "platform/core/Log.h"

const TypeDesc* ValueTraits<ClickTarget>::type() {
    static const TypeDesc d = [] {
        TypeDesc t{ValueKind::List};
        t.element = ValueTraits<std::string>::type();
        return t;
    }();
    return &d;
}

Value ValueTraits<ClickTarget>::toValue(const ClickTarget& c) {
    std::vector<Value> parts;
    parts.reserve(4);
    parts.push_back(Value::of(c.target));
    parts.push_back(Value::of(c.component));
    parts.push_back(Value::of(c.handler));
    parts.push_back(Value::ofList(c.args));
    return Value::ofList(std::move(parts));
}

// Checks the shape of all four items before building anything. Names are not looked up here, so an
// unknown class or handler passes and shows only in run().
Result<ClickTarget> ValueTraits<ClickTarget>::fromValue(const Value& v) {
    if (v.kind != ValueKind::List || v.list.size() != 4) return Failure("expected [target, component, handler, args]");
    const Value& target = v.list[0];
    if (target.kind != ValueKind::Object && target.kind != ValueKind::None) return Failure("expected a target object");
    if (v.list[1].kind != ValueKind::String || v.list[2].kind != ValueKind::String)
        return Failure("expected component and handler names");
    if (v.list[3].kind != ValueKind::List) return Failure("expected a list of arguments");
    ClickTarget out;
    out.target = target.kind == ValueKind::Object ? target.object : Ref<SceneObject>{};
    out.component = v.list[1].s;
    out.handler = v.list[2].s;
    out.args = v.list[3].list;
    return out;
}

void ClickTarget::run() const {
    SceneObject* o = target.get();
    if (!o) return;  // destroyed since the scene was loaded
    const ClassInfo* cls = Reflect::find(component);
    if (!cls) {
        Log::errorf("button click on '{}': unknown class {}", o->name, component);
        return;
    }
    Component* comp = nullptr;
    // The first live component wins, and one of a derived class counts as the named class.
    for (const auto& c : o->components())
        if (!c->isDestroyed() && c->classInfo().isA(*cls)) {
            comp = c.get();
            break;
        }
    if (!comp) {
        Log::errorf("button click: '{}' has no {}", o->name, component);
        return;
    }
    // Looked up on the component's own class, which may derive from the named one. The argument
    // count is part of the match.
    const HandlerInfo* h = comp->classInfo().findHandler(handler, static_cast<int>(args.size()));
    if (!h) {
        Log::errorf("button click: {} has no handler '{}' taking {} arguments", component, handler, args.size());
        return;
    }
    std::vector<Value> values;
    values.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        // All conversions finish before the call, so a bad second argument stops it altogether.
        Result<Value> arg = coerceValue(*h->args[i], args[i]);
        if (!arg) {
            Log::errorf("button click: {}.{} argument {}: {}", component, handler, i + 1, arg.why());
            return;
        }
        values.push_back(std::move(*arg));
    }
    h->call(comp, values);
}
