/*
 * Follows each finger from touch to lift and turns it into button clicks and hold-button presses.
 * down claims a slot in a fixed table and records the control under the finger, move updates that
 * record, and up or cancel clears it through lift, with up alone clicking. The table and the last
 * taken layout are shared by all functions here, and layOut must run before layout is read.
 * Presses and releases can run wiring that changes the screen, so the layout is taken again after
 * a release before it is searched.
 */
#include "platform/ui/UiPointer.h"

#include <array>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/HostInputListener.h"
#include "platform/ui/Button.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiNavigator.h"

namespace {
// Far from any platform's touch ids and from the mouse.
constexpr std::int64_t kTapFinger = INT64_MIN + 1;

// One slot of the finger table. While down is false the id is a leftover and means nothing, as
// lift does not clear it.
struct Finger {
    bool down = false;
    std::int64_t id = 0;
    Ref<Button> button;  // the Button it went down on, until it lifts
    bool overButton = false;
    Ref<HoldButton> hold;  // the HoldButton it is on
    bool rolls = false;    // it went down on a HoldButton, so it presses the next one it slides on to
};

std::array<Finger, UiPointer::kMaxFingers>& fingers() {
    // A local static is built at the first call, so the table is ready however early it is asked
    // for.
    static std::array<Finger, UiPointer::kMaxFingers> f;
    return f;
}

// The frame's layout, as last taken by layOut().
const UiLayout* laidOut = nullptr;
// Dereferences without a check: layOut must have run before the first use.
const UiLayout& layout() { return *laidOut; }
void layOut() { laidOut = &UiLayout::ofFrame(); }

Finger* findFinger(std::int64_t id) {
    for (Finger& f : fingers())
        if (f.down && f.id == id) return &f;
    return nullptr;
}

const UiNode* handlerNode(int index) {
    return index < 0 ? nullptr : &layout().nodes()[static_cast<std::size_t>(index)];
}

bool heldByAnother(const Finger& self, const HoldButton* hold) {
    for (const Finger& f : fingers())
        if (&f != &self && f.down && f.hold.get() == hold) return true;
    return false;
}

// The hold is copied out and the slot cleared before release, so code run by the release already
// finds this finger off the control.
void letGo(Finger& f) {
    Ref<HoldButton> hold = f.hold;
    f.hold = {};
    // Two fingers on one pedal: it stays pressed until the last lifts.
    if (hold && !heldByAnother(f, hold.get())) hold->release();
}

void holdOn(Finger& f, HoldButton* hold) {
    // A disabled hold button leaves rolls as it was, so a finger that first lands on one does not
    // start pressing others by sliding.
    if (!hold || !hold->interactable) return;
    f.hold = Ref<HoldButton>(hold);
    f.rolls = true;
    // A second finger on a control that is already held joins it without pressing it again.
    if (!hold->held()) hold->pressDown();
}

void lift(Finger& f) {
    // The release runs while the slot still counts as down, so a finger with another id that its
    // wiring puts down takes a different slot.
    letGo(f);
    f.button = {};
    f.overButton = false;
    f.rolls = false;
    f.down = false;
}
}  // namespace

bool UiPointer::down(std::int64_t id, float x, float y) {
    if (HostInputListener* l = HostInputListener::current()) l->fingerDown(id, x, y);
    if (Finger* old = findFinger(id)) lift(*old);
    Finger* f = nullptr;
    for (Finger& slot : fingers())
        if (!slot.down) {
            f = &slot;
            break;
        }
    if (!f) {
        Log::errorf("ui: more than {} fingers down; the finger at ({}, {}) is ignored", kMaxFingers, x, y);
        return false;
    }
    // The slot is claimed before the hit test, so a finger that lands on nothing still uses one
    // until it lifts or is cancelled.
    f->down = true;
    f->id = id;
    UiNavigator::hideFocus();
    layOut();
    int hit = layout().hit(x, y);
    if (hit < 0) return false;
    if (const UiNode* n = handlerNode(layout().handlerOf(hit))) {
        if (n->button && n->button->interactable) {
            f->button = Ref<Button>(n->button);
            f->overButton = true;
        }
        // Nothing has run since the layout was made, so the node still holds; the press's own
        // wiring runs last.
        holdOn(*f, n->holdButton);
    }
    return true;
}

void UiPointer::move(std::int64_t id, float x, float y) {
    if (HostInputListener* l = HostInputListener::current()) l->fingerMoved(id, x, y);
    Finger* f = findFinger(id);
    // A finger that started on neither kind of control has nothing to update, so no layout is
    // taken for it.
    if (!f || (!f->button && !f->rolls)) return;
    layOut();
    const UiNode* n = handlerNode(layout().handlerAt(x, y));
    if (f->button) {
        // Sliding off only clears the pressed look; the button is remembered, so sliding back on
        // restores it.
        f->overButton = n && n->button == f->button.get();
        return;
    }
    HoldButton* under = n ? n->holdButton : nullptr;
    // Also true when both are null: a rolling finger moving over empty space does nothing.
    if (under == f->hold.get()) return;
    bool wasHolding = static_cast<bool>(f->hold);
    letGo(*f);
    if (wasHolding) {
        // The release's wiring may have changed the screen: look again at what is under the finger.
        layOut();
        n = handlerNode(layout().handlerAt(x, y));
    }
    // A node that also carries a Button is skipped here: its hold button can be pressed by going
    // down on it, not by sliding on to it.
    if (n && !n->button) holdOn(*f, n->holdButton);
}

void UiPointer::up(std::int64_t id, float x, float y) {
    if (HostInputListener* l = HostInputListener::current()) l->fingerUp(id, x, y);
    Finger* f = findFinger(id);
    if (!f) return;
    // lift clears the slot, so the button is copied out first and kept for the click.
    Ref<Button> button = f->button;
    lift(*f);
    if (!button) return;
    layOut();
    const UiNode* n = handlerNode(layout().handlerAt(x, y));
    if (n && n->button == button.get()) button->press();
}

void UiPointer::cancel(std::int64_t id) {
    if (HostInputListener* l = HostInputListener::current()) l->fingerCancelled(id);
    if (Finger* f = findFinger(id)) lift(*f);
}

void UiPointer::cancelAll() {
    if (HostInputListener* l = HostInputListener::current()) l->fingersCancelled();
    for (Finger& f : fingers())
        if (f.down) lift(f);
}

Ref<SceneObject> UiPointer::tap(float x, float y) {
    down(kTapFinger, x, y);
    Finger* f = findFinger(kTapFinger);
    Ref<SceneObject> took;
    // What was taken must be read between down and up, since up clears the slot. If one press took
    // both kinds of control, the hold button's object is the one returned.
    if (f && f->button) took = Ref<SceneObject>(&f->button->object());
    if (f && f->hold) took = Ref<SceneObject>(&f->hold->object());
    up(kTapFinger, x, y);
    return took;
}

bool UiPointer::onControl(std::int64_t id) {
    const Finger* f = findFinger(id);
    return f && (f->button || f->hold);
}

bool UiPointer::showsPressed(const Button& button) {
    for (const Finger& f : fingers())
        if (f.down && f.overButton && f.button.get() == &button) return true;
    return false;
}

int UiPointer::fingersDown() {
    int n = 0;
    for (const Finger& f : fingers()) n += f.down ? 1 : 0;
    return n;
}

void UiPointer::resetAtAppStart() {
    // The objects are gone or going: forget the fingers without running any wiring.
    for (Finger& f : fingers()) f = Finger{};
    UiLayout::uiMayHaveChanged();
}

REGISTER_CLASS(UiPointer, void) {
    c.onAppStart(&UiPointer::resetAtAppStart);
    // These wrappers take a plain int, which widens to the 64-bit finger id.
    c.staticOp(
        "down", +[](int finger, float x, float y) { return UiPointer::down(finger, x, y); });
    c.staticOp(
        "move", +[](int finger, float x, float y) { UiPointer::move(finger, x, y); });
    c.staticOp(
        "up", +[](int finger, float x, float y) { UiPointer::up(finger, x, y); });
    c.staticOp(
        "cancel", +[](int finger) { UiPointer::cancel(finger); });
    c.staticOp("cancelAll", &UiPointer::cancelAll);
    c.staticOp("tap", &UiPointer::tap);
    c.staticOp("fingersDown", &UiPointer::fingersDown);
}
