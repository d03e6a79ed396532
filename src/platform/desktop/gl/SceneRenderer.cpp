/*
 * Draws the scene through the main camera and then through the cameras that render into textures,
 * using instanced OpenGL. For a view, drawView sets up matrices, culling planes and fog, gather
 * sorts what is visible into buckets by mesh, and uploadInstances copies their instances into one
 * buffer. The draw steps then walk that buffer in the same order it was filled: solid meshes
 * first, blended ones after the sky. View state and buckets are members that the next view
 * overwrites, so draw saves the main view's figures before it goes on to the targets. The mesh
 * list and the three bucket lists share one index, the mesh slot, and must grow together. init has
 * to succeed, with a current context, before draw is called.
 */
#include "platform/desktop/gl/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/ComponentList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Maths.h"
#include "platform/core/SceneObject.h"
#include "platform/desktop/gl/TerrainMesh.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/ParticleSystem.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/Skybox.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Upper limit on the slots emitParticles fills for one system: a rate of 500 with a lifetime of 5
// would ask for 2500 and gets 2000.
constexpr int kMaxParticlesPerSystem = 2000;
// Instances with an alpha below this are blended, sorted far to near and drawn without depth
// writes; the rest count as solid.
constexpr float kOpaqueAlpha = 0.99f;
// Meshes whose longest half axis is at most this many metres are fogged per vertex (the plain
// program); the ground, the terrain and long roads per pixel, as the fog changes across their faces.
constexpr float kPlainExtent = 30;
// Pixels across a camera's target texture: about what the minimap panel covers on the screen.
constexpr int kTargetWidth = 256;
// A target is redrawn every this many frames: a map changes slowly, and its pass draws the whole city.
constexpr std::uint64_t kTargetEvery = 3;

// Lit per vertex (the city is flat faces and gentle curves, so this looks the same and leaves the
// pixels only the fog, which must be per pixel: the ground is one box a kilometre wide).
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aParams;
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
    vec3 c = aColour.rgb;
    if (aParams.x < 0.5) {
        mat3 m = mat3(model);
        // Exact for a rotation times a scale: the normal scales by the inverse of the scale.
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
        float sun = max(dot(n, -uSunDir), 0.0);
        vec3 ambient = mix(uSkyHorizon, uSkyTop, n.y * 0.5 + 0.5) * 0.35 + vec3(0.18);
        c *= ambient + uSunColour * sun * 0.75;
    }
    vWorld = world.xyz;
    vColour = vec4(c, aColour.a);
    gl_Position = uViewProj * world;
}
)";

// The same lighting with the fog worked out per vertex too, for meshes no bigger than a building:
// across one of their faces the fog hardly changes, so every pixel only takes its colour.
const char* kPlainVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aM0;
layout(location = 3) in vec4 aM1;
layout(location = 4) in vec4 aM2;
layout(location = 5) in vec4 aM3;
layout(location = 6) in vec4 aColour;
layout(location = 7) in vec4 aParams;
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColour;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
out vec4 vColour;
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 world = model * vec4(aPos, 1.0);
    vec3 c = aColour.rgb;
    if (aParams.x < 0.5) {
        mat3 m = mat3(model);
        vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
        vec3 n = normalize(m * (aNormal / max(s2, vec3(1e-8))));
        float sun = max(dot(n, -uSunDir), 0.0);
        vec3 ambient = mix(uSkyHorizon, uSkyTop, n.y * 0.5 + 0.5) * 0.35 + vec3(0.18);
        c *= ambient + uSunColour * sun * 0.75;
    }
    float f = exp(-uFogDensity * length(world.xyz - uCameraPos));
    vColour = vec4(mix(uFogColour, c, f), aColour.a);
    gl_Position = uViewProj * world;
}
)";

// The fog is already in the colour. The shade scales the colour and leaves the alpha alone, so a
// blended thing keeps its coverage while the view is dimmed.
const char* kPlainFs = R"(#version 330 core
in vec4 vColour;
uniform float uShade;
out vec4 fragColour;
void main() { fragColour = vec4(vColour.rgb * uShade, vColour.a); }
)";

// f is the share of its own colour a pixel keeps: with a density of 0.01 it is about 0.37 at 100
// metres. A density of 0 gives 1 everywhere, which is how drawView turns the fog off.
const char* kMeshFs = R"(#version 330 core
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

// A triangle over the whole screen, at the far plane: the sky fills what the world left empty.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec3 vDir;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    // The view ray through each corner; interpolated across the screen it stays a ray of the view,
    // so the pixels only normalise it.
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Directions below the horizon clamp to t = 0 and take the horizon colour. The curve t * (2 - t)
// rises fast and levels off: a direction with y = 0.1 has t = 0.5 and is already three quarters of
// the top colour.
const char* kSkyFs = R"(#version 330 core
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform float uShade;
out vec4 fragColour;
void main() {
    // The top colour is reached a little above the horizon, as a sky dome would show it.
    float t = clamp(normalize(vDir).y / 0.2, 0.0, 1.0);
    fragColour = vec4(mix(uHorizon, uTop, t * (2.0 - t)) * uShade, 1.0);
}
)";

// Turns each quad toward the camera by spreading its corners along the camera's right and up axes.
// Corners run from -1 to 1 and are halved, so aPosSize.w is the full width of the particle.
const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPosSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProj;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vec3 world = aPosSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPosSize.w * 0.5;
    vUv = aCorner;
    vColour = aColour;
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Cuts the quad to a round spot whose alpha falls off as 1 - r²: full in the middle, 0.75 halfway
// out and 0 at the rim, so no edge shows.
const char* kParticleFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec3 vWorld;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform float uShade;
out vec4 fragColour;
void main() {
    float r = length(vUv);
    if (r > 1.0) discard;
    float f = exp(-uFogDensity * length(vWorld - uCameraPos));
    fragColour = vec4(mix(uFogColour, vColour.rgb, f) * uShade, vColour.a * (1.0 - r * r));
}
)";

// The box round a mesh's vertices, in its own frame.
void boundsOf(const MeshData& data, float centre[3], float half[3]) {
    // upload asks for the bounds before it checks for an empty mesh, so there may be no first
    // vertex to start from.
    if (data.vertices.empty()) {
        for (int i = 0; i < 3; ++i) centre[i] = half[i] = 0;
        return;
    }
    // Starting from a real vertex rather than from zero keeps the box tight for a mesh that lies
    // away from its own origin.
    glm::vec3 lo(data.vertices[0].px, data.vertices[0].py, data.vertices[0].pz), hi = lo;
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
        hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
    }
    for (int i = 0; i < 3; ++i) {
        // Stored as middle and half size because the plane test in visible needs them so: from -1
        // to 3 the centre is 1 and the half is 2.
        centre[i] = (lo[i] + hi[i]) * 0.5f;
        half[i] = (hi[i] - lo[i]) * 0.5f;
    }
}

glm::vec3 toGlm(Vec3 v) { return {v.x, v.y, v.z}; }

// Where the game holds the object: its world position, rotation and scale.
glm::mat4 worldMatrix(const SceneObject& o) {
    // The columns are the object's axes in the world, each stretched by its scale, and then its
    // position. The rotated axes stay at right angles, which the normal calculation in the vertex
    // shaders relies on.
    const SceneObject::Pose& pose = o.worldPose();
    const Quat q = pose.rotation;
    const Vec3 p = pose.position, s = pose.scale;
    const glm::vec3 x = toGlm(q * Vec3::right()) * s.x;
    const glm::vec3 y = toGlm(q * Vec3::up()) * s.y;
    const glm::vec3 z = toGlm(q * Vec3::forward()) * s.z;
    return {glm::vec4(x, 0), glm::vec4(y, 0), glm::vec4(z, 0), glm::vec4(p.x, p.y, p.z, 1)};
}

// A stable pseudo-random number in [0, 1) for a particle's slot and cycle.
float hash01(std::uint64_t a, std::uint64_t b, std::uint64_t salt) {
    // The slot and the cycle are multiplied by different odd constants so that swapping them gives
    // another number. The shifts and multiplications after it spread each input bit over the whole
    // word, so neighbouring slots look unrelated.
    std::uint64_t z = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull) * 0xBF58476D1CE4E5B9ull ^ salt;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // Takes the top 24 bits, as many as a float holds exactly. The largest result is (2^24 - 1) /
    // 2^24, so rounding can't push it up to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// A particle system's salt from the names on its object's path (FNV-1a), never 0: stable from run to
// run, unlike its address, so pictures of a scene repeat.
std::uint64_t scatterSaltOf(const SceneObject& object) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // Walks from the object up to its root. The slash mixed in after each name keeps the names
    // apart, so "ab" under "c" and "a" under "bc" differ. Siblings with the same name share a
    // salt.
    for (const SceneObject* o = &object; o; o = o->parent()) {
        for (unsigned char c : o->name) h = (h ^ c) * 0x100000001B3ull;
        h = (h ^ '/') * 0x100000001B3ull;
    }
    // Zero is what emitParticles takes to mean that the salt is not worked out yet.
    return h ? h : 1;
}

// Points attributes 2 to 7 at the instances starting at byteOffset: four matrix columns, the
// colour and the parameters, 24 floats in a row as Instance lays them out. It changes the bound
// vertex array and records the buffer then bound to GL_ARRAY_BUFFER, so the caller must bind both
// first.
void setInstanceAttributes(std::size_t byteOffset) {
    const GLsizei stride = sizeof(float) * 24;
    for (int i = 0; i < 6; ++i) {
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(byteOffset + sizeof(float) * 4 * i));
    }
}
}  // namespace

// Needs the context still current, as it deletes GL objects. Names that are 0 were not created,
// for instance after an init that failed halfway, and are passed over.
SceneRenderer::~SceneRenderer() {
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    unsigned buffers[] = {instanceVbo_, particleQuadVbo_, particleVbo_};
    for (unsigned b : buffers)
        if (b) glDeleteBuffers(1, &b);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    for (Target& t : targets_) {
        if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
        if (t.colour) glDeleteTextures(1, &t.colour);
        if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    }
    // Another renderer may have been initialised since and taken over live_; it must stay
    // reachable.
    if (live_ == this) live_ = nullptr;
}

// Looks up a camera's picture in the renderer that was initialised last. It gives 0 for no
// renderer, id 0, an unknown id, or a target no camera drew in the latest frame. A target that
// kept its older picture this frame still counts as drawn.
unsigned SceneRenderer::targetTexture(int id) {
    if (!live_ || id == 0) return 0;
    for (const Target& t : live_->targets_)
        if (t.id == id) return t.drawn ? t.colour : 0;
    return 0;
}

// Finds or creates the texture, depth buffer and framebuffer for a camera's target, and gives them
// new storage when the size changes. In that case the target's framebuffer stays bound; draw binds
// the one it needs afterwards. Cameras naming the same target share one entry.
SceneRenderer::Target* SceneRenderer::targetFor(const Camera& camera) {
    const int id = Camera::targetId(camera.targetTexture);
    // Guards the division on the next line: a zero, negative or not-a-number aspect becomes a
    // square.
    const float aspect = camera.aspect > 0.01f ? camera.aspect : 1.0f;
    // The width is fixed and the height follows the aspect: 1.6 gives 256 x 160. The limits keep
    // extreme shapes usable: an aspect of 32 would give 8 rows and gets 16.
    const int width = kTargetWidth, height = std::clamp(static_cast<int>(kTargetWidth / aspect), 16, 2048);
    Target* t = nullptr;
    for (Target& existing : targets_)
        if (existing.id == id) t = &existing;
    if (!t) {
        targets_.push_back({});
        t = &targets_.back();
        t->id = id;
        glGenFramebuffers(1, &t->fbo);
        glGenTextures(1, &t->colour);
        glGenRenderbuffers(1, &t->depth);
    }
    if (t->width == width && t->height == height) return t;
    // New storage has undefined contents, so this makes draw render the target now instead of
    // waiting for its turn.
    t->ready = false;
    t->width = width;
    t->height = height;
    glBindTexture(GL_TEXTURE_2D, t->colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level. The default minifying filter expects mipmaps and would leave
    // the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, t->depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth);
    return t;
}

// Builds the programs, the built-in meshes and the particle buffers. It returns false at the first
// program or model setup that fails, with error passed on from it, and in that case live_ is not
// set.
bool SceneRenderer::init(std::string& error) {
    if (!meshProgram_.build(kMeshVs, kMeshFs, error)) return false;
    if (!plainProgram_.build(kPlainVs, kPlainFs, error)) return false;
    if (!skyProgram_.build(kSkyVs, kSkyFs, error)) return false;
    if (!particleProgram_.build(kParticleVs, kParticleFs, error)) return false;
    if (!models_.init(error)) return false;
    // The values are matched by position, so their order must stay that of the fields in
    // MeshUniforms.
    mu_ = {meshProgram_.uniform("uViewProj"),   meshProgram_.uniform("uSunDir"),     meshProgram_.uniform("uSunColour"),
           meshProgram_.uniform("uSkyTop"),     meshProgram_.uniform("uSkyHorizon"), meshProgram_.uniform("uFogColour"),
           meshProgram_.uniform("uFogDensity"), meshProgram_.uniform("uCameraPos"),  meshProgram_.uniform("uShade")};
    // Same uniform names as above, but a location belongs to one linked program, so each program
    // needs its own set.
    plu_ = {plainProgram_.uniform("uViewProj"),   plainProgram_.uniform("uSunDir"),
            plainProgram_.uniform("uSunColour"),  plainProgram_.uniform("uSkyTop"),
            plainProgram_.uniform("uSkyHorizon"), plainProgram_.uniform("uFogColour"),
            plainProgram_.uniform("uFogDensity"), plainProgram_.uniform("uCameraPos"),
            plainProgram_.uniform("uShade")};
    su_ = {skyProgram_.uniform("uInvViewProj"), skyProgram_.uniform("uTop"), skyProgram_.uniform("uHorizon"),
           skyProgram_.uniform("uShade")};
    pu_ = {particleProgram_.uniform("uViewProj"),   particleProgram_.uniform("uRight"),
           particleProgram_.uniform("uUp"),         particleProgram_.uniform("uFogColour"),
           particleProgram_.uniform("uFogDensity"), particleProgram_.uniform("uCameraPos"),
           particleProgram_.uniform("uShade")};

    // Must exist before the uploads below, because each mesh's vertex array records this buffer as
    // the source of its instance attributes.
    glGenBuffers(1, &instanceVbo_);
    // The first slots follow MeshKind, so a kind's value is its slot. meshSlot and addWorldImage
    // index with it directly.
    meshes_.assign(kKinds, GpuMesh{});
    for (int k = 0; k < kKinds; ++k) {
        GpuMesh& m = meshes_[static_cast<std::size_t>(k)];
        upload(m, PrimitiveMesh::build(static_cast<MeshKind>(k)), instanceVbo_);
    }
    // One bucket for each mesh slot in every list; meshSlot extends them together with meshes_.
    opaque_.assign(meshes_.size(), {});
    wide_.assign(meshes_.size(), {});
    transparent_.assign(meshes_.size(), {});

    // Stays without attributes, as the sky shader makes its corners from gl_VertexID. A core
    // context still needs a vertex array bound to draw.
    glGenVertexArrays(1, &skyVao_);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    // Ordered for a triangle strip of four vertices, which saves an index buffer.
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &particleQuadVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(1);
    // Position and size are read as one vec4, so the size must follow the three position floats at
    // the start of Particle.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Particle), nullptr);
    // Advances once per particle, while the corner attribute keeps its default of once per vertex.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Particle),
                          reinterpret_cast<const void*>(offsetof(Particle, colour)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    // Set last, so that targetTexture never asks a renderer whose init failed.
    live_ = this;
    return true;
}

// Fills m with the mesh's bounds, buffers and a vertex array that ties them to the shared instance
// buffer. m must be fresh: buffers it already held would be overwritten and lost.
void SceneRenderer::upload(GpuMesh& m, const MeshData& data, unsigned instanceVbo) {
    m.indexCount = static_cast<int>(data.indices.size());
    boundsOf(data, m.centre, m.half);
    // An empty mesh keeps its zero index count and gets no GL objects; gather skips it by that
    // count.
    if (m.indexCount == 0) return;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offsetof(MeshVertex, nx)));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is part of the vertex array, so it has to be made while m.vao is
    // bound and left in place until that is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // An attribute pointer records the array buffer bound at the time of the call. Without this
    // switch the instance attributes would read from the mesh's vertices.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    for (int i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribDivisor(2 + i, 1);
    }
    // The start offset is only a beginning: drawMeshes points these attributes at the right bucket
    // before each draw.
    setInstanceAttributes(0);
    glBindVertexArray(0);
}

// Gives the index of a mesh in meshes_ and the buckets, or -1 if it can't be drawn. Built-in names
// win; other names are loaded as terrain the first time they are met, which happens in the middle
// of gather.
int SceneRenderer::meshSlot(const std::string& name) {
    MeshKind kind;
    if (PrimitiveMesh::kindOf(name, kind)) return static_cast<int>(kind);
    if (auto it = namedSlots_.find(name); it != namedSlots_.end()) return it->second;
    Result<MeshData> data = TerrainMesh::load(name);
    if (!data) {
        Log::errorf("mesh '{}' cannot be drawn: {}", name, data.why());
        // Remembers the failure too, so a bad name is loaded and logged once and not again each
        // frame.
        namedSlots_.emplace(name, -1);
        return -1;
    }
    GpuMesh m;
    upload(m, *data, instanceVbo_);
    meshes_.push_back(m);
    // The new slot needs its buckets at once, since gather goes on to push the instance into one
    // of them.
    opaque_.emplace_back();
    wide_.emplace_back();
    transparent_.emplace_back();
    const int slot = static_cast<int>(meshes_.size() - 1);
    namedSlots_.emplace(name, slot);
    return slot;
}

// Renders the main view into the framebuffer bound on entry, then the camera targets into their
// textures, and puts the framebuffer, viewport and main view's figures back. A target picture made
// here is therefore ready for a UI drawn after this call.
void SceneRenderer::draw(const Engine& /*engine*/, int width, int height, double seconds) {
    GLint screen = 0;
    // The caller's framebuffer need not be 0, so it is asked for and bound again at the end.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    Ref<Camera> camera = Camera::main();
    targetCameras_.clear();
    // The list is gathered during the main view alone. The target views run gather as well, and
    // must not change the list while the loop below walks it.
    collectTargets_ = true;
    drawView(camera.get(), width, height, seconds, false);
    collectTargets_ = false;
    // The main view's figures are what the frame reports and what tests project with.
    const Stats mainStats = stats_;
    const glm::mat4 mainViewProj = viewProj_;
    // Cleared each frame, so a target whose camera was removed or switched off stops being shown,
    // though its texture is kept.
    for (Target& t : targets_) t.drawn = false;
    // True on frames 0, 3, 6 and so on; the targets are redrawn together on those frames.
    const bool redraw = frames_++ % kTargetEvery == 0;
    for (const Camera* cam : targetCameras_) {
        Target* t = targetFor(*cam);
        t->drawn = true;
        // Skips the pass but leaves drawn set, so the UI shows the older picture. A new or resized
        // target has no picture yet and doesn't wait.
        if (!redraw && t->ready) continue;
        t->ready = true;
        glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
        drawView(cam, t->width, t->height, seconds, true);
    }
    // Target passes leave their own framebuffer and viewport behind; what is drawn next belongs on
    // the caller's screen.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, width, height);
    stats_ = mainStats;
    viewProj_ = mainViewProj;
}

// Draws one view into the framebuffer already bound. camera may be null for the main view, which
// then looks along +z from the origin, but not when target is true, as its aspect is read at once.
void SceneRenderer::drawView(const Camera* camera, int width, int height, double seconds,
                             bool target) {
    stats_ = {};
    // A target uses the camera's own aspect, because its height in pixels was rounded and limited
    // and may not match exactly. A window of height 0 gets 1 rather than a division by zero.
    const float aspect = target       ? std::max(camera->aspect, 0.01f)
                         : height > 0 ? static_cast<float>(width) / static_cast<float>(height)
                                      : 1.0f;
    // -1 has all 32 bits set, so without a camera each valid layer is shown.
    mask_ = camera ? camera->cullingMask : -1;
    if (const Camera* cam = camera) {
        const SceneObject& o = cam->object();
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        cameraPos_ = toGlm(p);
        cameraRight_ = toGlm(q * Vec3::right());
        cameraUp_ = toGlm(q * Vec3::up());
        const glm::vec3 f = toGlm(q * Vec3::forward());
        // Left-handed view space: x right, y up, z ahead.
        view_ =
            glm::mat4(glm::vec4(cameraRight_.x, cameraUp_.x, f.x, 0), glm::vec4(cameraRight_.y, cameraUp_.y, f.y, 0),
                      glm::vec4(cameraRight_.z, cameraUp_.z, f.z, 0),
                      glm::vec4(-glm::dot(cameraRight_, cameraPos_), -glm::dot(cameraUp_, cameraPos_),
                                -glm::dot(f, cameraPos_), 1));
        farClip_ = cam->farClip;
        if (cam->orthographic) {
            // orthographicSize is half the visible height: 10 with an aspect of 1.6 shows 20
            // metres by 32.
            const float h = cam->orthographicSize;
            proj_ = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, cam->nearClip, cam->farClip);
        } else {
            proj_ = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClip, cam->farClip);
        }
        // A Skybox on the camera's own object comes before the scene's settings. These colours
        // light the meshes as well as the sky.
        Ref<Skybox> sky = o.getComponent<Skybox>();
        const Colour top = sky ? sky->topColour : RenderSettings::skybox.colour;
        const Colour horizon = sky ? sky->horizonColour : RenderSettings::skybox.horizonColour;
        skyTop_ = {top.r, top.g, top.b};
        skyHorizon_ = {horizon.r, horizon.g, horizon.b};
    } else {
        view_ = glm::mat4(1);
        proj_ = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    }
    // A target is drawn upside down (top row first in its texture), which turns its faces round too.
    if (target) proj_ = glm::scale(glm::mat4(1), glm::vec3(1, -1, 1)) * proj_;
    viewProj_ = proj_ * view_;
    // The six planes of the view (each a.x + b.y + c.z + d >= 0 inside).
    const glm::mat4 t = glm::transpose(viewProj_);
    // After the transpose t[i] is row i of the matrix. A point is in view while -w <= x <= w, that
    // is while row 3 plus and minus row 0 are both at least 0; y and z work the same. The near
    // plane is row 3 plus row 2 because these projections run depth from -1 to 1.
    frustum_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // With normals of length 1 the plane equation gives a distance in metres, which visible
    // compares with radii.
    for (glm::vec4& pl : frustum_) pl /= glm::length(glm::vec3(pl));
    // proj_[1][1] is the cotangent of half the field of view: 1080 rows at 60 degrees give 540 *
    // 1.732, about 935. In an orthographic view it is one over the half height, so the result is
    // pixels per metre. A target's flip makes it negative, hence the absolute value.
    pixelsPerRadian_ = static_cast<float>(height) * 0.5f * std::fabs(proj_[1][1]);
    orthographic_ = camera && camera->orthographic;
    fogColour_ = {RenderSettings::fogColour.r, RenderSettings::fogColour.g, RenderSettings::fogColour.b};
    // A map seen from above is not fogged: fog is the distance of a view into the world.
    const bool fogged = RenderSettings::fog && !(camera && camera->orthographic);
    fogDensity_ = fogged ? RenderSettings::fogDensity : 0.0f;

    // These three depend on the order: gather culls with the planes, position and mask set above,
    // and the upload copies the instances as sorted, so sorting later would have no effect.
    gather(seconds);
    sortFrontToBack();
    uploadInstances();

    glViewport(0, 0, width, height);
    viewShade_ = target ? 1.0f : shade_;  // a target's picture is shaded where the UI shows it
    glClearColor(skyHorizon_.r * viewShade_, skyHorizon_.g * viewShade_, skyHorizon_.b * viewShade_, 1);
    // glClear obeys the depth mask, so writing has to be on or the old depths would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    // The sky lies exactly at the cleared depth of 1, so a plain "less" test would reject it.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The upside-down projection mirrors the picture and turns the winding round. With the usual
    // setting a target would show the insides of its meshes.
    glFrontFace(target ? GL_CW : GL_CCW);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);

    // Runs on through the three drawMeshes calls and must meet the buckets in the order
    // uploadInstances wrote them: opaque, wide, transparent. Swapping two calls here would draw
    // meshes with each other's instances.
    std::size_t offset = 0;
    useMeshProgram(plainProgram_, plu_);
    drawMeshes(opaque_, offset);
    useMeshProgram(meshProgram_, mu_);
    drawMeshes(wide_, offset);
    const ModelRenderer::View modelView{viewProj_, sunDir_,    sunColour_, skyTop_,     skyHorizon_,
                                        fogColour_, cameraPos_, fogDensity_, viewShade_};
    models_.draw(modelView, false);

    // After the solid things, so it fills just the pixels they left, and before the blended ones,
    // which need it behind them.
    drawSky();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended things are still hidden by solid ones in front, but no longer hide each other.
    glDepthMask(GL_FALSE);
    // Uniforms stay with their program, so the values set before the wide meshes still hold and
    // binding it again is enough. Blended meshes of any size thus get their fog per pixel.
    glUseProgram(meshProgram_.id());
    drawMeshes(transparent_, offset);
    models_.draw(modelView, true);
    stats_.drawCalls += models_.drawCalls();
    stats_.instances += models_.instances();
    drawParticles();
    // Put back for whatever draws next, including the next view, which expects to start from the
    // normal state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
}

// Selects a program and gives it the current view's light, sky, fog and camera. u must hold the
// locations of this same program.
void SceneRenderer::useMeshProgram(const GlProgram& program, const MeshUniforms& u) {
    glUseProgram(program.id());
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir_));
    glUniform3fv(u.sunColour, 1, glm::value_ptr(sunColour_));
    glUniform3fv(u.skyTop, 1, glm::value_ptr(skyTop_));
    glUniform3fv(u.skyHorizon, 1, glm::value_ptr(skyHorizon_));
    glUniform3fv(u.fogColour, 1, glm::value_ptr(fogColour_));
    glUniform1f(u.fogDensity, fogDensity_);
    glUniform3fv(u.cameraPos, 1, glm::value_ptr(cameraPos_));
    glUniform1f(u.shade, viewShade_);
}

namespace {
// A component the scene shows: on an object of the scene (or kept) that is active up its chain.
bool live(const Component& c) { return c.attached() && !c.isDestroyed() && c.object().activeInHierarchy(); }
}  // namespace

// The range is checked first because shifting an int by a negative amount or by 32 or more is
// undefined. Layer 3 is shown when bit 3, value 8, is set in the mask.
bool SceneRenderer::shows(const SceneObject& o) const {
    return o.layer >= 0 && o.layer < 32 && ((mask_ >> o.layer) & 1) != 0;
}

// Collects what this view shows: the sun, meshes, models, world pictures and particles. It reads
// the camera position, mask and planes that drawView has just set, and may load meshes seen for
// the first time.
void SceneRenderer::gather(double seconds) {
    // Clearing keeps the memory of the last view, so a steady scene hardly allocates.
    for (auto& b : opaque_) b.clear();
    for (auto& b : wide_) b.clear();
    for (auto& b : transparent_) b.clear();
    particles_.clear();
    models_.begin();
    // The first directional light in scene order is the sun.
    sunDir_ = glm::normalize(glm::vec3(0.3f, -1, 0.4f));
    sunColour_ = glm::vec3(1);
    const Light* sun = nullptr;
    for (std::size_t i = 0; i < ComponentList<Light>::count(); ++i) {
        const Light* light = ComponentList<Light>::at(i);
        // The camera's mask counts for lights too, so a view that hides the sun's layer falls back
        // on the default light above or another lamp.
        if (!light->directional || !live(*light) || !shows(light->object())) continue;
        // Compared by place in the scene, so the choice doesn't depend on the order of the
        // component list.
        if (!sun || light->object().comesBefore(sun->object())) sun = light;
    }
    if (sun) {
        sunDir_ = glm::normalize(toGlm(sun->object().forward()));
        // Intensity is folded into the colour, which may go above 1.
        sunColour_ = glm::vec3(sun->colour.r, sun->colour.g, sun->colour.b) * sun->intensity;
    }
    if (collectTargets_) {
        for (std::size_t i = 0; i < ComponentList<Camera>::count(); ++i)
            if (const Camera* cam = ComponentList<Camera>::at(i); !cam->targetTexture.empty() && live(*cam))
                targetCameras_.push_back(cam);
        // In scene order, as they were always drawn: of two cameras on one target the later one shows.
        std::sort(targetCameras_.begin(), targetCameras_.end(),
                  [](const Camera* a, const Camera* b) { return a->object().comesBefore(b->object()); });
    }
    for (std::size_t i = 0; i < ComponentList<MeshRenderer>::count(); ++i) {
        MeshRenderer* mr = ComponentList<MeshRenderer>::at(i);
        if (!live(*mr) || !shows(mr->object())) continue;
        // Models are asked first, so a name they know never reaches meshSlot and the terrain
        // loader.
        if (const int model = models_.find(mr->mesh); model >= 0) {
            const glm::mat4 world = worldMatrix(mr->object());
            if (!visible(world, models_.radius(model))) {
                ++stats_.culled;
                continue;
            }
            models_.add(model, *mr, world);
            continue;
        }
        const int slot = meshSlot(mr->mesh);
        if (slot < 0) continue;
        const GpuMesh& mesh = meshes_[static_cast<std::size_t>(slot)];
        if (mesh.indexCount == 0) continue;
        const glm::mat4 world = worldMatrix(mr->object());
        float extent = 0;
        // extent is filled in only when the mesh is visible, and then holds its longest half axis
        // in the world.
        if (!visible(world, mesh, extent)) {
            ++stats_.culled;
            continue;
        }
        const Material& m = mr->sharedMaterial();
        Instance inst;
        // Both sides store the matrix column by column, which is how aM0 to aM3 read it.
        std::memcpy(inst.model, glm::value_ptr(world), sizeof inst.model);
        inst.colour[0] = m.colour.r;
        inst.colour[1] = m.colour.g;
        inst.colour[2] = m.colour.b;
        inst.colour[3] = m.colour.a;
        // The shaders skip the lighting when this is above 0.5; the other three parameters are
        // filler for the vec4.
        inst.params[0] = m.emissive ? 1.0f : 0.0f;
        inst.params[1] = inst.params[2] = inst.params[3] = 0;
        // Transparency is decided before size: a see-through mesh is blended however large it is.
        // A solid box 100 metres long has a half axis of 50 and goes to the wide list, one of 10
        // metres to the plain list.
        auto& bucket = m.colour.a < kOpaqueAlpha ? transparent_ : extent > kPlainExtent ? wide_ : opaque_;
        bucket[static_cast<std::size_t>(slot)].push_back(inst);
    }
    for (std::size_t i = 0; i < ComponentList<Image>::count(); ++i) {
        const Image* img = ComponentList<Image>::at(i);
        if (img->colour.a > 0 && live(*img) && shows(img->object())) addWorldImage(img->object(), *img);
    }
    for (std::size_t i = 0; i < ComponentList<ParticleSystem>::count(); ++i) {
        const ParticleSystem* ps = ComponentList<ParticleSystem>::at(i);
        if (ps->isPlaying && live(*ps) && shows(ps->object())) emitParticles(*ps, worldMatrix(ps->object()), seconds);
    }
    // Things seen through each other are blended far to near.
    const glm::vec3 eye = cameraPos_;
    // Elements 12 to 14 are the position column. Squared distances sort the same as real ones and
    // save the root.
    auto farther = [eye](const Instance& a, const Instance& b) {
        const glm::vec3 pa(a.model[12], a.model[13], a.model[14]), pb(b.model[12], b.model[13], b.model[14]);
        return glm::dot(pa - eye, pa - eye) > glm::dot(pb - eye, pb - eye);
    };
    // The order holds within one mesh's bucket; the buckets themselves are drawn in slot order.
    for (auto& bucket : transparent_) std::sort(bucket.begin(), bucket.end(), farther);
}

// Draws an image that is on no canvas as a flat, unlit quad in the world, through the same buckets
// as the meshes.
void SceneRenderer::addWorldImage(const SceneObject& object, const Image& image) {
    // Pictures on a canvas are the UI's to draw.
    for (const auto& c : object.components())
        if (dynamic_cast<const RectTransform*>(c.get())) return;
    const auto kind = static_cast<std::size_t>(MeshKind::Quad);
    // The unit quad spans half a metre each way: the picture is as wide as its object's scale.
    const glm::mat4 model = worldMatrix(object) * glm::scale(glm::mat4(1), glm::vec3(2, 2, 1));
    // The test wants somewhere to put the size, but pictures don't use it: solid ones go to the
    // plain list whatever their size.
    float extent = 0;
    if (!visible(model, meshes_[kind], extent)) {
        ++stats_.culled;
        return;
    }
    Instance inst;
    std::memcpy(inst.model, glm::value_ptr(model), sizeof inst.model);
    inst.colour[0] = image.colour.r;
    inst.colour[1] = image.colour.g;
    inst.colour[2] = image.colour.b;
    inst.colour[3] = image.colour.a;
    inst.params[0] = 1;  // unlit: a marker keeps the colour it was given
    inst.params[1] = inst.params[2] = inst.params[3] = 0;
    (image.colour.a < kOpaqueAlpha ? transparent_ : opaque_)[kind].push_back(inst);
}

// Works out each particle straight from the clock and keeps no state between frames. The same time
// gives the same picture, and skipped frames or a second view change nothing.
void SceneRenderer::emitParticles(const ParticleSystem& system, const glm::mat4& world, double seconds) {
    const ParticleSystem* ps = &system;
    // Both are divided by below, and either at zero means nothing is ever alive.
    if (ps->rate <= 0 || ps->lifetime <= 0) return;
    // One slot for each particle alive at a time: 10 a second for 2.5 seconds needs 25. Rounding
    // up gives a last part of a slot its own particle.
    const int count = std::min(kMaxParticlesPerSystem, static_cast<int>(std::ceil(ps->rate * ps->lifetime)));
    const glm::vec3 origin = ps->aroundCamera ? cameraPos_ : glm::vec3(world[3]);
    // Worked out at first use and kept on the system, so later frames don't walk the path again.
    if (ps->scatterSalt == 0) ps->scatterSalt = scatterSaltOf(ps->object());
    const std::uint64_t salt = ps->scatterSalt;
    for (int i = 0; i < count; ++i) {
        // Slot i emits at i / rate, then every lifetime: its age and cycle follow from the clock.
        const double since = seconds - i / static_cast<double>(ps->rate);
        // With a rate of 10 and a lifetime of 2, slot 5 at second 7 has since = 6.5, so it is in
        // cycle 3 at age 0.5. Before a slot's first turn since is negative and floor gives cycle
        // -1 with a valid age, so a system looks full from the start.
        const double cycle = std::floor(since / ps->lifetime);
        // Subtracted as doubles and narrowed afterwards: a float clock would grow coarse in a long
        // session and the motion would stutter.
        const float age = static_cast<float>(since - cycle * ps->lifetime);
        // Goes through a signed integer because converting a negative floating-point value
        // straight to unsigned is undefined.
        const auto n = static_cast<std::uint64_t>(static_cast<std::int64_t>(cycle));
        // Three salts give three unrelated numbers. The cycle is part of the hash, so a slot
        // starts somewhere else each time round.
        const float u = hash01(i, n, salt), v = hash01(i, n, salt + 1), w = hash01(i, n, salt + 2);
        const float angle = 6.2831853f * u;
        // The root spreads the starts evenly over the disc; without it they would crowd in the
        // middle. A v of 0.25 lands at half the radius.
        const float r = ps->shapeRadius * std::sqrt(v);
        glm::vec3 start = origin + glm::vec3(r * Maths::cos(angle), (w - 0.5f) * ps->shapeRadius, r * Maths::sin(angle));
        // Outward and upward, a little different for each.
        glm::vec3 dir = glm::normalize(glm::vec3(Maths::cos(angle) * v, 1.0f + w, Maths::sin(angle) * v));
        // The closed form of a throw under gravity, so no step depends on the frame rate. Positive
        // gravity pulls down.
        glm::vec3 p = start + dir * (ps->startSpeed * age) - glm::vec3(0, 0.5f * ps->gravity * age * age, 0);
        // Falls from 1 at birth to 0 at the end, so a particle is invisible when its slot jumps
        // back to a new start.
        const float fade = 1.0f - age / ps->lifetime;
        Particle part{{p.x, p.y, p.z},
                      ps->startSize,
                      {ps->startColour.r, ps->startColour.g, ps->startColour.b, ps->startColour.a * fade}};
        particles_.push_back(part);
    }
    stats_.particles += count;
}

// The rougher test, for models known by a radius alone.
bool SceneRenderer::visible(const glm::mat4& model, float radius) const {
    // A sphere round the origin, as large as the biggest scale stretches it.
    const glm::vec3 centre(model[3]);
    // The longest column is the largest scale: with scales 1, 2 and 1 a radius of 1.5 becomes 3. A
    // smaller figure could cull a model that still reaches into the view.
    const float scale = std::sqrt(std::max({glm::dot(glm::vec3(model[0]), glm::vec3(model[0])),
                                            glm::dot(glm::vec3(model[1]), glm::vec3(model[1])),
                                            glm::dot(glm::vec3(model[2]), glm::vec3(model[2]))}));
    for (const glm::vec4& plane : frustum_)
        if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius * scale) return false;
    return !tooSmall(centre, radius * scale);
}

// Tells whether a sphere covers too few pixels across to be worth drawing.
bool SceneRenderer::tooSmall(const glm::vec3& centre, float radius) const {
    // Distance doesn't matter here, as the factor is already pixels per metre.
    if (orthographic_) return 2 * radius * pixelsPerRadian_ < kSmallestPixels;
    const float distance = glm::length(centre - cameraPos_);
    // The distance is multiplied over to the other side, so there is no division by zero at the
    // camera. A sphere that holds the camera is never too small. At 935 pixels per radian a radius
    // of 0.5 at 100 metres covers about 9 pixels.
    return distance > radius && 2 * radius * pixelsPerRadian_ < kSmallestPixels * distance;
}

// Tests the mesh's box as it is turned and scaled in the world, which fits long or flat meshes
// better than a sphere. A box just outside a corner of the view may still pass, which costs a draw
// but loses nothing.
bool SceneRenderer::visible(const glm::mat4& model, const GpuMesh& mesh, float& extent) const {
    // The mesh's box in the world: its centre and its three half axes.
    const glm::vec3 centre(model * glm::vec4(mesh.centre[0], mesh.centre[1], mesh.centre[2], 1));
    const glm::vec3 ax = glm::vec3(model[0]) * mesh.half[0];
    const glm::vec3 ay = glm::vec3(model[1]) * mesh.half[1];
    const glm::vec3 az = glm::vec3(model[2]) * mesh.half[2];
    for (const glm::vec4& plane : frustum_) {
        const glm::vec3 n(plane);
        // How far the box reaches along the plane's normal: each half axis adds its part,
        // whichever way it points.
        const float r = std::fabs(glm::dot(n, ax)) + std::fabs(glm::dot(n, ay)) + std::fabs(glm::dot(n, az));
        // Even the nearest corner is behind this plane, so the whole box is out of view.
        if (glm::dot(n, centre) + plane.w < -r) return false;
    }
    // Half the box's diagonal is the radius of the sphere round it.
    if (tooSmall(centre, std::sqrt(glm::dot(ax, ax) + glm::dot(ay, ay) + glm::dot(az, az)))) return false;
    extent = std::max({glm::dot(ax, ax), glm::dot(ay, ay), glm::dot(az, az)});
    extent = std::sqrt(extent);
    return true;
}

// Runs before the upload and leaves the transparent buckets alone, which gather has already put in
// the opposite order.
void SceneRenderer::sortFrontToBack() {
    // Near things first: the depth test then spares the pixels of what they hide, and filling
    // pixels is what a software renderer spends its time on.
    const glm::vec3 eye = cameraPos_;
    auto nearer = [eye](const Instance& a, const Instance& b) {
        const glm::vec3 pa(a.model[12], a.model[13], a.model[14]), pb(b.model[12], b.model[13], b.model[14]);
        return glm::dot(pa - eye, pa - eye) < glm::dot(pb - eye, pb - eye);
    };
    for (auto& bucket : opaque_) std::sort(bucket.begin(), bucket.end(), nearer);
    for (auto& bucket : wide_) std::sort(bucket.begin(), bucket.end(), nearer);
}

// Writes the view's instances one bucket after another into the shared buffer. drawMeshes finds
// them by counting in the same order, so the two must change together.
void SceneRenderer::uploadInstances() {
    std::size_t total = 0;
    for (const auto& b : opaque_) total += b.size();
    for (const auto& b : wide_) total += b.size();
    for (const auto& b : transparent_) total += b.size();
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Grows by half again, so a slowly growing scene doesn't enlarge it each frame: 2000 instances
    // make room for 3000. It starts at 1024 or more and doesn't shrink.
    if (total > instanceCapacity_) instanceCapacity_ = std::max<std::size_t>(total + total / 2, 1024);
    // A fresh store each frame, so the driver never waits for the last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    std::size_t offset = 0;
    auto put = [&](const std::vector<Instance>& b) {
        if (b.empty()) return;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(Instance)),
                        static_cast<GLsizeiptr>(b.size() * sizeof(Instance)), b.data());
        offset += b.size();
    };
    for (const auto& b : opaque_) put(b);
    for (const auto& b : wide_) put(b);
    for (const auto& b : transparent_) put(b);

    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    if (particles_.size() > particleCapacity_) particleCapacity_ = particles_.size() + particles_.size() / 2;
    // Stays zero until the first particle appears, so scenes without any allocate nothing here.
    if (particleCapacity_ > 0) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(Particle)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(particles_.size() * sizeof(Particle)),
                        particles_.data());
    }
}

// Makes one instanced call for each mesh in use. offset is the number of instances drawn before in
// this view; it is moved past these buckets for the next call.
void SceneRenderer::drawMeshes(const Buckets& buckets, std::size_t& offset) {
    // setInstanceAttributes records the buffer bound here, and other draws may have bound another.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (std::size_t k = 0; k < buckets.size(); ++k) {
        const std::vector<Instance>& bucket = buckets[k];
        if (bucket.empty()) continue;
        const GpuMesh& mesh = meshes_[k];
        glBindVertexArray(mesh.vao);
        // GL 3.3 can't start a draw at a later instance, so the attributes are moved instead. An
        // instance is 96 bytes: after a bucket of 3 boxes the next bucket starts at byte 288.
        setInstanceAttributes(offset * sizeof(Instance));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(bucket.size()));
        offset += bucket.size();
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(bucket.size());
    }
}

// Leaves depth writes on when done; drawView turns them off again for the blended things.
void SceneRenderer::drawSky() {
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram_.id());
    // Taken from this view's own matrix, so the rays include a target's flip and match the meshes.
    const glm::mat4 inv = glm::inverse(viewProj_);
    glUniformMatrix4fv(su_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(su_.top, 1, glm::value_ptr(skyTop_));
    glUniform3fv(su_.horizon, 1, glm::value_ptr(skyHorizon_));
    glUniform1f(su_.shade, viewShade_);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glDepthMask(GL_TRUE);
}

// Relies on drawView for blending and switched-off depth writes, and on uploadInstances for the
// data. The whole view's particles go in one call, since they share one quad and one program.
void SceneRenderer::drawParticles() {
    if (particles_.empty()) return;
    // The quads are flat spots with no inside, so both faces may show. It is turned on again below
    // because the state outlives this call.
    glDisable(GL_CULL_FACE);
    glUseProgram(particleProgram_.id());
    glUniformMatrix4fv(pu_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
    glUniform3fv(pu_.right, 1, glm::value_ptr(cameraRight_));
    glUniform3fv(pu_.up, 1, glm::value_ptr(cameraUp_));
    glUniform3fv(pu_.fogColour, 1, glm::value_ptr(fogColour_));
    glUniform1f(pu_.fogDensity, fogDensity_);
    glUniform3fv(pu_.cameraPos, 1, glm::value_ptr(cameraPos_));
    glUniform1f(pu_.shade, viewShade_);
    glBindVertexArray(particleVao_);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles_.size()));
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
}
