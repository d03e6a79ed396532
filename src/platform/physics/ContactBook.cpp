#include "platform/physics/ContactBook.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {
std::uint64_t keyOf(const SceneObject& o) {
    return (static_cast<std::uint64_t>(o.handleIndex()) << 32) | o.handleGeneration();
}

bool before(const ContactBook::Touch& x, const ContactBook::Touch& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}

// Contacts go to behaviours that are enabled, on an active object and past onStart (pending onStarts
// run before every fixed step, so only one enabled during this very step can miss out).
bool live(const Behaviour& b) { return !b.isDestroyed() && b.started() && b.isActiveAndEnabled(); }
}  // namespace

void ContactBook::fillListeners(Touch& t) const {
    const Collider* sides[2] = {t.a, t.b};
    for (int s = 0; s < 2; ++s) {
        const SceneObject& own = sides[s]->object();
        t.listeners[2 * s] = keyOf(own);
        const Rigidbody* body = sides[s]->attachedRigidbody();
        t.listeners[2 * s + 1] = body && &body->object() != &own ? keyOf(body->object()) : 0;
    }
}

void ContactBook::compare(const std::vector<Touch>& now) {
    // Starts are counted before ends, so a listener whose own colliders hand the same other collider
    // over to each other within one step hears nothing.
    merged_.clear();
    ended_.clear();
    std::size_t i = 0, j = 0;
    while (i < touching_.size() || j < now.size()) {
        if (j < now.size() && (i == touching_.size() || before(now[j], touching_[i]))) {
            Touch t = now[j++];
            fillListeners(t);
            begin(t, false);
            begin(t, true);
            merged_.push_back(t);
        } else if (i < touching_.size() && (j == now.size() || before(touching_[i], now[j]))) {
            ended_.push_back(touching_[i++]);
        } else {
            merged_.push_back(touching_[i++]);
            ++j;
        }
    }
    touching_.swap(merged_);
    for (const Touch& t : ended_) {
        end(t, false);
        end(t, true);
    }
    ended_.clear();
}

void ContactBook::begin(const Touch& t, bool sideB) {
    const Collider* own = sideB ? t.b : t.a;
    Collider* other = sideB ? t.a : t.b;
    for (int k = 0; k < 2; ++k) {
        std::uint64_t listener = t.listeners[(sideB ? 2 : 0) + k];
        if (!listener) continue;
        ListenKey key{listener, other->id(), t.trigger};
        if (++listens_[key].count != 1) continue;
        const SceneObject& o = k == 0 ? own->object() : own->attachedRigidbody()->object();
        Enter e;
        e.listener = Ref<SceneObject>(const_cast<SceneObject*>(&o));
        e.key = key;
        e.other = other;
        e.point = t.point;
        e.normal = sideB ? -t.normal : t.normal;
        e.relativeSpeed = t.relativeSpeed;
        enters_.push_back(std::move(e));
    }
}

void ContactBook::end(const Touch& t, bool sideB) {
    Collider* other = sideB ? t.a : t.b;
    for (int k = 0; k < 2; ++k) {
        std::uint64_t listener = t.listeners[(sideB ? 2 : 0) + k];
        if (!listener) continue;
        auto it = listens_.find(ListenKey{listener, other->id(), t.trigger});
        if (it == listens_.end() || --it->second.count > 0) continue;
        if (t.trigger && !it->second.heard.empty()) {
            Exit e{other, std::move(it->second.heard)};
            (dispatching_ ? exits_ : lateExits_).push_back(std::move(e));
        }
        listens_.erase(it);
    }
}

void ContactBook::colliderLeft(Collider& c) {
    // Collect first: ending a pair only queues exits, but keep the list whole while walking it.
    ended_.clear();
    auto gone = [&](const Touch& t) { return t.a == &c || t.b == &c; };
    for (const Touch& t : touching_)
        if (gone(t)) ended_.push_back(t);
    if (ended_.empty()) return;
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(), gone), touching_.end());
    std::vector<Touch> list;
    list.swap(ended_);
    for (const Touch& t : list) {
        end(t, false);
        end(t, true);
    }
}

void ContactBook::colliderDestroyed(Collider&) {
    // Inside a dispatch its exits are already queued for this dispatch; inside a frame they go out
    // now, while the reference is still good.
    if (dispatching_ || !Engine::exists() || !Engine::get().inFrame()) return;
    flushLate();
}

void ContactBook::colliderFreed(Collider& c) {
    auto names = [&](const Exit& e) { return e.other == &c; };
    lateExits_.erase(std::remove_if(lateExits_.begin(), lateExits_.end(), names), lateExits_.end());
    exits_.erase(std::remove_if(exits_.begin(), exits_.end(), names), exits_.end());
    enters_.erase(std::remove_if(enters_.begin(), enters_.end(), [&](const Enter& e) { return e.other == &c; }),
                  enters_.end());
}

void ContactBook::flushLate() {
    if (inFlush_) return;  // the loop below picks up what a callback adds
    inFlush_ = true;
    while (!lateExits_.empty()) {
        flushing_.swap(lateExits_);
        for (const Exit& e : flushing_) deliverExit(e);
        flushing_.clear();
    }
    inFlush_ = false;
}

void ContactBook::dispatch() {
    dispatching_ = true;
    if (!lateExits_.empty()) {
        std::vector<Exit> late;
        late.swap(lateExits_);
        for (const Exit& e : late) deliverExit(e);
    }
    for (std::size_t i = 0; i < enters_.size(); ++i) deliverEnter(enters_[i]);
    enters_.clear();
    // Callbacks may end more pairs; those exits join the end of this list.
    for (std::size_t i = 0; i < exits_.size(); ++i) {
        Exit e = std::move(exits_[i]);
        deliverExit(e);
    }
    exits_.clear();
    dispatching_ = false;
}

void ContactBook::deliverEnter(const Enter& e) {
    SceneObject* listener = e.listener.get();
    if (!listener) return;
    for (std::size_t k = 0; k < listener->components().size(); ++k) {
        Component* comp = listener->components()[k].get();
        if (!comp->isBehaviour()) continue;
        auto* b = static_cast<Behaviour*>(comp);
        if (!live(*b)) continue;
        // Checked again before each delivery: an earlier callback may have ended the pair.
        auto it = listens_.find(e.key);
        if (it == listens_.end() || !e.other->takesPart()) return;
        if (e.key.trigger) {
            it->second.heard.emplace_back(b);
            b->onTriggerEnter(*e.other);
        } else {
            Collision c{e.other, e.point, e.normal, e.relativeSpeed};
            b->onCollisionEnter(c);
        }
    }
}

void ContactBook::deliverExit(const Exit& e) {
    for (const Ref<Behaviour>& r : e.heard) {
        Behaviour* b = r.get();
        if (b && live(*b)) b->onTriggerExit(*e.other);
    }
}
