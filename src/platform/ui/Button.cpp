/*
 * Runs a button's click wiring and keeps the listeners added by code. Each addListener overload
 * fills the same Listener record differently, and run tells them apart by ownerBound and by
 * whether a handler name is set. A handler is looked up by name at each press, so a wrong name
 * shows up only then, as an error line.
 */
#include "platform/ui/Button.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/ClickListFields.h"
#include "platform/ui/UiLayout.h"

bool Button::press() {
    UiLayout::uiMayHaveChanged();  // its wiring may open or move a panel
    if (isDestroyed() || !interactable || !attached() || !object().activeInHierarchy()) return false;
    // A listener may rewire this button or destroy it; run what was wired when the press began.
    std::vector<ClickTarget> clicks = clickTargets_;
    std::vector<Listener> listeners = listeners_;
    // From here on only the local copies are used, and run is static, so the button may be
    // destroyed midway.
    for (const ClickTarget& c : clicks) c.run();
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
    // Must stay ahead of the handler call below, which uses the owner without a null check;
    // listeners with a handler name are added with ownerBound true.
    if (l.ownerBound && !l.owner) return;
    if (l.handler.empty()) {
        // Calling an empty std::function would throw.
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

REGISTER_CLASS(Button, Component) {
    c.field("interactable", &Button::interactable);
    c.field("normalTint", &Button::normalTint);
    c.field("pressedTint", &Button::pressedTint);
    c.field("disabledTint", &Button::disabledTint);
    c.field("defaultFocus", &Button::defaultFocus);
    c.property("clickTargets", &Button::clickTargets, &Button::setClickTargets);
    c.handler("press", &Button::press);
    ClickListFields::add("Button", "onClick", [](Component& comp, std::vector<ClickTarget> list) {
        static_cast<Button&>(comp).setClickTargets(std::move(list));
        return Result<>();
    });
}
