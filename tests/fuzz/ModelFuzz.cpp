// A model of any bytes: accepted, its indices stay inside its vertices, whole triangles in their
// primitives' ranges, nodes after their parents and bounds finite, and it is accepted alike with
// and without its vertices; refused, it says why.
#include <cmath>
#include <cstddef>
#include <string_view>

#include "FuzzTargets.h"
#include "platform/media/Model.h"

namespace {
void run(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Result<Model> m = Model::parse(bytes, "fuzz.glb", true);
    if (m.ok() == !m.why().empty()) FuzzTargets::broken("a model reports a reason exactly when it fails");
    Result<Model> bare = Model::parse(bytes, "fuzz.glb", false);
    if (bare.ok() != m.ok()) FuzzTargets::broken("a model is accepted alike with and without its vertices");
    if (!m) return;
    if (m->vertices.size() > Model::kMaxVertices || m->indices.size() > Model::kMaxIndices)
        FuzzTargets::broken("an accepted model keeps to the caps");
    for (std::uint32_t i : m->indices)
        if (i >= m->vertices.size()) FuzzTargets::broken("every index is a vertex");
    for (const Model::Primitive& p : m->primitives)
        if (p.indexCount % 3 != 0 || std::size_t{p.firstIndex} + p.indexCount > m->indices.size())
            FuzzTargets::broken("a primitive is whole triangles inside the indices");
    for (std::size_t i = 0; i < m->nodes.size(); ++i) {
        const Model::Node& n = m->nodes[i];
        if (n.parent >= static_cast<int>(i)) FuzzTargets::broken("a node comes after its parent");
        if (n.mesh >= static_cast<int>(m->meshes.size())) FuzzTargets::broken("a node's mesh is there");
    }
    if (!std::isfinite(m->radius)) FuzzTargets::broken("the bounds are finite");
}

FuzzTargets::Add add("model", run);
}  // namespace
