#pragma once
// Shows its targets exactly while another object is shown (or, inverted, while it is not): a part
// of the HUD that only means something beside a part of the world (the minimap's legend beside the
// map camera, which only the free modes have), or a badge that takes a button's place. It sits on an object that is always active, as hidden objects get no updates.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ActiveMirror : public Behaviour {
public:
    Ref<SceneObject> source;                // followed; no source hides the targets
    std::vector<Ref<SceneObject>> targets;  // shown while `source` is active in the hierarchy
    bool invert = false;                    // shown while it is not, instead

    void onUpdate() override;
};
