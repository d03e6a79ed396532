#pragma once
// A pressable UI widget: when pressed while interactable and shown, it runs its click listeners,
// first the ones wired in the scene (handlers on components, with arguments), then the ones added
// by code, each in the order it was added.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/ClickTarget.h"

class Button : public Component {
public:
    bool interactable = true;
    // Multiplied into the colour of the image on the same object: at rest, while a finger that went
    // down on it is over it, and while it is not interactable.
    Colour normalTint = Colour::white();
    Colour pressedTint{0.78f, 0.78f, 0.78f, 1};
    Colour disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
    // Where a screen's first menu key puts the focus (the screen's main choice); without one, the
    // first button in reading order takes it.
    bool defaultFocus = false;

    // Runs the listeners; false (and nothing runs) when the button is not interactable or its
    // object is not active in the hierarchy.
    bool press();

    // A code callback, always run.
    void addListener(std::function<void()> action);
    // A callback that belongs to `owner`: skipped once the owner is destroyed.
    void addListener(Ref<Behaviour> owner, std::function<void()> action);
    // A registered handler (no arguments) of `target`, called by name; skipped once it is destroyed.
    void addListener(Ref<Behaviour> target, std::string handler);
    // Drops the listeners added by code (the scene's wiring stays, as it is part of the content).
    void removeAllListeners();

    // The scene's wiring (the "onClick" list of a scene file).
    const std::vector<ClickTarget>& clickTargets() const { return clickTargets_; }
    void setClickTargets(std::vector<ClickTarget> targets) { clickTargets_ = std::move(targets); }
    std::size_t listenerCount() const { return clickTargets_.size() + listeners_.size(); }

private:
    struct Listener {
        std::function<void()> action;
        Ref<Behaviour> owner;
        bool ownerBound = false;  // skip when the owner is gone
        std::string handler;      // by name on the owner, when set
    };
    static void run(const Listener& listener);

    std::vector<ClickTarget> clickTargets_;
    std::vector<Listener> listeners_;
};
