/*
 * Takes the sky's two colours from the material being set; one without a name is stored but leaves
 * both colours alone.
 */
#include "platform/media/Skybox.h"

#include "platform/core/Reflect.h"

void Skybox::setMaterial(Material m) {
    material_ = std::move(m);
    if (material_.name.empty()) return;
    topColour = material_.colour;
    horizonColour = material_.horizonColour;
}

REGISTER_CLASS(Skybox, Component) {
    c.property("material", &Skybox::material, &Skybox::setMaterial);
    c.field("topColour", &Skybox::topColour);
    c.field("horizonColour", &Skybox::horizonColour);
}
