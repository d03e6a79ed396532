/*
 * Copies this fog's colour and density into the scene-wide RenderSettings on enable; disabling
 * clears only the fog switch there.
 */
#include "platform/media/Fog.h"

#include "platform/core/Reflect.h"
#include "platform/media/RenderSettings.h"

void Fog::onEnable() {
    RenderSettings::fog = true;
    RenderSettings::fogColour = colour;
    RenderSettings::fogDensity = density;
}

void Fog::onDisable() { RenderSettings::fog = false; }

REGISTER_CLASS(Fog, Behaviour) {
    c.field("colour", &Fog::colour);
    c.field("density", &Fog::density);
}
