#pragma once
// Turns the touching collider pairs found after each step into trigger enters and exits and
// collision begins, counted per listening object, and dispatches them in a stable order.
//
// A behaviour listens to the colliders on its own object and, when its object owns a rigid body, to
// every collider of that body. It hears one enter per other collider when the first collider it
// listens to starts touching that collider, and one exit when the last such pair ends. Trigger and
// collision pairs are counted apart; collisions have no exit callback.
//
// Dispatch after a step: first the exits of pairs that ended between steps (a collider disabled,
// deactivated or destroyed since the last dispatch), so a collider switched off and on again reads
// exit then enter; then the enters and begins in collider-id order, each checked again just before
// it is delivered (dropped when either side stopped taking part earlier in the dispatch); then the
// exits of this step, including those caused during the dispatch. Exits go to the behaviours that
// heard the enter and are still live (enabled, started, on an active object).
//
// A collider destroyed inside a frame but outside a dispatch (a deferred destroy, a destroy from
// onUpdate or a delayed call) gives its exits at once, so the reference handed over is still valid;
// one destroyed between frames gives them in the next dispatch unless its memory is freed first.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class Collider;
class SceneObject;

class ContactBook {
public:
    struct Touch {
        Collider* a = nullptr;  // the lower id
        Collider* b = nullptr;
        std::uint32_t idA = 0;
        std::uint32_t idB = 0;
        bool trigger = false;
        float depth = 0;  // most negative separation seen (metres), to keep the deepest point
        Vec3 point;       // world space
        Vec3 normal;      // from b toward a
        float relativeSpeed = 0;
        std::uint64_t listeners[4] = {};  // a's object, a's body object, b's object, b's body object
    };

    // After a step: `now` holds every touching pair once, sorted by (idA, idB).
    void compare(const std::vector<Touch>& now);
    // The collider stopped taking part: its pairs end now.
    void colliderLeft(Collider& collider);
    // The collider is being destroyed (its pairs already ended).
    void colliderDestroyed(Collider& collider);
    // Its memory is about to be freed: nothing may name it any more.
    void colliderFreed(Collider& collider);
    void dispatch();
    bool dispatching() const { return dispatching_; }
    std::size_t touchingCount() const { return touching_.size(); }

private:
    struct ListenKey {
        std::uint64_t listener;
        std::uint32_t other;
        bool trigger;
        bool operator==(const ListenKey&) const = default;
    };
    struct ListenHash {
        std::size_t operator()(const ListenKey& k) const {
            return std::hash<std::uint64_t>()(k.listener * 0x9E3779B97F4A7C15ull ^
                                              (std::uint64_t(k.other) << 1 | k.trigger));
        }
    };
    struct Listen {
        int count = 0;
        std::vector<Ref<Behaviour>> heard;
    };
    struct Enter {
        Ref<SceneObject> listener;
        ListenKey key;
        Collider* other = nullptr;
        Vec3 point;
        Vec3 normal;
        float relativeSpeed = 0;
    };
    struct Exit {
        Collider* other = nullptr;
        std::vector<Ref<Behaviour>> heard;
    };

    void fillListeners(Touch& t) const;
    void begin(const Touch& t, bool sideB);
    void end(const Touch& t, bool sideB);
    void deliverEnter(const Enter& e);
    void deliverExit(const Exit& e);
    void flushLate();

    std::vector<Touch> touching_;
    std::vector<Touch> merged_;
    std::vector<Touch> ended_;
    std::unordered_map<ListenKey, Listen, ListenHash> listens_;
    std::vector<Enter> enters_;
    std::vector<Exit> exits_;      // this step's, delivered after the enters
    std::vector<Exit> lateExits_;  // ended between dispatches, delivered first
    std::vector<Exit> flushing_;
    bool dispatching_ = false;
    bool inFlush_ = false;
};
