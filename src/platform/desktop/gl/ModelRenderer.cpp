/*
 * Gathers the instances of a view on the CPU, sorted by model, primitive and opacity, and then
 * draws each group with one call. A view runs in a fixed order: begin() empties the groups, add()
 * fills them for slots that find() gave, draw() for the opaque pass uploads them all, and draw()
 * for the transparent pass reuses that upload. All models share one instance buffer, which init()
 * must create before find() loads the first of them.
 */
#include "platform/desktop/gl/ModelRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/desktop/gl/PrimitiveMesh.h"
#include "platform/media/MeshRenderer.h"

namespace {
// A look with less alpha than this goes to the transparent pass: 0.98 does, 1 does not. Only the
// look's alpha decides; the vertex colour's alpha is multiplied in later, by the shader.
constexpr float kOpaqueAlpha = 0.99f;

// The scene's mesh lighting, with the vertex colour (location 8) multiplying the slot's colour.
const char* kModelVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aParams;
layout(location = 8) in vec4 aTint;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec3 vWorld;
out vec4 vColour;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 c = aColour.rgb * aTint.rgb;
    if (aParams.x < 0.5) {
        mat3 m = mat3(model);
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
        float sun = max(dot(n, -uSunDir), 0.0);
        vec3 ambient = mix(uSkyHorizon, uSkyTop, n.y * 0.5 + 0.5) * 0.35 + vec3(0.18);
        c *= ambient + uSunColour * sun * 0.75;
    }
    vWorld = world.xyz;
    vColour = vec4(c, aColour.a * aTint.a);
    gl_Position = uViewProj * world;
}
)";

// Lighting is already in vColour, so only fog and shade are left. The share of the colour that
// survives the fog falls with distance: at density 0.01 and distance 100 it is exp(-1), about
// 0.37. Shade comes after the fog, so it dims the fog too.
const char* kModelFs = R"(#version 330 core
in vec3 vWorld;
in vec4 vColour;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform float uShade;
out vec4 fragColour;
void main() {
    float f = exp(-uFogDensity * length(vWorld - uCameraPos));
    fragColour = vec4(mix(uFogColour, vColour.rgb, f) * uShade, vColour.a);
}
)";

// Builds the matrix column by column: the turned axes, each stretched by its own scale, then the
// position. A point is therefore scaled first, then turned, then moved.
glm::mat4 trs(Vec3 p, Quat q, Vec3 s) {
    const Vec3 x = q * Vec3::right() * s.x, y = q * Vec3::up() * s.y, z = q * Vec3::forward() * s.z;
    return {glm::vec4(x.x, x.y, x.z, 0), glm::vec4(y.x, y.y, y.z, 0), glm::vec4(z.x, z.y, z.z, 0),
            glm::vec4(p.x, p.y, p.z, 1)};
}
}  // namespace

ModelRenderer::~ModelRenderer() {
    // The meshes' vertex arrays point into the instance buffer, so they go before it. The context
    // must still be current.
    entries_.clear();
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
}

bool ModelRenderer::init(std::string& error) {
    if (!program_.build(kModelVs, kModelFs, error)) return false;
    // Filled by position: the order must match the members of Uniforms.
    u_ = {program_.uniform("uViewProj"),   program_.uniform("uSunDir"),     program_.uniform("uSunColour"),
          program_.uniform("uSkyTop"),     program_.uniform("uSkyHorizon"), program_.uniform("uFogColour"),
          program_.uniform("uFogDensity"), program_.uniform("uCameraPos"),  program_.uniform("uShade")};
    glGenBuffers(1, &instanceVbo_);
    return true;
}

// The slot is an index into entries_, which only grows until destruction, so a slot stays valid
// once given. A name with no model file gives -1 without a log line.
int ModelRenderer::find(const std::string& name) {
    MeshKind kind;
    if (PrimitiveMesh::kindOf(name, kind)) return -1;
    if (auto it = slots_.find(name); it != slots_.end()) return it->second;
    int slot = -1;
    if (Model::exists(name)) {
        Result<Model> model = Model::load(name);
        if (!model) {
            Log::errorf("mesh '{}' cannot be drawn: {}", name, model.why());
        } else {
            auto entry = std::make_unique<Entry>();
            // Taken, like the radius, before the model is moved away below.
            const std::size_t n = model->primitives.size();
            // Room for the wheels' turns: a posed node may reach a little past the box at rest.
            entry->radius = model->radius * 1.1f;
            entry->mesh = ModelMesh::upload(std::move(*model), instanceVbo_);
            entry->looks.resize(n);
            entry->opaque.resize(n);
            entry->transparent.resize(n);
            entry->opaqueAt.resize(n);
            entry->transparentAt.resize(n);
            slot = static_cast<int>(entries_.size());
            entries_.push_back(std::move(entry));
        }
    }
    // Failures are remembered as well, so a bad file is neither read nor logged again for each
    // frame.
    slots_.emplace(name, slot);
    return slot;
}

void ModelRenderer::begin() {
    // The first view is 1, so an entry whose lookedAt is still 0 fetches its looks on first use.
    ++view_;
    for (auto& e : entries_) {
        for (auto& b : e->opaque) b.clear();
        for (auto& b : e->transparent) b.clear();
    }
}

// `slot` must not be -1. Walks the nodes once, working out each one's world matrix and adding an
// instance for every non-empty primitive of its mesh.
void ModelRenderer::add(int slot, MeshRenderer& renderer, const glm::mat4& world) {
    Entry* e = entries_[static_cast<std::size_t>(slot)].get();
    const Model& model = e->mesh->model();
    if (e->lookedAt != view_) {
        e->lookedAt = view_;
        for (std::size_t p = 0; p < model.primitives.size(); ++p) e->looks[p] = Model::slotLook(model.primitives[p]);
    }
    // Scratch shared by all models: it only grows, and old matrices in it are overwritten before
    // they are read.
    if (nodeWorld_.size() < model.nodes.size()) nodeWorld_.resize(model.nodes.size());
    for (std::size_t i = 0; i < model.nodes.size(); ++i) {
        const Model::Node& n = model.nodes[i];
        const MeshRenderer::NodePose* pose = renderer.nodePose(i);
        // A pose replaces the position and rotation; the scale always comes from the model.
        const glm::mat4 local =
            pose ? trs(pose->position, pose->rotation, n.scale) : trs(n.translation, n.rotation, n.scale);
        // Reads the parent's matrix from this same pass, so a parent must stand before its
        // children in the node list.
        nodeWorld_[i] = (n.parent < 0 ? world : nodeWorld_[static_cast<std::size_t>(n.parent)]) * local;
        // Tested after the matrix is stored: a node without a mesh can still have children.
        if (n.mesh < 0) continue;
        const Model::Mesh& m = model.meshes[static_cast<std::size_t>(n.mesh)];
        for (std::size_t p = m.firstPrimitive; p < m.firstPrimitive + m.primitiveCount; ++p) {
            const Model::Primitive& prim = model.primitives[p];
            if (prim.indexCount == 0) continue;
            // A paint slot's look can differ from renderer to renderer, so it cannot come from the
            // per-view looks.
            const Model::Look look = prim.paint ? Model::look(prim, renderer) : e->looks[p];
            ModelMesh::Instance inst;
            std::memcpy(inst.model, glm::value_ptr(nodeWorld_[i]), sizeof inst.model);
            inst.colour[0] = look.colour.r;
            inst.colour[1] = look.colour.g;
            inst.colour[2] = look.colour.b;
            inst.colour[3] = look.colour.a;
            inst.params[0] = look.emissive ? 1.0f : 0.0f;
            inst.params[1] = inst.params[2] = inst.params[3] = 0;
            (look.colour.a < kOpaqueAlpha ? e->transparent : e->opaque)[p].push_back(inst);
        }
    }
}

// Lays the groups end to end in the buffer and notes where each starts, counted in instances.
// Opaque groups of 3 and 0 followed by transparent ones of 0 and 2 start at 0, 3, 3 and 3, and 5
// instances are stored.
void ModelRenderer::upload() {
    std::size_t total = 0;
    for (const auto& e : entries_) {
        for (const auto& b : e->opaque) total += b.size();
        for (const auto& b : e->transparent) total += b.size();
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    if (total == 0) return;
    // Grows by half to spare, and to 256 at least: 100 instances reserve 256, 300 reserve 450.
    if (total > capacity_) capacity_ = std::max<std::size_t>(total + total / 2, 256);
    // A null upload asks for a new store, so the driver need not wait for draws still reading the
    // old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_ * sizeof(ModelMesh::Instance)), nullptr,
                 GL_STREAM_DRAW);
    std::size_t offset = 0;
    auto put = [&](const std::vector<ModelMesh::Instance>& b, std::size_t& at) {
        at = offset;
        if (b.empty()) return;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(ModelMesh::Instance)),
                        static_cast<GLsizeiptr>(b.size() * sizeof(ModelMesh::Instance)), b.data());
        offset += b.size();
    };
    for (const auto& e : entries_) {
        for (std::size_t p = 0; p < e->opaque.size(); ++p) put(e->opaque[p], e->opaqueAt[p]);
        for (std::size_t p = 0; p < e->transparent.size(); ++p) put(e->transparent[p], e->transparentAt[p]);
    }
}

void ModelRenderer::draw(const View& view, bool transparent) {
    // The opaque pass must run first even when nothing is opaque, as it also uploads the
    // transparent instances. The counts start again here and add up over both passes.
    if (!transparent) {
        drawCalls_ = instances_ = 0;
        upload();
    }
    bool any = false;
    for (const auto& e : entries_)
        for (const auto& b : transparent ? e->transparent : e->opaque) any = any || !b.empty();
    if (!any) return;
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    glUniform3fv(u_.sunDir, 1, glm::value_ptr(view.sunDir));
    glUniform3fv(u_.sunColour, 1, glm::value_ptr(view.sunColour));
    glUniform3fv(u_.skyTop, 1, glm::value_ptr(view.skyTop));
    glUniform3fv(u_.skyHorizon, 1, glm::value_ptr(view.skyHorizon));
    glUniform3fv(u_.fogColour, 1, glm::value_ptr(view.fogColour));
    glUniform1f(u_.fogDensity, view.fogDensity);
    glUniform3fv(u_.cameraPos, 1, glm::value_ptr(view.cameraPos));
    glUniform1f(u_.shade, view.shade);
    // Binding a vertex array does not change the array buffer binding, so this one serves every
    // pointInstances() call in the loop.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (const auto& e : entries_) {
        const auto& buckets = transparent ? e->transparent : e->opaque;
        const auto& at = transparent ? e->transparentAt : e->opaqueAt;
        bool bound = false;
        for (std::size_t p = 0; p < buckets.size(); ++p) {
            if (buckets[p].empty()) continue;
            if (!bound) glBindVertexArray(e->mesh->vao()), bound = true;
            const Model::Primitive& prim = e->mesh->model().primitives[p];
            // GL 3.3 cannot start a draw at a given instance, so the pointers move to the group's
            // start: instance 5 is byte 480.
            ModelMesh::pointInstances(at[p] * sizeof(ModelMesh::Instance));
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(prim.indexCount), GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(std::size_t{prim.firstIndex} * sizeof(std::uint32_t)),
                                    static_cast<GLsizei>(buckets[p].size()));
            ++drawCalls_;
            // Counts primitives, not renderers: one renderer showing a model of 3 primitives adds
            // 3.
            instances_ += static_cast<int>(buckets[p].size());
        }
    }
    glBindVertexArray(0);
}
