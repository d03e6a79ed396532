/*
 * Registers the sky material and the fog's switch, colour and density as static fields, shared by
 * the whole scene.
 */
#include "platform/media/RenderSettings.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(RenderSettings, void) {
    c.staticField("skybox", &RenderSettings::skybox);
    c.staticField("fog", &RenderSettings::fog);
    c.staticField("fogColour", &RenderSettings::fogColour);
    c.staticField("fogDensity", &RenderSettings::fogDensity);
}
