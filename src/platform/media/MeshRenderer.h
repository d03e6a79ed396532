#pragma once
// Draws a mesh (a built-in primitive such as "box" or "sphere", or a name under assets/meshes/) with
// a material: by default a shared one of the library, named in the scene; on request its own copy,
// so recolouring one car leaves the others that share its material alone.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/media/Material.h"

class MeshRenderer : public Component {
public:
    std::string mesh = "box";

    // The material it draws with: its own copy once it has one, else the shared material (whose
    // changes every renderer sharing it sees).
    Material& sharedMaterial();
    // Its own copy, made from the shared material on first use.
    Material& material();
    bool hasOwnMaterial() const { return own_.has_value(); }

    // Uses the library's material of that name, dropping any own copy.
    void setSharedMaterial(std::string_view name);
    // Takes `m` as its own material (for this renderer only).
    void setMaterial(const Material& m);

    // The registry's view: the name of the material drawn with, and its colour (a different colour
    // gives the renderer its own copy; the same one changes nothing, so copies stay shared).
    std::string materialName() const;
    void setMaterialName(std::string name) { setSharedMaterial(name); }
    Colour colour() const;
    void setColour(Colour c);

private:
    std::string sharedName_;
    std::optional<Material> own_;
    ComponentList<MeshRenderer> listed_{this};
};
