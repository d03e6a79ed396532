/*
 * Turns presses and releases into paired runs of the down and up wiring, with one held flag as the
 * gate. Disabling or hiding the button takes the same release path as a lifted finger, so
 * whichever comes first runs the up wiring and the later one finds nothing held.
 */
#include "platform/ui/HoldButton.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/ClickListFields.h"
#include "platform/ui/UiLayout.h"

bool HoldButton::pressDown() {
    if (held_ || isDestroyed() || !interactable || !attached() || !object().activeInHierarchy()) return false;
    // Set before the wiring runs, so a listener that presses again is refused and one that
    // releases is honoured. Nothing of this object is touched after runAll, since a listener may
    // have destroyed it.
    held_ = true;
    UiLayout::uiMayHaveChanged();  // its wiring may open or move a panel
    runAll(down_);
    return true;
}

bool HoldButton::release() {
    if (!held_) return false;
    held_ = false;
    UiLayout::uiMayHaveChanged();
    runAll(up_);
    return true;
}

void HoldButton::setInteractable(bool on) {
    interactable = on;
    // Assigning the public field directly skips this release.
    if (!on) release();
}

void HoldButton::onHierarchyActiveChanged(bool active) {
    if (!active) release();
}

void HoldButton::runAll(std::vector<ClickTarget> list) {
    // Taken by value: a listener may rewire or destroy this button.
    for (const ClickTarget& c : list) c.run();
}

REGISTER_CLASS(HoldButton, Component) {
    c.property("interactable", &HoldButton::isInteractable, &HoldButton::setInteractable);
    c.field("normalTint", &HoldButton::normalTint);
    c.field("pressedTint", &HoldButton::pressedTint);
    c.field("disabledTint", &HoldButton::disabledTint);
    c.property("downTargets", &HoldButton::downTargets, &HoldButton::setDownTargets);
    c.property("upTargets", &HoldButton::upTargets, &HoldButton::setUpTargets);
    c.handler("held", &HoldButton::held);
    c.handler("pressDown", &HoldButton::pressDown);
    c.handler("release", &HoldButton::release);
    ClickListFields::add("HoldButton", "onDown", [](Component& comp, std::vector<ClickTarget> list) {
        static_cast<HoldButton&>(comp).setDownTargets(std::move(list));
        return Result<>();
    });
    ClickListFields::add("HoldButton", "onUp", [](Component& comp, std::vector<ClickTarget> list) {
        static_cast<HoldButton&>(comp).setUpTargets(std::move(list));
        return Result<>();
    });
}
