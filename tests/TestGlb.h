#pragma once
// Small glTF binary models for the tests, made in code: boxes of given materials on named nodes,
// written as a GLB (a JSON chunk, then one BIN chunk), and the raw wrapping of any JSON and buffer so
// a test can break one thing at a time. Coordinates as a glTF file holds them: right-handed, +Y up,
// the model facing +Z, faces counter-clockwise from outside.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct TestGlb {
    struct Primitive {
        std::vector<float> positions, normals, colours;  // xyz, xyz, rgba (empty for none)
        std::vector<std::uint32_t> indices;
        int material = -1;
    };
    struct Node {
        std::string name;
        std::array<float, 3> translation{0, 0, 0};
        int mesh = -1;
        std::vector<int> children;
    };
    struct Material {
        std::string name;
        std::array<float, 4> base{1, 1, 1, 1};
    };
    std::vector<std::vector<Primitive>> meshes;
    std::vector<Node> nodes;
    std::vector<Material> materials;
    bool shortIndices = false;  // indices as unsigned shorts

    // A box of `half` extents about `centre`, in material `material`.
    static Primitive box(std::array<float, 3> centre, std::array<float, 3> half, int material) {
        Primitive p;
        p.material = material;
        for (int axis = 0; axis < 3; ++axis) {
            for (int sign : {1, -1}) {
                // Two tangents whose cross product is the face's outward normal.
                const int a = (axis + (sign > 0 ? 1 : 2)) % 3, b = (axis + (sign > 0 ? 2 : 1)) % 3;
                const auto base = static_cast<std::uint32_t>(p.positions.size() / 3);
                const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
                for (const auto& c : corners) {
                    std::array<float, 3> v = centre, n{0, 0, 0};
                    v[axis] += sign * half[axis];
                    v[a] += c[0] * half[a];
                    v[b] += c[1] * half[b];
                    n[axis] = static_cast<float>(sign);
                    p.positions.insert(p.positions.end(), v.begin(), v.end());
                    p.normals.insert(p.normals.end(), n.begin(), n.end());
                }
                p.indices.insert(p.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
        return p;
    }

    // A car as the game's models are laid out: a "Body" of paint and glass, and four wheel nodes
    // at their centres (left at +X in the file), each a tyre box.
    static TestGlb car() {
        TestGlb g;
        g.materials = {{"Paint", {1, 1, 1, 1}}, {"CarGlass", {0.2f, 0.3f, 0.4f, 1}}, {"Tyre", {0.1f, 0.1f, 0.1f, 1}}};
        g.meshes.push_back({box({0, 0.8f, 0}, {0.9f, 0.35f, 2.2f}, 0), box({0, 1.35f, -0.2f}, {0.8f, 0.25f, 1.1f}, 1)});
        g.meshes.push_back({box({0, 0, 0}, {0.12f, 0.36f, 0.36f}, 2)});
        g.nodes.push_back({"Body", {0, 0, 0}, 0, {}});
        const char* names[] = {"Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR"};
        for (int i = 0; i < 4; ++i)
            g.nodes.push_back({names[i], {i % 2 == 0 ? 0.82f : -0.82f, 0.36f, i < 2 ? 1.4f : -1.4f}, 1, {}});
        return g;
    }

    // The JSON and buffer of the model as it stands.
    void write(nlohmann::json& json, std::string& bin) const {
        json = {{"asset", {{"version", "2.0"}}}, {"scene", 0}};
        json["scenes"] = nlohmann::json::array({{{"nodes", nlohmann::json::array()}}});
        bin.clear();
        auto view = [&](const void* data, std::size_t bytes, int target) {
            while (bin.size() % 4) bin.push_back('\0');
            json["bufferViews"].push_back(
                {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", bytes}, {"target", target}});
            bin.append(static_cast<const char*>(data), bytes);
            return json["bufferViews"].size() - 1;
        };
        auto accessor = [&](std::size_t v, int componentType, std::size_t count, const char* type) {
            json["accessors"].push_back(
                {{"bufferView", v}, {"componentType", componentType}, {"count", count}, {"type", type}});
            return json["accessors"].size() - 1;
        };
        for (const auto& mesh : meshes) {
            nlohmann::json prims = nlohmann::json::array();
            for (const Primitive& p : mesh) {
                const std::size_t n = p.positions.size() / 3;
                nlohmann::json attributes;
                attributes["POSITION"] =
                    accessor(view(p.positions.data(), p.positions.size() * 4, 34962), 5126, n, "VEC3");
                auto& acc = json["accessors"].back();
                std::array<float, 3> lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
                for (std::size_t i = 0; i < p.positions.size(); ++i)
                    lo[i % 3] = std::min(lo[i % 3], p.positions[i]), hi[i % 3] = std::max(hi[i % 3], p.positions[i]);
                acc["min"] = lo;
                acc["max"] = hi;
                if (!p.normals.empty())
                    attributes["NORMAL"] =
                        accessor(view(p.normals.data(), p.normals.size() * 4, 34962), 5126, n, "VEC3");
                if (!p.colours.empty())
                    attributes["COLOR_0"] =
                        accessor(view(p.colours.data(), p.colours.size() * 4, 34962), 5126, n, "VEC4");
                nlohmann::json prim = {{"attributes", attributes}, {"mode", 4}};
                if (shortIndices) {
                    std::vector<std::uint16_t> s(p.indices.begin(), p.indices.end());
                    prim["indices"] = accessor(view(s.data(), s.size() * 2, 34963), 5123, s.size(), "SCALAR");
                } else {
                    prim["indices"] =
                        accessor(view(p.indices.data(), p.indices.size() * 4, 34963), 5125, p.indices.size(), "SCALAR");
                }
                if (p.material >= 0) prim["material"] = p.material;
                prims.push_back(prim);
            }
            json["meshes"].push_back({{"primitives", prims}});
        }
        std::vector<bool> child(nodes.size(), false);
        for (const Node& n : nodes)
            for (int c : n.children) child[static_cast<std::size_t>(c)] = true;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            nlohmann::json node = {{"name", n.name}, {"translation", n.translation}};
            if (n.mesh >= 0) node["mesh"] = n.mesh;
            if (!n.children.empty()) node["children"] = n.children;
            json["nodes"].push_back(node);
            if (!child[i]) json["scenes"][0]["nodes"].push_back(i);
        }
        for (const Material& m : materials)
            json["materials"].push_back({{"name", m.name}, {"pbrMetallicRoughness", {{"baseColorFactor", m.base}}}});
        while (bin.size() % 4) bin.push_back('\0');
        json["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
    }
    std::string bytes() const {
        nlohmann::json json;
        std::string bin;
        write(json, bin);
        return wrap(json.dump(), bin);
    }

    // A GLB of this JSON and buffer (none when `bin` is empty), padded as the format asks.
    static std::string wrap(std::string json, const std::string& bin) {
        while (json.size() % 4) json.push_back(' ');
        std::string out = "glTF";
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        };
        const std::size_t total = 12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size());
        u32(2);
        u32(static_cast<std::uint32_t>(total));
        u32(static_cast<std::uint32_t>(json.size()));
        u32(0x4E4F534A);
        out += json;
        if (!bin.empty()) {
            u32(static_cast<std::uint32_t>(bin.size()));
            u32(0x004E4942);
            out += bin;
        }
        return out;
    }
};
