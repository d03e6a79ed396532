/*
 * Chooses between a renderer's own material copy and the library's shared one, which is looked up
 * by name at each use. The own copy, once present, wins in every getter until setSharedMaterial()
 * drops it.
 */
#include "platform/media/MeshRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/media/MaterialLibrary.h"

Material& MeshRenderer::sharedMaterial() { return own_ ? *own_ : MaterialLibrary::shared(sharedName_); }

Material& MeshRenderer::material() {
    if (!own_) own_ = MaterialLibrary::shared(sharedName_);
    return *own_;
}

void MeshRenderer::setSharedMaterial(std::string_view name) {
    sharedName_ = std::string(name);
    own_.reset();
}

void MeshRenderer::setMaterial(const Material& m) { own_ = m; }

std::string MeshRenderer::materialName() const {
    if (own_) return own_->name;
    return sharedName_;
}

Colour MeshRenderer::colour() const {
    if (own_) return own_->colour;
    // find() and not shared(), so reading a colour adds no entry to the library.
    const Material* m = MaterialLibrary::find(sharedName_);
    return m ? m->colour : Colour::white();
}

void MeshRenderer::setColour(Colour c) {
    // Must come before material(), which would make the own copy even for an unchanged colour.
    if (c == colour()) return;
    material().colour = c;
}

void MeshRenderer::setNodePose(std::size_t node, Vec3 position, Quat rotation) {
    // Nodes skipped by the growth keep `set` false, so nodePose() still gives null for them.
    if (node >= poses_.size()) poses_.resize(node + 1);
    poses_[node] = {position, rotation, true};
}

REGISTER_CLASS(MeshRenderer, Component) {
    // Colours changed on shared materials while playing go back to the library's own.
    c.onAppStart(+[] { MaterialLibrary::reset(); });
    c.field("mesh", &MeshRenderer::mesh);
    c.property("material", &MeshRenderer::materialName, &MeshRenderer::setMaterialName);
    c.property("colour", &MeshRenderer::colour, &MeshRenderer::setColour);
    c.handler("hasOwnMaterial", &MeshRenderer::hasOwnMaterial);
}
