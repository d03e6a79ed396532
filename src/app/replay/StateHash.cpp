/*
 * Folds the state of a run into one 64-bit number by feeding typed values, byte by byte, into a
 * running hash. current() walks the scene objects, then adds time, the run-wide statics, the store
 * and the digest of reported events. The result depends on the order as well as the values, so
 * adding, dropping or moving a field changes every hash, and replay files recorded before then no
 * longer match. Events cannot be read back from the scene at the end, so noteEvent() folds them
 * into static state as they happen, and forgetEvents() resets it.
 */
#include "app/replay/StateHash.h"

#include <bit>
#include <optional>
#include <vector>

#include "frontend/UIController.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "state/Constants.h"

void StateHash::addBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // XOR before multiply is what makes this the 1a form; swapping the two gives other values.
        // The product wraps modulo 2^64, which unsigned arithmetic defines.
        hash_ ^= p[i];
        hash_ *= kPrime;
    }
}

// Byte by byte, lowest first, so the value does not depend on the host's byte order.
void StateHash::addU64(std::uint64_t v) {
    // 0x0102 goes in as 02, 01 and then six zero bytes.
    for (int i = 0; i < 8; ++i) addU8(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Hashes the exact bits with no rounding, so the smallest drift shows, and 0.0 and -0.0 count as
// different although they compare equal.
void StateHash::addFloat(float v) {
    auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) addU8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void StateHash::addText(std::string_view text) {
    // The length marks where each text ends: without it "ab" then "c" would hash the same as "a"
    // then "bc".
    addU64(text.size());
    addBytes(text.data(), text.size());
}

void StateHash::addVec3(Vec3 v) {
    addFloat(v.x);
    addFloat(v.y);
    addFloat(v.z);
}

void StateHash::addQuat(Quat q) {
    addFloat(q.x);
    addFloat(q.y);
    addFloat(q.z);
    addFloat(q.w);
}

// Resumes a hash from the stored digest, adds the line and stores the result, so the same lines in
// another order give another digest and no text has to be kept.
void StateHash::noteEvent(std::string_view line) {
    StateHash digest;
    digest.hash_ = eventDigest_;
    digest.addText(line);
    eventDigest_ = digest.hash_;
    ++eventCount_;
}

void StateHash::forgetEvents() {
    eventCount_ = 0;
    eventDigest_ = kOffsetBasis;
}

namespace {
// Drawn only: a canvas's widgets (their layout follows the window and the HUD's design) and the
// cameras (they follow what they film).
bool drawnOnly(const SceneObject& o) {
    // Starts at the object itself and climbs to the root, so anything below a canvas counts as
    // drawn only. The camera test looks at the object alone: a child of a camera still has its
    // pose hashed.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p->getComponent<Canvas>()) return true;
    return static_cast<bool>(o.getComponent<Camera>());
}

void addBodies(StateHash& h, const SceneObject& o) {
    for (const auto& c : o.components()) {
        // A component marked destroyed can still be in the list; it is no longer part of the
        // state.
        if (c->isDestroyed()) continue;
        if (const auto* body = dynamic_cast<const Rigidbody*>(c.get())) {
            // The letter tells the two kinds of record apart, so a body's bytes are not taken for
            // a follower's.
            h.addU8('B');
            h.addU8(body->isKinematic() ? 1 : 0);
            h.addVec3(body->velocity());
            h.addVec3(body->angularVelocity());
        } else if (const auto* follower = dynamic_cast<const PathFollower*>(c.get())) {
            h.addU8('P');
            h.addFloat(follower->speed);
            // One bit each: paused is 1, following 2, finished 4, so a follower that is following
            // and finished gives 6.
            h.addU8(static_cast<std::uint8_t>(follower->paused | follower->following << 1 | follower->finished << 2));
            h.addI64(follower->targetWaypoint);
        }
    }
}

// Every stored key with its type and exact value.
void addStore(StateHash& h) {
    Prefs& store = Prefs::current();
    const std::vector<std::string> keys = store.keys();
    h.addU64(keys.size());
    for (const std::string& key : keys) {
        h.addText(key);
        // A key without a type adds its name alone. Otherwise the type goes in before the value,
        // so an integer and a float under the same key stay apart.
        const std::optional<Prefs::Type> type = store.typeOf(key);
        if (!type) continue;
        h.addU8(static_cast<std::uint8_t>(*type));
        switch (*type) {
            case Prefs::Type::Int: h.addI64(store.getInt(key)); break;
            case Prefs::Type::Float: h.addFloat(store.getFloat(key)); break;
            case Prefs::Type::String: h.addText(store.getString(key)); break;
        }
    }
}

// The run-wide statics the menus and the gameplay scenes pass each other.
void addStatics(StateHash& h) {
    h.addI64(static_cast<std::int64_t>(Constants::gameMode));
    h.addI64(UIController::SelectedMissionMode);
    h.addI64(UIController::SelectedLevel);
    h.addI64(UIController::LevelStar);
    // Packed into one byte as above: the first and third flags set give 1 + 4 = 5.
    h.addU8(static_cast<std::uint8_t>(UIManager::isInvinsible | UIManager::isPlayerDieOnce << 1 |
                                      UIManager::isStarCollect << 2));
    h.addI64(UIManager::RingCrossingCounter);
}
}  // namespace

std::uint64_t StateHash::current() {
    StateHash h;
    std::uint64_t objects = 0;
    // Without an engine the object count is 0 and the rest is still hashed.
    if (Engine::exists()) {
        // Inactive objects too: a panel left showing or a level left on is part of where a run ended.
        Engine::get().forEachObject(
            [&](SceneObject& o) {
                h.addText(o.name);
                h.addU8(o.activeSelf() ? 1 : 0);
                // Drawn-only objects lose just their pose; name, active flag, bodies and place in
                // the count still matter.
                if (!drawnOnly(o)) {
                    const SceneObject::Pose& pose = o.worldPose();
                    h.addVec3(pose.position);
                    h.addQuat(pose.rotation);
                    h.addVec3(pose.scale);
                }
                addBodies(h, o);
                ++objects;
                return false;
            },
            true);
    }
    h.addU64(objects);
    h.addI64(Time::ticks());
    h.addFloat(Time::timeScale());
    addStatics(h);
    addStore(h);
    h.addU64(eventCount_);
    h.addU64(eventDigest_);
    return h.value();
}

// Fills from the right, four bits a digit, and keeps the leading zeros: 0x1f becomes fourteen
// zeros and "1f". The fixed width lets a replay compare hashes as text.
std::string StateHash::hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
    return out;
}

std::string StateHash::line() { return std::string(kLinePrefix) + currentHex(); }

// Clearing the events at app start keeps those of an earlier run in the same process out of the
// next one's hash.
REGISTER_CLASS(StateHash, void) {
    c.staticOp("Current", &StateHash::currentHex);
    c.onAppStart(&StateHash::forgetEvents);
}
