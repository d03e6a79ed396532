#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/ClickListFields.h"

// The wiring travels through the registry as [target, component, handler, [args]] so that copying
// a template button keeps it, and targets inside the copied tree point at the copy's own parts.
template <>
struct ValueTraits<ClickTarget> {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::List};
            t.element = ValueTraits<std::string>::type();
            return t;
        }();
        return &d;
    }
    static Value toValue(const ClickTarget& c) {
        std::vector<Value> parts;
        parts.reserve(4);
        parts.push_back(Value::of(c.target));
        parts.push_back(Value::of(c.component));
        parts.push_back(Value::of(c.handler));
        parts.push_back(Value::ofList(c.args));
        return Value::ofList(std::move(parts));
    }
    static std::string fromValue(const Value& v, ClickTarget& out) {
        if (v.kind != ValueKind::List || v.list.size() != 4) return "expected [target, component, handler, args]";
        const Value& target = v.list[0];
        if (target.kind != ValueKind::Object && target.kind != ValueKind::None) return "expected a target object";
        if (v.list[1].kind != ValueKind::String || v.list[2].kind != ValueKind::String) return "expected component and handler names";
        if (v.list[3].kind != ValueKind::List) return "expected a list of arguments";
        out.target = target.kind == ValueKind::Object ? target.object : Ref<SceneObject>{};
        out.component = v.list[1].s;
        out.handler = v.list[2].s;
        out.args = v.list[3].list;
        return {};
    }
};

bool Button::press() {
    if (isDestroyed() || !interactable || !attached() || !object().activeInHierarchy()) return false;
    // A listener may rewire this button or destroy it; run what was wired when the press began.
    std::vector<ClickTarget> clicks = clickTargets_;
    std::vector<Listener> listeners = listeners_;
    for (const ClickTarget& c : clicks) run(c);
    for (const Listener& l : listeners) run(l);
    return true;
}

void Button::addListener(std::function<void()> action) { listeners_.push_back({std::move(action), {}, false, {}}); }

void Button::addListener(Ref<Behaviour> owner, std::function<void()> action) {
    listeners_.push_back({std::move(action), owner, true, {}});
}

void Button::addListener(Ref<Behaviour> target, std::string handler) {
    listeners_.push_back({{}, target, true, std::move(handler)});
}

void Button::removeAllListeners() { listeners_.clear(); }

void Button::run(const Listener& l) {
    if (l.ownerBound && !l.owner) return;
    if (l.handler.empty()) {
        if (l.action) l.action();
        return;
    }
    Behaviour* target = l.owner.get();
    const HandlerInfo* h = target->classInfo().findHandler(l.handler, 0);
    if (!h) {
        Log::errorf("button listener: {} has no handler '{}'", target->classInfo().name, l.handler);
        return;
    }
    h->call(target, {});
}

void Button::run(const ClickTarget& click) {
    SceneObject* target = click.target.get();
    if (!target) return;  // destroyed since the scene was loaded
    const ClassInfo* cls = Reflect::find(click.component);
    if (!cls) {
        Log::errorf("button click on '{}': unknown class {}", target->name, click.component);
        return;
    }
    Component* comp = nullptr;
    for (const auto& c : target->components())
        if (!c->isDestroyed() && c->classInfo().isA(*cls)) {
            comp = c.get();
            break;
        }
    if (!comp) {
        Log::errorf("button click: '{}' has no {}", target->name, click.component);
        return;
    }
    const HandlerInfo* h = comp->classInfo().findHandler(click.handler, static_cast<int>(click.args.size()));
    if (!h) {
        Log::errorf("button click: {} has no handler '{}' taking {} arguments", click.component, click.handler,
                    click.args.size());
        return;
    }
    std::vector<Value> args(click.args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string err = coerceValue(*h->args[i], click.args[i], args[i]);
        if (!err.empty()) {
            Log::errorf("button click: {}.{} argument {}: {}", click.component, click.handler, i + 1, err);
            return;
        }
    }
    h->call(comp, args);
}

REGISTER_CLASS(Button, Component) {
    c.field("interactable", &Button::interactable);
    c.property("clickTargets", &Button::clickTargets, &Button::setClickTargets);
    c.handler("press", &Button::press);
    ClickListFields::add("Button", "onClick", [](Component& comp, std::vector<ClickTarget> list) {
        static_cast<Button&>(comp).setClickTargets(std::move(list));
        return std::string{};
    });
}
