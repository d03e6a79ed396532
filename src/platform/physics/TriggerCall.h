#pragma once
// Calls a registered handler when an object with a given tag (the player's car, by default) enters
// the trigger on this object, passing this object: a scene wires a marker to the code that reacts
// to it without a behaviour of its own. The handler is found once, before the first frame.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

struct HandlerInfo;

class TriggerCall : public Behaviour {
public:
    Ref<Component> target;
    std::string handler;         // takes one object: this one
    std::string tag = "Player";  // of the entering collider's object or of its body's object
    int calls = 0;               // how often it has fired

    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    const HandlerInfo* resolved_ = nullptr;
};
