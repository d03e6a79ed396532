/*
 * Folds the scene, the tick count, the cash and score and the event record into one FNV-1a value.
 * Each add method ends in addBytes, so the order of the calls is part of the result. An instance
 * holds a hash in progress, while the event count and digest are static and carry over between
 * calls of current until forgetEvents runs.
 */
#include "app/StateHash.h"

#include <bit>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "state/Constants.h"

void StateHash::addBytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= kPrime;
    }
}

// Byte by byte, lowest first, so the value does not depend on the host's byte order.
void StateHash::addU64(std::uint64_t v) {
    for (int i = 0; i < 8; ++i) addU8(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Works on the bit pattern, so 0.0 and -0.0 hash differently although they compare equal.
void StateHash::addFloat(float v) {
    auto bits = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) addU8(static_cast<std::uint8_t>(bits >> (8 * i)));
}

void StateHash::addText(std::string_view text) {
    // The length goes in first so that adjacent texts cannot run together: "ab" then "c" feeds
    // other bytes than "a" then "bc".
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

void StateHash::noteEvent(std::string_view line) {
    // A temporary hasher resumes from the stored digest, so the order of the lines counts and no
    // line has to be kept.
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

std::uint64_t StateHash::current() {
    StateHash h;
    std::uint64_t objects = 0;
    if (Engine::exists()) {
        // Inactive objects too: a panel left showing or a level left on is part of where a run ended.
        Engine::get().forEachObject(
            [&](SceneObject& o) {
                SceneObject::Pose pose = o.worldPose();
                h.addText(o.name);
                h.addU8(o.activeSelf() ? 1 : 0);
                h.addVec3(pose.position);
                h.addQuat(pose.rotation);
                h.addVec3(pose.scale);
                ++objects;
                return false;
            },
            true);
    }
    h.addU64(objects);
    h.addI64(Time::ticks());
    h.addI64(Constants::GetTotalCash());
    h.addI64(Constants::GetTotalScore());
    h.addU64(eventCount_);
    h.addU64(eventDigest_);
    return h.value();
}

std::string StateHash::hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(16, '0');
    // Fills from the right, so small values keep their leading zeros: 0x2f gives fourteen zeros
    // and then 2f.
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = kDigits[value & 0xf];
    return out;
}

std::string StateHash::line() { return std::string(kLinePrefix) + currentHex(); }

REGISTER_CLASS(StateHash, void) {
    c.staticOp("Current", &StateHash::currentHex);
    c.onAppStart(&StateHash::forgetEvents);
}
