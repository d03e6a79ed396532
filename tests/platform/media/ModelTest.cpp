// Models read from glTF binaries: what a good file holds in the engine's frame, each refusal with its
// reason, the files found under the asset roots, and how a model's material slots take their looks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FreshRun.h"
#include "TestAssets.h"
#include "TestGlb.h"
#include "platform/core/Engine.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"

namespace {
// Builds glTF binaries in memory with TestGlb, parses them with Model::parse and compares the
// outcome with numbers worked out by hand. Bad files are made by taking a good car and breaking
// one thing in its JSON, its binary chunk or its raw bytes, so a refusal can be tied to that one
// change. Later tests go through the asset roots by name, resolve material slots against a
// renderer and the shared library, and compare the fuzz seeds kept on disk with freshly made ones.
// This helper is the plain cross product, used to check which way triangles face.
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The seeds of the model fuzz target, made here: a good car, one with short indices and vertex
// colours, and two broken ones.
std::vector<std::pair<std::string, std::string>> fuzzSeeds() {
    TestGlb colours = TestGlb::car();
    colours.shortIndices = true;
    // Positions take three floats a vertex and colours four, so 24 vertices with 72 position
    // floats get 96 colour floats.
    for (auto& p : colours.meshes[0]) p.colours.assign(p.positions.size() / 3 * 4, 0.5f);
    TestGlb badIndex = TestGlb::car();
    // Far past the 24 vertices of the wheel's primitive, in a file that is otherwise well formed.
    badIndex.meshes[1][0].indices[4] = 900;
    const std::string car = TestGlb::car().bytes();
    // The length in the header still counts the 40 bytes taken off the end, so header and size
    // disagree.
    return {{"car.glb", car},
            {"short_indices_colours.glb", colours.bytes()},
            {"bad_index.glb", badIndex.bytes()},
            {"cut_short.glb", car.substr(0, car.size() - 40)}};
}
}  // namespace

TEST(ModelTest, ACarReadsIntoTheEnginesFrameWithItsNodesMaterialsAndBounds) {
    Result<Model> m = Model::parse(TestGlb::car().bytes(), "car.glb", true);
    ASSERT_TRUE(m) << m.why();
    // The body and four wheels; names are resolved to positions in this list, and -1 stands for a
    // name that is not there.
    ASSERT_EQ(m->nodes.size(), 5u);
    EXPECT_EQ(m->nodes[0].name, "Body");
    EXPECT_EQ(m->node("Wheel_RR"), 4);
    EXPECT_EQ(m->node("Wheel_XX"), -1);
    // The front left wheel, at +X in the file, stands on the car's left (-X) in the engine.
    const Model::Node& fl = m->nodes[static_cast<std::size_t>(m->node("Wheel_FL"))];
    EXPECT_FLOAT_EQ(fl.translation.x, -0.82f);
    EXPECT_FLOAT_EQ(fl.translation.z, 1.4f);
    // The body's mesh has a paint and a glass primitive, and the four wheel nodes share the other
    // mesh, which has one.
    ASSERT_EQ(m->meshes.size(), 2u);
    ASSERT_EQ(m->primitives.size(), 3u);
    EXPECT_EQ(m->primitives[0].material, "Paint");
    EXPECT_TRUE(m->primitives[0].paint);
    EXPECT_EQ(m->primitives[1].material, "CarGlass");
    EXPECT_FALSE(m->primitives[1].paint);
    EXPECT_FLOAT_EQ(m->primitives[1].baseColour.b, 0.4f);
    // Geometry is stored once for each primitive, not for each node that shows it: three boxes of
    // 24 vertices and 36 indices, although the car draws four wheels.
    EXPECT_EQ(m->vertices.size(), 3u * 24);
    EXPECT_EQ(m->indices.size(), 3u * 36);
    // The third primitive's indices follow those of the first two: 2 * 36 = 72.
    EXPECT_EQ(m->primitives[2].firstIndex, 72u);
    // The whole car at rest: wheels reach out to 0.94 m each side and down to the ground.
    EXPECT_NEAR(m->bounds.min.x, -0.94f, 1e-5f);
    // A wheel's centre is 0.82 m out and its box reaches 0.12 m further, which makes 0.94. The
    // bounds therefore have to include the nodes' translations, not just the raw vertices.
    EXPECT_NEAR(m->bounds.max.x, 0.94f, 1e-5f);
    EXPECT_NEAR(m->bounds.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(m->bounds.max.y, 1.6f, 1e-5f);
    EXPECT_NEAR(m->bounds.max.z, 2.2f, 1e-5f);
    EXPECT_GT(m->radius, 2.2f);
    // Each triangle faces out as the engine's own meshes do (the plain cross product points in,
    // on its left-handed screen), and indices stay inside their primitive's vertices.
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        // Indices are looked up in the shared vertex list as they stand, with no base added for
        // the primitive.
        const auto& a = m->vertices[m->indices[t]];
        const auto& b = m->vertices[m->indices[t + 1]];
        const auto& c = m->vertices[m->indices[t + 2]];
        const Vec3 face =
            cross(Vec3{b.px - a.px, b.py - a.py, b.pz - a.pz}, Vec3{c.px - a.px, c.py - a.py, c.pz - a.pz});
        // The dot product with the corner's normal is negative when the plain cross product points
        // into the box. Mirroring X without also swapping two corners of each triangle would turn
        // the sign round.
        EXPECT_LT(face.x * a.nx + face.y * a.ny + face.z * a.nz, 0) << "triangle " << t / 3;
    }
    EXPECT_EQ(m->vertices[0].r, 1.0f) << "no COLOR_0: white";

    // Without vertices the same nodes, primitives and bounds, and no vertex data.
    Result<Model> bare = Model::parse(TestGlb::car().bytes(), "car.glb", false);
    ASSERT_TRUE(bare) << bare.why();
    EXPECT_TRUE(bare->vertices.empty() && bare->indices.empty());
    EXPECT_EQ(bare->primitives.size(), 3u);
    // The bounds still have to come from the file's positions, even though no vertices are kept.
    EXPECT_FLOAT_EQ(bare->bounds.max.y, m->bounds.max.y);
}

TEST(ModelTest, ChildrenComeAfterTheirParentsShortIndicesAndColoursAreRead) {
    TestGlb g = TestGlb::car();
    g.shortIndices = true;
    for (auto& p : g.meshes[0]) p.colours.assign(p.positions.size() / 3 * 4, 0.5f);
    // A sign on a bar on the roof: the sign is listed first, a child of the bar.
    g.nodes.push_back({"Sign", {0, 0.3f, 0}, 1, {}});
    // A mesh of -1 makes the bar a bare node that only carries its child.
    g.nodes.push_back({"LightBar", {0, 1.6f, 0}, -1, {5}});
    std::swap(g.nodes[5], g.nodes[6]);
    // After the swap the bar is node 5 and the sign node 6, so the child number has to follow;
    // left at 5 it would name the bar itself.
    g.nodes[5].children = {6};
    Result<Model> m = Model::parse(g.bytes(), "sign.glb", true);
    ASSERT_TRUE(m) << m.why();
    const int bar = m->node("LightBar"), sign = m->node("Sign");
    ASSERT_GE(bar, 0);
    // With parents first, one forward pass over the nodes can place each of them from a parent
    // already placed.
    EXPECT_LT(bar, sign);
    EXPECT_EQ(m->nodes[static_cast<std::size_t>(sign)].parent, bar);
    // The sign's tyre-sized box sits 1.9 m up, over the body's top.
    EXPECT_NEAR(m->bounds.max.y, 1.6f + 0.3f + 0.36f, 1e-5f);
    EXPECT_FLOAT_EQ(m->vertices[0].g, 0.5f);
    EXPECT_EQ(m->indices.size(), 3u * 36) << "the sign shares the wheels' mesh";
}

TEST(ModelTest, ABadFileIsRefusedWithTheFileAndTheReason) {
    using Edit = std::function<void(nlohmann::json&, std::string&)>;
    // Each edit gets the car's JSON and its binary chunk before they are wrapped, and the reason
    // is a piece of text the refusal must contain.
    struct Case {
        const char* what;
        Edit edit;
        const char* reason;
    };
    const Case cases[] = {
        {"no normals", [](auto& j, auto&) { j["meshes"][0]["primitives"][1]["attributes"].erase("NORMAL"); },
         "missing accessor: no NORMAL"},
        {"no positions", [](auto& j, auto&) { j["meshes"][1]["primitives"][0]["attributes"].erase("POSITION"); },
         "missing accessor: no POSITION"},
        {"an accessor that is not there", [](auto& j, auto&) { j["meshes"][0]["primitives"][0]["indices"] = 99; },
         "indices accessor out of bounds"},
        {"an attribute's accessor that is not there",
         [](auto& j, auto&) { j["meshes"][1]["primitives"][0]["attributes"]["NORMAL"] = 99; },
         "mesh '' primitive 0: NORMAL: missing accessor 99"},
        {"an index past the vertices",
         [](nlohmann::json& j, std::string& bin) {
             // The view's offset counts from the start of the binary chunk, which is what bin
             // holds, so it can be used as a position directly.
             const std::size_t at = j["bufferViews"][j["accessors"][2]["bufferView"].get<int>()]["byteOffset"];
             // Numbers in a glTF file are little-endian, so the second byte counts in steps of
             // 256: 0 + 1 * 256 = 256.
             bin[at + 1] = 1;  // index 0 becomes 256
         },
         "index 0 is 256, out of range of its 24 vertices"},
        {"lines", [](auto& j, auto&) { j["meshes"][0]["primitives"][0]["mode"] = 1; }, "mode 1; only triangles"},
        {"an accessor past its buffer view", [](auto& j, auto&) { j["accessors"][0]["count"] = 25; },
         "runs past its buffer view"},
        {"too many vertices", [](auto& j, auto&) { j["accessors"][0]["count"] = 300000; }, "too big"},
        {"normals of another type", [](auto& j, auto&) { j["accessors"][1]["type"] = "VEC2"; },
         "NORMAL is not float vec3"},
        {"a node with a matrix",
         [](auto& j, auto&) { j["nodes"][0]["matrix"] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }, "matrix"},
        {"children in a loop",
         [](auto& j, auto&) {
             // Nodes 1 and 2 name each other as child, so following the children from either would
             // never end.
             j["nodes"][1]["children"] = {2};
             j["nodes"][2]["children"] = {1};
         },
         "loop"},
        {"a node scaled past any size",
         [](auto& j, auto&) {
             // 1e30 still fits in a float, so a check for finite numbers lets it through and the
             // limit on the model's reach has to catch it.
             j["nodes"][1]["scale"] = {1e30, 1e30, 1e30};
         },
         "too big: the model reaches past 10000 m"},
        {"a rotation of no number",
         [](auto& j, auto&) {
             // 1e39 is a valid double but above the largest float, about 3.4e38, so it is refused
             // for not being finite.
             j["nodes"][2]["rotation"] = {0, 0, 1e39, 1};
         },
         "is not a finite number"},
        {"a buffer in a file of its own", [](auto& j, auto&) { j["buffers"][0]["uri"] = "../../secret.bin"; },
         "a buffer or image in a file of its own"},
    };
    for (const Case& c : cases) {
        nlohmann::json json;
        std::string bin;
        // Every case starts from a fresh car, so no edit carries over into the next.
        TestGlb::car().write(json, bin);
        c.edit(json, bin);
        // Wrapping comes after the edit, so the container is built around the changed content and
        // the parser gets as far as the fault under test.
        Result<Model> m = Model::parse(TestGlb::wrap(json.dump(), bin), "bad.glb", false);
        ASSERT_FALSE(m) << c.what;
        // rfind with position 0 can match only at the start, so the message must begin with the
        // file's name.
        EXPECT_EQ(m.why().rfind("bad.glb: ", 0), 0u) << c.what << ": " << m.why();
        EXPECT_NE(m.why().find(c.reason), std::string::npos) << c.what << ": " << m.why();
    }

    const std::string good = TestGlb::car().bytes();
    std::string magic = good, version = good;
    magic[3] = 'X';
    // The version follows the four magic bytes as a little-endian number, so changing its lowest
    // byte turns 2 into 1.
    version[4] = 1;
    std::string longer = good + "    ";
    // The 16-byte piece holds the 12-byte file header and half of the first chunk's 8-byte header.
    // The last entry is one byte over the size limit and is refused for that, although its content
    // is no glTF either.
    const std::pair<std::string, const char*> raw[] = {
        {magic, "not a binary glTF file (no 'glTF' magic)"},
        {version, "glTF version 1; only version 2 is read"},
        {good.substr(0, good.size() - 8), "truncated: the header says"},
        {good.substr(0, 16), "truncated"},
        {longer, "4 bytes past the"},
        {TestGlb::wrap("{\"asset\": ", ""), "bad.glb: "},
        {std::string(Model::kMaxFileBytes + 1, 'g'), "too big"},
    };
    for (const auto& [bytes, reason] : raw) {
        Result<Model> m = Model::parse(bytes, "bad.glb", true);
        ASSERT_FALSE(m) << reason;
        EXPECT_NE(m.why().find(reason), std::string::npos) << m.why();
    }
}

TEST(ModelTest, AModelIsFoundUnderTheAssetRootsAndSharedByName) {
    TestAssets assets;
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "model_root";
    std::filesystem::create_directories(root / "meshes");
    std::ofstream(root / "meshes" / "TestCar.glb", std::ios::binary) << TestGlb::car().bytes();
    SceneManager::addAssetRoot(root);
    Result<std::shared_ptr<const Model>> a = Model::find("TestCar");
    ASSERT_TRUE(a) << a.why();
    Result<std::shared_ptr<const Model>> b = Model::find("TestCar");
    ASSERT_TRUE(b);
    // The same address means the second lookup got the model already loaded; the first result is
    // still held here.
    EXPECT_EQ(a->get(), b->get());
    // The shared model carries no vertex data; load, further down, reads a full copy for a caller
    // that needs it.
    EXPECT_TRUE((*a)->vertices.empty());
    EXPECT_TRUE(Model::exists("TestCar"));
    EXPECT_FALSE(Model::exists("box"));
    // A file does exist at that path, so it is the form of the name that is turned down.
    EXPECT_FALSE(Model::exists("../meshes/TestCar"));
    Result<Model> full = Model::load("TestCar");
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->vertices.empty());
    EXPECT_NE(Model::find("Nowhere").why().find("no meshes/Nowhere.glb"), std::string::npos);
}

TEST(ModelTest, PaintFollowsTheRenderersMaterialOtherSlotsTheLibraryOrTheFile) {
    FreshRun run;
    Engine engine;
    MaterialLibrary::reset(true);
    MaterialLibrary::define({"CarBody", Colour::white(), Colour::white(), "", false});
    MaterialLibrary::define({"CarGlass", Colour(0.1f, 0.2f, 0.3f, 0.5f), Colour::white(), "", false});
    MaterialLibrary::define({"HeadLight", Colour(1, 1, 0.8f), Colour::white(), "", true});
    Result<Model> m = Model::parse(TestGlb::car().bytes(), "car.glb", false);
    ASSERT_TRUE(m);
    // Copies of the glass slot with only the material changed, so they are not marked as paint and
    // differ from it in nothing but where their look comes from.
    Model::Primitive paint = m->primitives[0], glass = m->primitives[1], light = glass, chrome = glass;
    light.material = "HeadLight";
    chrome.material = "Chrome";
    chrome.baseColour = Colour(0.7f, 0.7f, 0.75f);
    MeshRenderer& r = engine.createObject("Car").addComponent<MeshRenderer>();
    r.setSharedMaterial("CarBody");
    MeshRenderer& other = engine.createObject("OtherCar").addComponent<MeshRenderer>();
    other.setSharedMaterial("CarBody");

    // Both renderers share CarBody, so the new colour must stay with this renderer and not reach
    // the shared material.
    r.setColour(Colour(0.8f, 0.1f, 0.1f));
    EXPECT_EQ(Model::look(paint, r).colour, Colour(0.8f, 0.1f, 0.1f));
    EXPECT_EQ(Model::look(paint, other).colour, Colour::white()) << "another car keeps its paint";
    EXPECT_EQ(Model::look(glass, r).colour, Colour(0.1f, 0.2f, 0.3f, 0.5f)) << "the glass is the library's";
    EXPECT_TRUE(Model::look(light, r).emissive);
    EXPECT_EQ(Model::look(chrome, r).colour, Colour(0.7f, 0.7f, 0.75f)) << "not in the library: the file's colour";
    // The definitions are static and would otherwise stay for later tests in this process.
    MaterialLibrary::reset(true);
}

TEST(ModelTest, TheFuzzSeedsAreTheOnesMadeHere) {
    // CURBSIDE_WRITE_FUZZ_SEEDS=1 writes them afresh into the source tree.
    const std::filesystem::path dir = std::filesystem::path(CURBSIDE_SOURCE_DIR) / "tests" / "fuzz" / "model";
    const bool write = std::getenv("CURBSIDE_WRITE_FUZZ_SEEDS") != nullptr;
    for (const auto& [name, bytes] : fuzzSeeds()) {
        if (write) {
            std::filesystem::create_directories(dir);
            std::ofstream(dir / name, std::ios::binary) << bytes;
        }
        // Read back even when just written, so a write that failed shows up as a difference.
        std::ifstream in(dir / name, std::ios::binary);
        // The extra parentheses round the first iterator keep this from being parsed as a function
        // declaration.
        const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // An exact match needs TestGlb to give the same bytes on each run; a change to it means
        // writing the seeds again.
        EXPECT_EQ(kept, bytes) << name << " differs from what the test makes; run with CURBSIDE_WRITE_FUZZ_SEEDS=1";
    }
}
