#pragma once
// A model a MeshRenderer names (meshes/NAME.glb under an asset root, glTF 2.0 binary): named nodes,
// each with its rest pose and, when it has one, a mesh of triangle primitives, one per material.
// Everything is in the engine's frame: the file's right-handed coordinates (+Y up, facing +Z, the
// model's left at +X) are mirrored across X, so the model faces +Z with its left at -X; its
// triangles, counter-clockwise from outside in the file, are so on the engine's screen too. Nodes
// come parents first.
//
// Without vertices (headless, and what the engine's components read) a model holds its nodes,
// primitives and bounds only; the renderer asks for the vertices too. A file is refused, with the
// file and the reason, when it is no GLB, is cut short or larger than the caps, or a primitive is
// other than indexed or plain triangles whose accessors lie inside their buffers.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Quat.h"
#include "platform/core/Result.h"
#include "platform/core/Vec3.h"

class MeshRenderer;

class Model {
public:
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{8} << 20;
    static constexpr std::size_t kMaxVertices = 262144;
    static constexpr std::size_t kMaxIndices = 3 * 262144;
    static constexpr std::size_t kMaxNodes = 256;
    static constexpr std::size_t kMaxPrimitives = 1024;
    static constexpr float kMaxExtent = 10000;  // metres from the origin, at rest
    // The material slot that draws with the renderer's own material (the car's paint).
    static constexpr std::string_view kPaint = "Paint";

    struct Bounds {
        Vec3 min{0, 0, 0}, max{0, 0, 0};
        bool empty = true;
        void add(Vec3 p);
        // The box of this one's corners after `rotation`, `scale` and `translation`.
        Bounds transformed(Vec3 translation, Quat rotation, Vec3 scale) const;
    };
    struct Vertex {
        float px, py, pz;
        float nx, ny, nz;
        float u, v;
        float r, g, b, a;  // COLOR_0, white without one
    };
    struct Primitive {
        std::string material;                          // empty when the primitive names none
        Colour baseColour;                             // the file's own colour for it (baseColorFactor)
        bool paint = false;                            // the material is kPaint
        std::uint32_t firstIndex = 0, indexCount = 0;  // into indices (with vertices)
    };
    struct Mesh {
        std::size_t firstPrimitive = 0, primitiveCount = 0;
        Bounds bounds;  // in its node's frame
    };
    struct Node {
        std::string name;
        int parent = -1;  // a node before it, or -1 at the top
        int mesh = -1;
        Vec3 translation{0, 0, 0};
        Quat rotation{};
        Vec3 scale{1, 1, 1};
    };

    std::vector<Node> nodes;
    std::vector<Mesh> meshes;
    std::vector<Primitive> primitives;
    Bounds bounds;                       // the whole model at rest
    float radius = 0;                    // of the sphere about the origin holding it at rest
    std::vector<Vertex> vertices;        // with vertices only
    std::vector<std::uint32_t> indices;  // with vertices only: into vertices, three a triangle

    // How a primitive draws: its colour (before COLOR_0 multiplies it) and whether it is lit.
    struct Look {
        Colour colour;
        bool emissive = false;
    };
    // On `renderer`: a paint slot in the renderer's material, any other as slotLook says.
    static Look look(const Primitive& p, MeshRenderer& renderer);
    // A slot that is not paint: the library's material of the slot's name, else the file's colour.
    static Look slotLook(const Primitive& p);

    // The node of that name, or -1.
    int node(std::string_view name) const;

    // Reads GLB bytes; `label` names them in a refusal.
    static Result<Model> parse(std::string_view bytes, std::string_view label, bool withVertices);
    // Whether meshes/NAME.glb lies under an asset root (false for names that cannot be a file).
    static bool exists(std::string_view name);
    // The model of that name without vertices, read once and shared while anything holds it.
    static Result<std::shared_ptr<const Model>> find(std::string_view name);
    // The model of that name with its vertices, read afresh (for the renderer to upload).
    static Result<Model> load(std::string_view name);
};
