/*
 * Gathers the host's keys and touches between frames and shows the game one fixed set per frame.
 * pressKey() and addTouch() fill the queued frame, beginFrame() copies it into the current one and
 * empties the queue, getTouch() and getKeyDown() read the current frame, and endFrame() empties
 * that. Tilt skips the queue and changes at once. The host-side calls tell the HostInputListener
 * first, before anything is changed or dropped.
 */
#include "platform/input/Input.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/HostInputListener.h"

namespace {
// Folds only the letters A to Z, so "Space" equals "space" while other bytes must match exactly.
bool sameKey(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}
}  // namespace

Input::FrameInput& Input::current() {
    static FrameInput f;
    return f;
}

Input::FrameInput& Input::queued() {
    static FrameInput f;
    return f;
}

const Touch& Input::getTouch(int index) {
    static const Touch blank{};
    const FrameInput& f = current();
    // Slots past touchCount may still hold touches of earlier frames, so they are answered with a
    // blank one.
    if (index < 0 || index >= f.touchCount) return blank;
    return f.touches[static_cast<std::size_t>(index)];
}

bool Input::getKeyDown(std::string_view name) {
    const FrameInput& f = current();
    for (int i = 0; i < f.keyCount; ++i)
        if (sameKey(f.keys[static_cast<std::size_t>(i)], name)) return true;
    return false;
}

void Input::setTilt(Vec3 reading) {
    if (HostInputListener* l = HostInputListener::current()) l->tiltSet(reading);
    tilt = reading;
}

void Input::pressKey(std::string_view name) {
    // Told before the checks below, so the listener also hears repeated keys and those dropped for
    // lack of room.
    if (HostInputListener* l = HostInputListener::current()) l->keyPressed(name);
    FrameInput& q = queued();
    // A key pressed twice in one frame counts once, whatever its case: "w" then "W" leaves one
    // entry.
    for (int i = 0; i < q.keyCount; ++i)
        if (sameKey(q.keys[static_cast<std::size_t>(i)], name)) return;
    if (q.keyCount >= kMaxKeys) {
        Log::errorf("input: more than {} keys in one frame; '{}' dropped", kMaxKeys, name);
        return;
    }
    q.keys[static_cast<std::size_t>(q.keyCount++)].assign(name);
}

void Input::addTouch(float x, float y, float dx, float dy) {
    if (HostInputListener* l = HostInputListener::current()) l->touchAdded(x, y, dx, dy);
    FrameInput& q = queued();
    if (q.touchCount >= kMaxTouches) {
        Log::errorf("input: more than {} touches in one frame; the touch at ({}, {}) dropped", kMaxTouches, x, y);
        return;
    }
    Touch& t = q.touches[static_cast<std::size_t>(q.touchCount)];
    // The id is the touch's place in this frame's queue, 0 for the first and 1 for the second, so
    // it does not follow a finger from frame to frame.
    t.fingerId = q.touchCount++;
    t.x = x;
    t.y = y;
    t.deltaX = dx;
    t.deltaY = dy;
    t.phase = dx != 0 || dy != 0 ? TouchPhase::Moved : TouchPhase::Stationary;
}

// Copies only the slots in use; the counts mark where the valid ones end.
void Input::copyInto(const FrameInput& from, FrameInput& to) {
    to.touchCount = from.touchCount;
    for (int i = 0; i < from.touchCount; ++i)
        to.touches[static_cast<std::size_t>(i)] = from.touches[static_cast<std::size_t>(i)];
    to.keyCount = from.keyCount;
    // Assigning into the existing strings reuses their buffers.
    for (int i = 0; i < from.keyCount; ++i)
        to.keys[static_cast<std::size_t>(i)].assign(from.keys[static_cast<std::size_t>(i)]);
}

void Input::beginFrame() {
    // Input that arrived while shielded is thrown away, since the queue is emptied below in both
    // cases; it does not turn up once the shield is lifted.
    if (shielded) {
        current().touchCount = 0;
        current().keyCount = 0;
    } else {
        copyInto(queued(), current());
    }
    queued().touchCount = 0;
    queued().keyCount = 0;
}

void Input::endFrame() {
    current().touchCount = 0;
    current().keyCount = 0;
}

// Empties both frames and the tilt but leaves `shielded` as it is.
void Input::clear() {
    if (HostInputListener* l = HostInputListener::current()) l->cleared();
    endFrame();
    queued().touchCount = 0;
    queued().keyCount = 0;
    tilt = {};
}

REGISTER_CLASS(Input, void) {
    // Runs at app start too, so no input is carried over from before it.
    c.onAppStart(&Input::clear);
    c.staticField("acceleration", &Input::tilt);
    c.staticField("shielded", &Input::shielded);
    c.staticOp("tilt", &Input::tiltOp);
    c.staticOp("key", &Input::keyOp);
    c.staticOp("touch", &Input::touchOp);
    c.staticOp("clear", &Input::clear);
    c.staticOp("touchCount", &Input::touchCount);
    c.staticOp(
        "getKeyDown", +[](std::string name) { return Input::getKeyDown(name); });
}
