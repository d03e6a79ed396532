/*
 * Registers the light's colour, intensity and directional flag as named fields.
 */
#include "platform/media/Light.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(Light, Component) {
    c.field("colour", &Light::colour);
    c.field("intensity", &Light::intensity);
    c.field("directional", &Light::directional);
}
