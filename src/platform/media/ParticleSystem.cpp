/*
 * Registers the emitter's settings and playing flag as named fields, with play and stop as
 * handlers that flip the flag. The derived scatterSalt is not among the registered fields.
 */
#include "platform/media/ParticleSystem.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(ParticleSystem, Component) {
    c.field("startColour", &ParticleSystem::startColour);
    c.field("rate", &ParticleSystem::rate);
    c.field("lifetime", &ParticleSystem::lifetime);
    c.field("isPlaying", &ParticleSystem::isPlaying);
    c.field("startSize", &ParticleSystem::startSize);
    c.field("startSpeed", &ParticleSystem::startSpeed);
    c.field("gravity", &ParticleSystem::gravity);
    c.field("shapeRadius", &ParticleSystem::shapeRadius);
    c.field("aroundCamera", &ParticleSystem::aroundCamera);
    c.handler("play", &ParticleSystem::play);
    c.handler("stop", &ParticleSystem::stop);
}
