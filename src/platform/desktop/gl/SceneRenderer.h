#pragma once
// Draws the 3D world as the engine holds it after a frame: the main camera's view of every mesh
// renderer on an active object (instanced, one draw call per mesh and pass), lit by the scene's
// directional sun, over the sky's top and horizon colours, in the fog, with the particle systems
// as billboards. Each camera drawing into a named target texture (the minimap's) draws its own view
// there (every third frame), and every camera draws only the layers of its mask; a picture outside
// any canvas (a map marker) is drawn as an unlit square in its object's plane. Meshes are the
// primitives and the named ones (terrains), each named one built and uploaded the first time a
// renderer names it. It only reads the scene. Needs a current GL 3.3 core context; nothing is
// allocated per frame once the buffers have grown to the scene's size.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/desktop/gl/GlProgram.h"
#include "platform/desktop/gl/ModelRenderer.h"
#include "platform/desktop/gl/PrimitiveMesh.h"

class Camera;
class Engine;
class Image;
class ParticleSystem;
class SceneObject;

class SceneRenderer {
public:
    struct Stats {
        int drawCalls = 0;
        int instances = 0;  // mesh instances drawn (after culling)
        int culled = 0;     // mesh instances outside the view, or smaller than kSmallestPixels in it
        int particles = 0;
    };

    // The smallest thing drawn, in pixels across: a mesh or model whose bounding sphere would cover
    // less of the view than this is left out (a far lamp post, a car at the end of a long street).
    static constexpr float kSmallestPixels = 1.5f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(std::string& error);
    // Draws into the current frame buffer of `width` x `height` pixels. `seconds` drives the
    // particles' animation (the renderer's own clock: particles are looks, not game state).
    void draw(const Engine& engine, int width, int height, double seconds);
    const Stats& stats() const { return stats_; }
    // What the main view's colours are multiplied by (UiDrawList::shade: the dim of a panel over the
    // whole window); 1 draws them as they are.
    void setShade(float shade) { shade_ = shade; }
    // The last frame's view-projection of the main camera (tests project points with it).
    const glm::mat4& viewProjection() const { return viewProj_; }
    // The GL texture a camera's target of this id (Camera::targetId) was drawn into in the last
    // frame; 0 when no camera drew it then. What the UI draws where an image shows that target.
    static unsigned targetTexture(int id);

private:
    struct Instance {
        float model[16];
        float colour[4];
        float params[4];  // x: emissive
    };
    struct Particle {
        float position[3];
        float size;
        float colour[4];
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        float centre[3] = {0, 0, 0}, half[3] = {0, 0, 0};  // the box round its vertices, for culling
    };
    static constexpr int kKinds = static_cast<int>(MeshKind::Count);
    using Buckets = std::vector<std::vector<Instance>>;  // by mesh slot

    struct Target {
        int id = 0;
        unsigned fbo = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
        bool drawn = false;  // its camera was there in the last frame: one gone leaves no stale picture
        bool ready = false;  // holds a picture of its present size
    };
    // Draws the view of `camera` (the default view when null) into the bound frame buffer; a target
    // is drawn upside down, so that its texture holds the top row first as the UI reads it.
    void drawView(const Camera* camera, int width, int height, double seconds, bool target);
    Target* targetFor(const Camera& camera);
    // The slot of the mesh a renderer names (primitives first), or -1 when it cannot be drawn.
    int meshSlot(const std::string& name);
    static void upload(GpuMesh& mesh, const MeshData& data, unsigned instanceVbo);
    // Reads what the view shows from the lists of the drawn components (ComponentList).
    void gather(double seconds);
    bool shows(const SceneObject& object) const;  // on a layer of the view's mask
    void emitParticles(const ParticleSystem& system, const glm::mat4& world, double seconds);
    void addWorldImage(const SceneObject& object, const Image& image);
    // Whether the mesh's box, placed by `model`, reaches into the view; `extent` is then its longest
    // half axis in metres.
    bool visible(const glm::mat4& model, const GpuMesh& mesh, float& extent) const;
    bool visible(const glm::mat4& model, float radius) const;  // a sphere round the model's origin
    void drawMeshes(const Buckets& buckets, std::size_t& offset);
    void drawSky();
    void drawParticles();
    void sortFrontToBack();
    void uploadInstances();

    GlProgram meshProgram_, plainProgram_, skyProgram_, particleProgram_;
    ModelRenderer models_;  // the meshes that are models (meshes/NAME.glb)
    std::vector<GpuMesh> meshes_;
    std::unordered_map<std::string, int> namedSlots_;  // -1: said once that it cannot be drawn
    unsigned instanceVbo_ = 0;
    std::size_t instanceCapacity_ = 0;
    unsigned skyVao_ = 0;
    unsigned particleVao_ = 0, particleQuadVbo_ = 0, particleVbo_ = 0;
    std::size_t particleCapacity_ = 0;

    Buckets opaque_;  // drawn with the plain program
    Buckets wide_;    // opaque, fogged per pixel
    Buckets transparent_;
    std::vector<Particle> particles_;

    glm::mat4 view_{1}, proj_{1}, viewProj_{1};
    std::array<glm::vec4, 6> frustum_{};
    glm::vec3 cameraPos_{0}, cameraRight_{1, 0, 0}, cameraUp_{0, 1, 0};
    float farClip_ = 1000;
    float pixelsPerRadian_ = 600;  // the view's pixels per unit of height over distance
    bool orthographic_ = false;    // the view is a map from above: sizes do not shrink with distance
    bool tooSmall(const glm::vec3& centre, float radius) const;
    Stats stats_;

    struct MeshUniforms {
        int viewProj, sunDir, sunColour, skyTop, skyHorizon, fogColour, fogDensity, cameraPos, shade;
    } mu_{}, plu_{};
    void useMeshProgram(const GlProgram& program, const MeshUniforms& u);
    struct SkyUniforms {
        int invViewProj, top, horizon, shade;
    } su_{};
    struct ParticleUniforms {
        int viewProj, right, up, fogColour, fogDensity, cameraPos, shade;
    } pu_{};
    // The look of this frame, read from the scene.
    glm::vec3 sunDir_{0, -1, 0}, sunColour_{1}, skyTop_{0.35f, 0.55f, 0.9f}, skyHorizon_{0.8f, 0.88f, 0.95f};
    glm::vec3 fogColour_{0.5f};
    float fogDensity_ = 0;
    float shade_ = 1, viewShade_ = 1;
    int mask_ = -1;  // the layers the view being drawn shows
    bool collectTargets_ = false;
    std::vector<const Camera*> targetCameras_;
    std::vector<Target> targets_;
    std::uint64_t frames_ = 0;
    static inline const SceneRenderer* live_ = nullptr;
};
