#pragma once
// Draws the models MeshRenderers name (meshes/NAME.glb): each model read and uploaded the first time
// a renderer names it, then every primitive of every node drawn instanced, one instance a renderer,
// at the node's pose on that renderer (its rest pose unless a component posed it). A paint slot
// takes the renderer's material, every other slot its look from the library, looked up once a view
// for each model; vertex colours multiply. Lit and fogged as the scene's other meshes are. It only
// reads the scene; nothing is allocated per frame once its lists have grown. Needs a current GL 3.3
// core context.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl/GlProgram.h"
#include "platform/desktop/gl/ModelMesh.h"

class MeshRenderer;

class ModelRenderer {
public:
    // What the view being drawn gives every mesh.
    struct View {
        glm::mat4 viewProj{1};
        glm::vec3 sunDir{0, -1, 0}, sunColour{1}, skyTop{1}, skyHorizon{1}, fogColour{0.5f}, cameraPos{0};
        float fogDensity = 0;
        float shade = 1;  // a whole-window dim over the view (1: none)
    };

    ModelRenderer() = default;
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    bool init(std::string& error);
    // The slot of the model a renderer's mesh name stands for; -1 for a primitive, a terrain or a
    // model that cannot be read (said once, with the file and why).
    int find(const std::string& name);
    // The radius about its origin that holds model `slot` in any pose of its wheels.
    float radius(int slot) const { return entries_[static_cast<std::size_t>(slot)]->radius; }
    // A new view: the last one's instances go.
    void begin();
    // `renderer` shows model `slot` at `world`.
    void add(int slot, MeshRenderer& renderer, const glm::mat4& world);
    // Draws the opaque primitives (uploading the view's instances first) or the see-through ones; the
    // caller has set depth and blending for the pass.
    void draw(const View& view, bool transparent);
    int drawCalls() const { return drawCalls_; }
    int instances() const { return instances_; }

private:
    struct Entry {
        std::unique_ptr<ModelMesh> mesh;
        float radius = 0;
        std::vector<Model::Look> looks;                                     // per primitive, this view's
        std::uint64_t lookedAt = 0;                                         // the view the looks are of
        std::vector<std::vector<ModelMesh::Instance>> opaque, transparent;  // per primitive
        std::vector<std::size_t> opaqueAt, transparentAt;                   // their offsets in the buffer
    };
    void upload();

    GlProgram program_;
    struct Uniforms {
        int viewProj, sunDir, sunColour, skyTop, skyHorizon, fogColour, fogDensity, cameraPos, shade;
    } u_{};
    unsigned instanceVbo_ = 0;
    std::size_t capacity_ = 0;
    std::unordered_map<std::string, int> slots_;   // -1: no model by that name
    std::vector<std::unique_ptr<Entry>> entries_;  // the loaded ones
    std::vector<glm::mat4> nodeWorld_;
    std::uint64_t view_ = 0;
    int drawCalls_ = 0, instances_ = 0;
};
