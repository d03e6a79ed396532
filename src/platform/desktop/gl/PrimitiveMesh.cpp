#include "platform/desktop/gl/PrimitiveMesh.h"

#include <array>
#include <cmath>

#include "platform/core/Maths.h"

namespace {
constexpr float kPi = 3.14159265358979f;
// Coarse on purpose: the city has hundreds of trees and lamps, and every vertex is shaded on the
// CPU by a software renderer.
constexpr int kSegments = 16;  // around the axis of round shapes
constexpr int kRings = 8;      // from pole to pole of a sphere

struct V3 {
    float x, y, z;
};
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}
    std::uint32_t vertex(V3 p, V3 n) {
        out_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
        return static_cast<std::uint32_t>(out_.vertices.size() - 1);
    }
    // Keeps the front face toward the vertices' normals whatever order the caller used: in a
    // left-handed frame seen through a left-handed projection, counter-clockwise on screen means
    // the plain cross product points away from the viewer.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const MeshVertex& va = out_.vertices[a];
        const MeshVertex& vb = out_.vertices[b];
        const MeshVertex& vc = out_.vertices[c];
        V3 pa{va.px, va.py, va.pz}, pb{vb.px, vb.py, vb.pz}, pc{vc.px, vc.py, vc.pz};
        V3 n{va.nx + vb.nx + vc.nx, va.ny + vb.ny + vc.ny, va.nz + vb.nz + vc.nz};
        V3 face = cross(sub(pb, pa), sub(pc, pa));
        if (dot(face, n) > 0) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

private:
    MeshData& out_;
};

void box(Builder& b) {
    const std::array<V3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (V3 n : normals) {
        // Two axes spanning the face.
        V3 u = std::fabs(n.y) > 0 ? V3{1, 0, 0} : V3{0, 1, 0};
        V3 v = cross(n, u);
        auto corner = [&](float su, float sv) {
            return b.vertex({0.5f * (n.x + su * u.x + sv * v.x), 0.5f * (n.y + su * u.y + sv * v.y),
                             0.5f * (n.z + su * u.z + sv * v.z)},
                            n);
        };
        b.quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1));
    }
}

// A surface of revolution about the y axis through the profile points (radius, height) with
// their normals (radial, vertical); consecutive points are joined.
void lathe(Builder& b, const std::vector<std::array<float, 4>>& profile) {
    std::vector<std::uint32_t> prev, cur;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        cur.clear();
        auto [r, y, nr, ny] = profile[i];
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2 * kPi * static_cast<float>(s) / kSegments;
            float c = Maths::cos(a), sn = Maths::sin(a);
            cur.push_back(b.vertex({r * c, y, r * sn}, {nr * c, ny, nr * sn}));
        }
        if (!prev.empty())
            for (int s = 0; s < kSegments; ++s) {
                // Skip the degenerate triangles at a pole.
                if (profile[i - 1][0] == 0)
                    b.triangle(prev[s], cur[s], cur[s + 1]);
                else if (r == 0)
                    b.triangle(prev[s], cur[s], prev[s + 1]);
                else
                    b.quad(prev[s], cur[s], cur[s + 1], prev[s + 1]);
            }
        prev.swap(cur);
    }
}

void disc(Builder& b, float y, float ny, float r) {
    std::uint32_t centre = b.vertex({0, y, 0}, {0, ny, 0});
    std::uint32_t last = b.vertex({r, y, 0}, {0, ny, 0});
    for (int s = 1; s <= kSegments; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / kSegments;
        std::uint32_t next = b.vertex({r * Maths::cos(a), y, r * Maths::sin(a)}, {0, ny, 0});
        b.triangle(centre, last, next);
        last = next;
    }
}

void sphere(Builder& b, float radius, float yOffsetTop, float yOffsetBottom, bool capsule) {
    std::vector<std::array<float, 4>> profile;
    for (int i = 0; i <= kRings; ++i) {
        float t = kPi * static_cast<float>(i) / kRings;  // 0 at the top
        float ny = Maths::cos(t), nr = Maths::sin(t);
        float y = radius * ny + (i <= kRings / 2 ? yOffsetTop : yOffsetBottom);
        profile.push_back({i == 0 || i == kRings ? 0.0f : radius * nr, y, nr, ny});
        // A capsule's equator is doubled so the straight middle joins the two halves.
        if (capsule && i == kRings / 2) profile.push_back({radius, radius * ny + yOffsetBottom, nr, ny});
    }
    lathe(b, profile);
}

void torus(Builder& b) {
    constexpr float major = 0.4f, minor = 0.1f;
    constexpr int tube = 8;
    std::vector<std::uint32_t> grid;
    for (int s = 0; s <= kSegments * 2; ++s) {
        float a = 2 * kPi * static_cast<float>(s) / (kSegments * 2);
        for (int t = 0; t <= tube; ++t) {
            float c = 2 * kPi * static_cast<float>(t) / tube;
            float nx = Maths::cos(c) * Maths::cos(a), nz = Maths::cos(c) * Maths::sin(a), ny = Maths::sin(c);
            grid.push_back(b.vertex(
                {(major + minor * Maths::cos(c)) * Maths::cos(a), minor * ny, (major + minor * Maths::cos(c)) * Maths::sin(a)},
                {nx, ny, nz}));
        }
    }
    for (int s = 0; s < kSegments * 2; ++s)
        for (int t = 0; t < tube; ++t) {
            auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i * (tube + 1) + j)]; };
            b.quad(at(s, t), at(s + 1, t), at(s + 1, t + 1), at(s, t + 1));
        }
}

void flat(Builder& b, float half, bool facingUp) {
    // The plane lies in x-z facing up; the quad stands in x-y facing the viewer behind it (-z).
    V3 n = facingUp ? V3{0, 1, 0} : V3{0, 0, -1};
    auto at = [&](float u, float v) { return facingUp ? V3{u * half, 0, v * half} : V3{u * half, v * half, 0}; };
    b.quad(b.vertex(at(-1, -1), n), b.vertex(at(1, -1), n), b.vertex(at(1, 1), n), b.vertex(at(-1, 1), n));
}
}  // namespace

bool PrimitiveMesh::kindOf(std::string_view name, MeshKind& kind) {
    static constexpr std::array<std::string_view, 8> kNames{"box",  "sphere", "cylinder", "capsule",
                                                            "cone", "plane",  "torus",    "quad"};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) {
            kind = static_cast<MeshKind>(i);
            return true;
        }
    return false;
}

MeshData PrimitiveMesh::build(MeshKind kind) {
    MeshData out;
    Builder b(out);
    switch (kind) {
        case MeshKind::Box: box(b); break;
        case MeshKind::Sphere: sphere(b, 0.5f, 0, 0, false); break;
        case MeshKind::Capsule: sphere(b, 0.5f, 0.5f, -0.5f, true); break;
        case MeshKind::Cylinder:
            lathe(b, {{0.5f, 1, 1, 0}, {0.5f, -1, 1, 0}});
            disc(b, 1, 1, 0.5f);
            disc(b, -1, -1, 0.5f);
            break;
        case MeshKind::Cone: {
            // The side's normal leans up by the slope (radius 0.5 over height 1).
            float len = std::sqrt(1.0f + 0.25f);
            lathe(b, {{0.0f, 0.5f, 1 / len, 0.5f / len}, {0.5f, -0.5f, 1 / len, 0.5f / len}});
            disc(b, -0.5f, -1, 0.5f);
            break;
        }
        case MeshKind::Plane: flat(b, 5, true); break;
        case MeshKind::Torus: torus(b); break;
        case MeshKind::Quad: flat(b, 0.5f, false); break;
        case MeshKind::Count: break;
    }
    return out;
}
