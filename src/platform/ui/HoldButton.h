#pragma once
// A widget that is held rather than clicked (pedals, steering arrows): it runs its "onDown" wiring
// when a finger goes down on it and its "onUp" wiring when the finger lifts. A button that is hidden
// or loses interactability while held lets go, so a pedal never stays pressed behind a panel.
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/scene/ClickTarget.h"

class HoldButton : public Component {
public:
    bool interactable = true;
    // Multiplied into the colour of the image on the same object: at rest, while held, and while
    // it is not interactable.
    Colour normalTint = Colour::white();
    Colour pressedTint{0.78f, 0.78f, 0.78f, 1};
    Colour disabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    // A finger goes down: false (and nothing runs) when not interactable, hidden or already held.
    bool pressDown();
    // The finger lifts: false when it was not held.
    bool release();
    bool held() const { return held_; }

    const std::vector<ClickTarget>& downTargets() const { return down_; }
    void setDownTargets(std::vector<ClickTarget> targets) { down_ = std::move(targets); }
    const std::vector<ClickTarget>& upTargets() const { return up_; }
    void setUpTargets(std::vector<ClickTarget> targets) { up_ = std::move(targets); }
    void setInteractable(bool on);
    bool isInteractable() const { return interactable; }

    void onHierarchyActiveChanged(bool active) override;

private:
    static void runAll(std::vector<ClickTarget> list);
    std::vector<ClickTarget> down_;
    std::vector<ClickTarget> up_;
    bool held_ = false;
};
