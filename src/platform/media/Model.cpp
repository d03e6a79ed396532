/*
 * Turns a binary glTF file into a Model in the engine's left-handed frame, refusing anything
 * malformed or over the limits with a message that says why. The bytes pass the container check,
 * then the glTF library, then Reader, which converts meshes, nodes and finally the overall bounds.
 * A fault travels up as a non-empty string until parse() puts the file's label before it. find()
 * shares one vertex-free model among its users through a weak cache, while load() reads the file
 * afresh with vertices and indices.
 */
#include "platform/media/Model.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/HeightMap.h"
#include "platform/scene/AssetFile.h"
#include "platform/scene/BoundedFile.h"
#include "platform/scene/SceneManager.h"

// The glTF reader is built here, its one use: no images (a model's looks are its materials), no files
// of its own (the whole GLB is read first, and a buffer outside it is refused).
#include <fstream>  // its writer names streams even without files of its own

#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

namespace {
// Written as le32() reads them: the bytes 4A 53 4F 4E ("JSON") give 0x4E4F534A.
constexpr std::uint32_t kChunkJson = 0x4E4F534A;  // "JSON"
constexpr std::uint32_t kChunkBin = 0x004E4942;   // "BIN\0"

// Put together byte by byte, so neither alignment nor the machine's byte order matters. The caller
// must have checked that four bytes exist at `at`.
std::uint32_t le32(std::string_view bytes, std::size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// Why the GLB container is refused, or empty: the header and the chunks it frames, checked before the
// glTF reader sees them, so each fault gets its own words.
std::string containerFault(std::string_view bytes) {
    if (bytes.size() > Model::kMaxFileBytes)
        return fmt::format("too big: {} bytes, a model has at most {}", bytes.size(), Model::kMaxFileBytes);
    if (bytes.size() < 4 || bytes.substr(0, 4) != "glTF") return "not a binary glTF file (no 'glTF' magic)";
    // 20 is the 12-byte file header plus the 8-byte header of the first chunk. With this passed,
    // the fixed reads at 4, 8, 12 and 16 are in range.
    if (bytes.size() < 20) return fmt::format("truncated: {} bytes, short of a GLB header and chunk", bytes.size());
    if (const std::uint32_t version = le32(bytes, 4); version != 2)
        return fmt::format("glTF version {}; only version 2 is read", version);
    const std::uint32_t length = le32(bytes, 8);
    if (length > bytes.size())
        return fmt::format("truncated: the header says {} bytes, the file has {}", length, bytes.size());
    // Past this line `length` equals bytes.size(), so the checks below can use it as the real end
    // and `length - 20` cannot wrap.
    if (length < bytes.size())
        return fmt::format("{} bytes past the {} the header says", bytes.size() - length, length);
    const std::uint32_t jsonLength = le32(bytes, 12);
    if (le32(bytes, 16) != kChunkJson) return "the first chunk is not JSON";
    if (jsonLength > length - 20)
        return fmt::format("truncated: the JSON chunk says {} bytes, {} are left", jsonLength, length - 20);
    // Where the second chunk would start. With a length of 100 and a JSON chunk of 60 bytes it is
    // 80; 20 bytes are left, 8 go to the chunk header, and the BIN chunk may claim at most 12.
    const std::size_t bin = 20 + std::size_t{jsonLength};
    // A file with only a JSON chunk is a whole container.
    if (bin == length) return {};
    if (length - bin < 8) return "truncated: a chunk header is cut short";
    const std::uint32_t binLength = le32(bytes, bin);
    if (le32(bytes, bin + 4) != kChunkBin) return "the second chunk is not BIN";
    if (binLength > length - bin - 8)
        return fmt::format("truncated: the BIN chunk says {} bytes, {} are left", binLength, length - bin - 8);
    return {};
}

// An accessor's elements as they lie in their buffer, checked to lie inside it.
struct Elements {
    // Borrowed from a buffer of the tinygltf model, which must outlive it.
    const unsigned char* base = nullptr;
    std::size_t stride = 0, count = 0;
    int componentType = 0, type = 0;
};

// Gives 0 for an unknown type, which makes the element size 0 in elements() and so gets the
// accessor refused.
std::size_t componentBytes(int type) {
    switch (type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
        case TINYGLTF_COMPONENT_TYPE_INT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
        default: return 0;
    }
}

// Matrix types are not listed and give 0, so elements() refuses them as well.
std::size_t componentsOf(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR: return 1;
        case TINYGLTF_TYPE_VEC2: return 2;
        case TINYGLTF_TYPE_VEC3: return 3;
        case TINYGLTF_TYPE_VEC4: return 4;
        default: return 0;
    }
}

// Follows accessor, buffer view and buffer, checking each index before it is used and each range
// against the one that holds it. floatAt() and indexAt() do no checks of their own and rely on
// this.
Result<Elements> elements(const tinygltf::Model& m, int index, std::size_t maxCount) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size())
        return Failure(fmt::format("missing accessor {}", index));
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // A sparse accessor keeps replacement values elsewhere, which the plain reads by stride would
    // miss.
    if (a.sparse.isSparse) return Failure(fmt::format("accessor {} is sparse", index));
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size())
        return Failure(fmt::format("accessor {} has no buffer view", index));
    if (a.count > maxCount) return Failure(fmt::format("too big: accessor {} has {} elements", index, a.count));
    const tinygltf::BufferView& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m.buffers.size())
        return Failure(fmt::format("buffer view {} has no buffer", a.bufferView));
    const std::vector<unsigned char>& data = m.buffers[static_cast<std::size_t>(v.buffer)].data;
    // The offset is tested first so the subtraction cannot wrap; adding offset and length instead
    // could overflow and pass.
    if (v.byteOffset > data.size() || v.byteLength > data.size() - v.byteOffset)
        return Failure(fmt::format("buffer view {} runs past its buffer", a.bufferView));
    const std::size_t element = componentBytes(a.componentType) * componentsOf(a.type);
    if (element == 0) return Failure(fmt::format("accessor {} has an unknown type", index));
    // A stride of 0 in a buffer view means the elements are packed tightly.
    const std::size_t stride = v.byteStride ? v.byteStride : element;
    if (stride < element)
        return Failure(fmt::format("accessor {}: a stride of {} is shorter than its elements", index, stride));
    if (a.count > 0) {
        // The last element needs only its own bytes, not a full stride. Three float vec3 positions
        // (12 bytes each) at a stride of 16 span 16 * 2 + 12 = 44 bytes, not 48.
        const std::size_t span = stride * (a.count - 1) + element;  // no overflow: count and stride are small
        // The stride limit is tested first, so a span worked out from an outsized stride is not
        // relied on.
        if (stride > 256 || a.byteOffset > v.byteLength || span > v.byteLength - a.byteOffset)
            return Failure(fmt::format("accessor {} runs past its buffer view", index));
    }
    return Elements{data.data() + v.byteOffset + a.byteOffset, stride, a.count, a.componentType, a.type};
}

float floatAt(const Elements& e, std::size_t i, std::size_t k) {
    float f;
    // Copied as bytes because offset and stride need not leave a float aligned. `k` is the
    // component within the element, so k = 2 of a position is its z.
    std::memcpy(&f, e.base + i * e.stride + k * 4, 4);
    return f;
}

std::uint32_t indexAt(const Elements& e, std::size_t i) {
    const unsigned char* p = e.base + i * e.stride;
    switch (e.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return p[0];
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8;
        // Reached for unsigned int only: readPrimitive() refuses other component types before it
        // asks for an index.
        default: return le32(std::string_view(reinterpret_cast<const char*>(p), 4), 0);
    }
}

// A number of the JSON as a float; one past a float's range becomes infinite, which the checks refuse.
float toFloat(double d) {
    if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
    // Casting a double beyond a float's range is undefined in C++, so such values are replaced by
    // hand: 1e300 becomes infinity.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

bool isFloat(const Elements& e, int type) { return e.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT && e.type == type; }

// Converts one parsed glTF model into `out`, once. Each method returns an empty string on success
// or the reason for refusal, and a refusal can leave `out` half filled, so the caller must drop
// it. Without vertices the same checks run and bounds and counts are still worked out; only the
// vertex and index lists stay empty.
class Reader {
public:
    Reader(const tinygltf::Model& gltf, Model& out, bool withVertices) : g_(gltf), out_(out), vertices_(withVertices) {}

    std::string read() {
        if (g_.nodes.size() > Model::kMaxNodes)
            return fmt::format("too big: {} nodes, a model has at most {}", g_.nodes.size(), Model::kMaxNodes);
        std::size_t primitives = 0;
        for (const tinygltf::Mesh& mesh : g_.meshes) primitives += mesh.primitives.size();
        if (primitives > Model::kMaxPrimitives)
            return fmt::format("too big: {} primitives, a model has at most {}", primitives, Model::kMaxPrimitives);
        // Meshes come before nodes because readNodes() checks each node's mesh against
        // out_.meshes, and the bounds below need both.
        for (std::size_t i = 0; i < g_.meshes.size(); ++i)
            if (std::string why = readMesh(i); !why.empty()) return why;
        if (std::string why = readNodes(); !why.empty()) return why;
        for (std::size_t i = 0; i < out_.nodes.size(); ++i) {
            const Model::Node& n = out_.nodes[i];
            if (n.mesh < 0) continue;
            Model::Bounds b = out_.meshes[static_cast<std::size_t>(n.mesh)].bounds;
            // Carries the mesh's box from the node up to its top ancestor, applying each pose on
            // the way. Each step boxes the turned corners again, so the result holds the mesh but
            // can be looser than its exact extent.
            for (int at = static_cast<int>(i); at >= 0 && !b.empty;
                 at = out_.nodes[static_cast<std::size_t>(at)].parent) {
                const Model::Node& up = out_.nodes[static_cast<std::size_t>(at)];
                b = b.transformed(up.translation, up.rotation, up.scale);
            }
            if (!b.empty) {
                out_.bounds.add(b.min);
                out_.bounds.add(b.max);
            }
        }
        // The squared distance from the origin to the farthest corner of the box. With min (-1, 0,
        // -2) and max (1, 1.5, 2) it is 1 + 2.25 + 4 = 7.25, a radius of about 2.69.
        float r2 = 0;
        if (!out_.bounds.empty) {
            for (int c = 0; c < 8; ++c) {
                const Vec3 p{c & 1 ? out_.bounds.max.x : out_.bounds.min.x,
                             c & 2 ? out_.bounds.max.y : out_.bounds.min.y,
                             c & 4 ? out_.bounds.max.z : out_.bounds.min.z};
                r2 = std::max(r2, p.x * p.x + p.y * p.y + p.z * p.z);
            }
        }
        out_.radius = std::sqrt(r2);
        // Also what a pose of overflowing scales or a rotation of no number comes to.
        if (!(out_.radius <= Model::kMaxExtent))
            return fmt::format("too big: the model reaches past {} m from its origin", Model::kMaxExtent);
        return {};
    }

private:
    // Adds exactly one mesh per glTF mesh, in the file's order, so the mesh indices in its nodes
    // stay right. The mesh's primitives lie together from firstPrimitive on.
    std::string readMesh(std::size_t m) {
        const tinygltf::Mesh& mesh = g_.meshes[m];
        Model::Mesh out;
        out.firstPrimitive = out_.primitives.size();
        out.primitiveCount = mesh.primitives.size();
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            const std::string why = readPrimitive(mesh.primitives[p], out.bounds);
            if (!why.empty()) return fmt::format("mesh '{}' primitive {}: {}", mesh.name, p, why);
        }
        out_.meshes.push_back(out);
        return {};
    }

    std::string readPrimitive(const tinygltf::Primitive& p, Model::Bounds& bounds) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return fmt::format("mode {}; only triangles (4) are drawn", p.mode);
        auto attribute = [&](const char* name) {
            auto it = p.attributes.find(name);
            // -1 stands for an attribute the primitive does not have.
            return it == p.attributes.end() ? -1 : it->second;
        };
        const int positionAt = attribute("POSITION"), normalAt = attribute("NORMAL");
        if (positionAt < 0) return "missing accessor: no POSITION";
        if (normalAt < 0) return "missing accessor: no NORMAL";
        // Cannot wrap: vertexCount_ grows only by counts that fitted in the room left.
        const std::size_t room = Model::kMaxVertices - vertexCount_;
        Result<Elements> pos = elements(g_, positionAt, Model::kMaxVertices);
        if (!pos) return "POSITION: " + pos.why();
        if (pos->count > room) return fmt::format("too big: more than {} vertices in the model", Model::kMaxVertices);
        if (!isFloat(*pos, TINYGLTF_TYPE_VEC3)) return "POSITION is not float vec3";
        Result<Elements> normal = elements(g_, normalAt, Model::kMaxVertices);
        if (!normal) return "NORMAL: " + normal.why();
        if (!isFloat(*normal, TINYGLTF_TYPE_VEC3) || normal->count != pos->count)
            return "NORMAL is not float vec3, one a position";
        // Optional attributes; without them a vertex keeps texture coordinates (0, 0) and opaque
        // white.
        std::optional<Elements> uv, colour;
        if (const int at = attribute("TEXCOORD_0"); at >= 0) {
            Result<Elements> e = elements(g_, at, Model::kMaxVertices);
            if (!e) return "TEXCOORD_0: " + e.why();
            if (!isFloat(*e, TINYGLTF_TYPE_VEC2) || e->count != pos->count)
                return "TEXCOORD_0 is not float vec2, one a position";
            uv = *e;
        }
        if (const int at = attribute("COLOR_0"); at >= 0) {
            Result<Elements> e = elements(g_, at, Model::kMaxVertices);
            if (!e) return "COLOR_0: " + e.why();
            if ((!isFloat(*e, TINYGLTF_TYPE_VEC3) && !isFloat(*e, TINYGLTF_TYPE_VEC4)) || e->count != pos->count)
                return "COLOR_0 is not float vec3 or vec4, one a position";
            colour = *e;
        }

        const std::size_t n = pos->count;
        // Indices in the file count from the primitive's own first vertex. Adding `base` makes
        // them count through the whole model's list: with 100 vertices already stored, index 2
        // becomes 102.
        const auto base = static_cast<std::uint32_t>(out_.vertices.size());
        for (std::size_t i = 0; i < n; ++i) {
            // Mirrored across X into the engine's left-handed frame.
            const Vec3 q{-floatAt(*pos, i, 0), floatAt(*pos, i, 1), floatAt(*pos, i, 2)};
            if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
                return fmt::format("POSITION {} is not a finite number", i);
            // Done before the vertices_ test, so a model read without vertices still gets its
            // bounds.
            bounds.add(q);
            if (!vertices_) continue;
            // In order: position, normal with x mirrored like the position's, texture coordinates,
            // then red, green, blue and alpha.
            Model::Vertex v{
                q.x, q.y, q.z, -floatAt(*normal, i, 0), floatAt(*normal, i, 1), floatAt(*normal, i, 2), 0, 0, 1,
                1,   1,   1};
            if (uv) v.u = floatAt(*uv, i, 0), v.v = floatAt(*uv, i, 1);
            if (colour) {
                v.r = floatAt(*colour, i, 0), v.g = floatAt(*colour, i, 1), v.b = floatAt(*colour, i, 2);
                if (colour->type == TINYGLTF_TYPE_VEC4) v.a = floatAt(*colour, i, 3);
            }
            out_.vertices.push_back(v);
        }
        vertexCount_ += n;

        Model::Primitive prim;
        // Stays 0 for each primitive of a model read without vertices, since no indices are
        // stored; indexCount is set either way.
        prim.firstIndex = static_cast<std::uint32_t>(out_.indices.size());
        // Without an index accessor the vertices are taken in order, three to a triangle.
        std::size_t count = n;
        std::optional<Elements> idx;
        if (p.indices >= 0) {
            Result<Elements> e = elements(g_, p.indices, Model::kMaxIndices);
            if (!e) return "indices: " + e.why();
            if (e->type != TINYGLTF_TYPE_SCALAR || (e->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
                                                    e->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
                                                    e->componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
                return "indices are not unsigned byte, short or int scalars";
            idx = *e;
            count = e->count;
        }
        if (count % 3 != 0) return fmt::format("{} indices do not make whole triangles", count);
        if (count > Model::kMaxIndices - indexCount_)
            return fmt::format("too big: more than {} indices in the model", Model::kMaxIndices);
        // All indices are checked before one is stored, and against this primitive's own vertices
        // before `base` is added, so none can reach into another primitive.
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint32_t k = idx ? indexAt(*idx, i) : static_cast<std::uint32_t>(i);
            if (k >= n) return fmt::format("index {} is {}, out of range of its {} vertices", i, k, n);
        }
        if (vertices_) {
            // The order as given: the file's counter-clockwise faces, mirrored, are counter-clockwise
            // on the engine's left-handed screen.
            for (std::size_t i = 0; i < count; ++i)
                out_.indices.push_back(base + (idx ? indexAt(*idx, i) : static_cast<std::uint32_t>(i)));
        }
        indexCount_ += count;
        prim.indexCount = static_cast<std::uint32_t>(count);

        if (p.material >= 0) {
            if (static_cast<std::size_t>(p.material) >= g_.materials.size())
                return fmt::format("missing material {}", p.material);
            const tinygltf::Material& mat = g_.materials[static_cast<std::size_t>(p.material)];
            prim.material = mat.name;
            const std::vector<double>& f = mat.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4) {
                // A colour is fractions; anything else (no number, past 1) is held to them.
                auto unit = [](double d) { return std::isnan(d) ? 1.0f : std::clamp(toFloat(d), 0.0f, 1.0f); };
                // For example 1.2 becomes 1, -0.5 becomes 0, and a NaN becomes 1.
                prim.baseColour = {unit(f[0]), unit(f[1]), unit(f[2]), unit(f[3])};
            }
        }
        // A slot with this name takes the renderer's material in look(); the others go through
        // slotLook().
        prim.paint = prim.material == Model::kPaint;
        out_.primitives.push_back(prim);
        return {};
    }

    // Rebuilds the node list with parents ahead of their children and renumbers the parent links
    // to match. A node's index in the Model can therefore differ from its index in the file.
    std::string readNodes() {
        const std::size_t count = g_.nodes.size();
        std::vector<int> parent(count, -1);
        for (std::size_t i = 0; i < count; ++i) {
            for (int c : g_.nodes[i].children) {
                if (c < 0 || static_cast<std::size_t>(c) >= count)
                    return fmt::format("node '{}' has a missing child {}", g_.nodes[i].name, c);
                // Also catches a child listed twice by the same node, and a node that names itself
                // as its child.
                if (parent[static_cast<std::size_t>(c)] >= 0 || static_cast<std::size_t>(c) == i)
                    return fmt::format("node '{}' has more than one parent",
                                       g_.nodes[static_cast<std::size_t>(c)].name);
                parent[static_cast<std::size_t>(c)] = static_cast<int>(i);
            }
        }
        // Parents first: the tops, then each node's children after it.
        std::vector<int> order, placed(count, -1);
        for (std::size_t i = 0; i < count; ++i)
            if (parent[i] < 0) order.push_back(static_cast<int>(i));
        // `order` grows while it is walked, so its size is read again each round. The walk ends
        // because a node has at most one parent and is added at most once.
        for (std::size_t k = 0; k < order.size(); ++k)
            for (int c : g_.nodes[static_cast<std::size_t>(order[k])].children) order.push_back(c);
        // Nodes in a loop all have a parent, so no top leads to them. With node 0 on its own and
        // nodes 1 and 2 each the other's child, only one of three is placed.
        if (order.size() != count) return "the nodes' children make a loop";
        // The reverse of `order`: from a node's index in the file to its new one. If file node 0
        // is the child of node 1, `order` is {1, 0}, and file node 0 lands at index 1 with parent
        // 0.
        for (std::size_t k = 0; k < order.size(); ++k) placed[static_cast<std::size_t>(order[k])] = static_cast<int>(k);
        for (int at : order) {
            const tinygltf::Node& g = g_.nodes[static_cast<std::size_t>(at)];
            Model::Node n;
            n.name = g.name;
            n.parent = parent[static_cast<std::size_t>(at)] < 0
                           ? -1
                           : placed[static_cast<std::size_t>(parent[static_cast<std::size_t>(at)])];
            // A Model::Node keeps its pose as three separate parts, and a matrix is not taken
            // apart into them.
            if (!g.matrix.empty())
                return fmt::format("node '{}' has a matrix; give it translation, rotation and scale", g.name);
            if (g.mesh >= 0 && static_cast<std::size_t>(g.mesh) >= out_.meshes.size())
                return fmt::format("node '{}' has a missing mesh {}", g.name, g.mesh);
            n.mesh = g.mesh;
            // x is negated to match the mirrored vertices. A part missing from the file leaves the
            // node's default.
            if (g.translation.size() == 3)
                n.translation = {-toFloat(g.translation[0]), toFloat(g.translation[1]), toFloat(g.translation[2])};
            // Mirroring across X keeps a rotation's x and w and flips y and z, so a quarter turn
            // about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707). Changing the signs
            // here or on the vertices alone would pull posed parts away from their meshes.
            if (g.rotation.size() == 4)
                n.rotation = Quat{toFloat(g.rotation[0]), -toFloat(g.rotation[1]), -toFloat(g.rotation[2]),
                                  toFloat(g.rotation[3])}
                                 .normalized();
            // Scale acts along each axis, so the mirror leaves it alone.
            if (g.scale.size() == 3) n.scale = {toFloat(g.scale[0]), toFloat(g.scale[1]), toFloat(g.scale[2])};
            const float t[] = {n.translation.x, n.translation.y, n.translation.z, n.scale.x,    n.scale.y,
                               n.scale.z,       n.rotation.x,    n.rotation.y,    n.rotation.z, n.rotation.w};
            for (float f : t)
                if (!std::isfinite(f)) return fmt::format("node '{}' has a pose that is not a finite number", g.name);
            out_.nodes.push_back(std::move(n));
        }
        return {};
    }

    const tinygltf::Model& g_;
    Model& out_;
    bool vertices_;
    // Running totals for the whole model's limits, kept apart from the lists in out_, which stay
    // empty when vertices are not wanted.
    std::size_t vertexCount_ = 0, indexCount_ = 0;
};

// Images are never decoded: a model's looks are its materials.
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    // true reports success, so a model that carries an embedded image still loads.
    return true;
}

// Shortens the reader's error text to one line for a failure message. Text that is empty, or
// starts with a line break, gives the general wording instead.
std::string firstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (auto nl = text.find('\n'); nl != std::string::npos) text.resize(nl);
    return text.empty() ? "not a glTF model" : text;
}

// Weak pointers, so the cache keeps no model alive by itself. An entry whose model is gone stays
// in the map until find() reads that file again and overwrites it.
std::map<std::string, std::weak_ptr<const Model>>& loaded() {
    static std::map<std::string, std::weak_ptr<const Model>> models;
    return models;
}

// The file of a model's name under the first asset root that has it; empty when none does.
Result<std::filesystem::path> fileOf(std::string_view name) {
    // Checked before the name becomes part of a path.
    if (!HeightMap::validName(name))
        return Failure(fmt::format("model '{}': not a model name (letters, digits, '_' and '-')", name));
    for (const auto& root : SceneManager::assetRoots()) {
        const std::filesystem::path file = root / "meshes" / (std::string(name) + ".glb");
        Result<bool> found = AssetFile::isFile(file);
        // A failed check ends the search, so a trouble in an earlier root is reported and not
        // hidden by a file in a later one.
        if (!found) return Failure(fmt::format("model '{}': {}", name, found.why()));
        if (*found) return file;
    }
    return Failure(fmt::format("model '{}': no meshes/{}.glb under the asset roots", name, name));
}

Result<Model> readFile(const std::filesystem::path& file, bool withVertices) {
    Result<std::string> bytes = BoundedFile::read(file, Model::kMaxFileBytes);
    if (!bytes) return Failure("model " + bytes.why());
    return Model::parse(*bytes, file.string(), withVertices);
}
}  // namespace

void Model::Bounds::add(Vec3 p) {
    // The first point sets both corners; otherwise the default corners would count as a point of
    // the box.
    if (empty) {
        min = max = p;
        empty = false;
        return;
    }
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
}

// Moves the eight corners and boxes them again, scaling first, then rotating, then translating.
// Without rotation, x from -1 to 1 with scale 2 and translation 3 becomes 1 to 5. An empty box
// stays empty and does not turn into a point at the translation.
Model::Bounds Model::Bounds::transformed(Vec3 translation, Quat rotation, Vec3 scale) const {
    Bounds out;
    if (empty) return out;
    for (int c = 0; c < 8; ++c) {
        const Vec3 p{c & 1 ? max.x : min.x, c & 2 ? max.y : min.y, c & 4 ? max.z : min.z};
        out.add(translation + rotation * Vec3{p.x * scale.x, p.y * scale.y, p.z * scale.z});
    }
    return out;
}

Model::Look Model::look(const Primitive& p, MeshRenderer& renderer) {
    if (!p.paint) return slotLook(p);
    // Gives the renderer's own copy if it has one, and makes none. It can add a plain white entry
    // to the library for a name not defined there.
    const Material& m = renderer.sharedMaterial();
    return {m.colour, m.emissive};
}

Model::Look Model::slotLook(const Primitive& p) {
    // find() leaves the library as it is, where shared() would define an unknown name as white and
    // hide the file's own colour from then on.
    if (const Material* m = p.material.empty() ? nullptr : MaterialLibrary::find(p.material))
        return {m->colour, m->emissive};
    return {p.baseColour, false};
}

// The first match wins where names repeat. The index counts in the parents-first order, the one
// MeshRenderer::setNodePose() takes.
int Model::node(std::string_view name) const {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

Result<Model> Model::parse(std::string_view bytes, std::string_view label, bool withVertices) {
    // Runs before the glTF reader and also proves that the size equals a 32-bit header field, so
    // the cast to unsigned below loses nothing.
    if (std::string why = containerFault(bytes); !why.empty()) return Failure(fmt::format("{}: {}", label, why));
    tinygltf::TinyGLTF loader;
    // The reader is built without an image decoder, so it has to be given a callback for embedded
    // images.
    loader.SetImageLoader(skipImage, nullptr);
    tinygltf::Model gltf;
    std::string err, warn;
    const bool ok = loader.LoadBinaryFromMemory(
        &gltf, &err, &warn, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned>(bytes.size()));
    if (!ok) {
        // The reader asks for files only for a buffer or an image outside the GLB.
        if (err.find("FS callback") != std::string::npos)
            return Failure(fmt::format(
                "{}: a buffer or image in a file of its own; a model keeps its data in its BIN chunk", label));
        return Failure(fmt::format("{}: {}", label, firstLine(err)));
    }
    Model out;
    // Reads straight out of `gltf`, which therefore has to live until read() is done. On a refusal
    // the half-filled `out` is dropped here.
    Reader reader(gltf, out, withVertices);
    if (std::string why = reader.read(); !why.empty()) return Failure(fmt::format("{}: {}", label, why));
    return out;
}

bool Model::exists(std::string_view name) {
    if (!HeightMap::validName(name)) return false;
    // Looks for the file without opening it as a model, so true does not promise that find() or
    // load() will succeed. A failed file check counts as false.
    return fileOf(name).ok();
}

Result<std::shared_ptr<const Model>> Model::find(std::string_view name) {
    Result<std::filesystem::path> file = fileOf(name);
    if (!file) return file.failure();
    // Keyed by the tidied path and not by the name, so the same name found under another asset
    // root is a separate model.
    const std::string key = file->lexically_normal().string();
    auto& models = loaded();
    // lock() gives null once the last user has let go, and the file is then read again.
    if (auto it = models.find(key); it != models.end())
        if (std::shared_ptr<const Model> kept = it->second.lock()) return kept;
    Result<Model> model = readFile(*file, false);
    // Failures are not cached: the next call tries the file again.
    if (!model) return model.failure();
    auto shared = std::make_shared<const Model>(std::move(*model));
    models[key] = shared;
    return shared;
}

// Bypasses the cache find() uses: each call reads the file and gives the caller a copy of its own,
// with vertices and indices.
Result<Model> Model::load(std::string_view name) {
    Result<std::filesystem::path> file = fileOf(name);
    if (!file) return file.failure();
    return readFile(*file, true);
}
