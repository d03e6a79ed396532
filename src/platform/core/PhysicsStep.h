#pragma once
// What the engine's frame needs from the physics world: one fixed step, then the contact events.

class PhysicsStep {
public:
    virtual ~PhysicsStep() = default;
    virtual void step(float dt) = 0;
    virtual void dispatchContacts() = 0;
};
