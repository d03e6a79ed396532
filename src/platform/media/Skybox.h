#pragma once
// The sky a camera draws behind the world: a material whose colour is the top of the sky and whose
// horizon colour is the bottom. Setting the material takes its two colours.
#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/media/Material.h"

class Skybox : public Component {
public:
    Colour topColour{0.35f, 0.55f, 0.9f, 1};
    Colour horizonColour{0.8f, 0.88f, 0.95f, 1};

    const Material& material() const { return material_; }
    void setMaterial(Material m);

private:
    Material material_;
};
