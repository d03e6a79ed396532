// A model a MeshRenderer names, as the window draws it: its paint slot in the renderer's colour, its
// other slots in their own, and a new colour on the renderer changing the paint and nothing else.
// CURBSIDE_TEST_PICTURES=DIR keeps each picture.
#include <filesystem>
#include <fstream>

#include "TestGlb.h"
#include "WindowFixture.h"

#include "platform/core/SceneObject.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"

namespace {
class ModelWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        HostOptions o;
        o.prefsPath = ":memory:";
        open(o);
        if (IsSkipped() || HasFatalFailure()) return;
        // The test car: its cabin in a material the library has not, so the file's green shows.
        TestGlb g = TestGlb::car();
        g.materials[1] = {"TestTrim", {0.1f, 0.7f, 0.1f, 1}};
        root = std::filesystem::path(::testing::TempDir()) / "model_window_root";
        std::filesystem::create_directories(root / "meshes");
        std::ofstream(root / "meshes" / "TestCar.glb", std::ios::binary) << g.bytes();
        SceneManager::addAssetRoot(root);

        Engine& e = host->engine();
        SceneObject& sun = e.createObject("Sun");
        sun.addComponent<Light>();
        sun.setEulerAngles({50, -60, 0});
        SceneObject& eye = e.createObject("Eye");
        eye.addComponent<Camera>().isMain = true;
        eye.setPosition({6, 1.4f, 0});
        eye.lookAt({0, 1, 0});
        SceneObject& car = e.createObject("TestCar");
        renderer = &car.addComponent<MeshRenderer>();
        renderer->mesh = "TestCar";
        Material paint;
        paint.colour = Colour(0.8f, 0.1f, 0.1f);
        renderer->setMaterial(paint);
    }
    void TearDown() override {
        WindowFixture::TearDown();
        SceneManager::clearExtraAssetRoots();
    }
    std::filesystem::path root;
    MeshRenderer* renderer = nullptr;
};
}  // namespace

TEST_F(ModelWindowTest, TheModelDrawsItsPaintInTheRenderersColourAndOnlyThePaintChangesWithIt) {
    frames(2, 1);
    picture("model_red", false);
    // The right side of the body (x = -0.9 in the file is +0.9 here) and of the cabin above it.
    const Vec3 bodyAt{0.9f, 0.7f, 0.5f}, cabinAt{0.8f, 1.4f, -0.2f}, skyAt{0, 3.5f, 0};
    Rgb body{}, cabin{}, sky{};
    ASSERT_TRUE(seen(bodyAt, body) && seen(cabinAt, cabin) && seen(skyAt, sky));
    EXPECT_GT(hueLikeness(body, {0.8f, 0.1f, 0.1f}), 0.97f) << body.r << " " << body.g << " " << body.b;
    EXPECT_GT(hueLikeness(cabin, {0.1f, 0.7f, 0.1f}), 0.97f) << cabin.r << " " << cabin.g << " " << cabin.b;
    EXPECT_GT(distance(body, sky), 0.2f) << "the body is drawn over the sky";

    renderer->setColour(Colour(0.1f, 0.2f, 0.9f));
    frames(1, 1);
    picture("model_blue", false);
    Rgb body2{}, cabin2{};
    ASSERT_TRUE(seen(bodyAt, body2) && seen(cabinAt, cabin2));
    EXPECT_GT(hueLikeness(body2, {0.1f, 0.2f, 0.9f}), 0.97f) << body2.r << " " << body2.g << " " << body2.b;
    EXPECT_LT(distance(cabin2, cabin), 0.01f) << "the cabin keeps its colour";
}

TEST_F(ModelWindowTest, AWheelNodeDrawsInThePoseGivenOnItsRenderer) {
    // Below the front right tyre's rest box (its bottom on the ground, y = 0) nothing is drawn; the
    // tyre turned 45 degrees about its axle reaches 0.15 m further down, past that point.
    const Vec3 below{0.94f, -0.08f, 1.4f}, centre{0.94f, 0.36f, 1.4f};
    frames(1, 1);
    picture(nullptr, false);
    Rgb rest{}, tyre{};
    ASSERT_TRUE(seen(below, rest, 0) && seen(centre, tyre, 0));
    EXPECT_GT(distance(rest, tyre), 0.3f) << "at rest the point is clear of the tyre";

    Result<std::shared_ptr<const Model>> model = Model::find("TestCar");
    ASSERT_TRUE(model) << model.why();
    const int wheel = (*model)->node("Wheel_FR");
    ASSERT_GE(wheel, 0);
    const Model::Node& n = (*model)->nodes[static_cast<std::size_t>(wheel)];
    renderer->setNodePose(static_cast<std::size_t>(wheel), n.translation, Quat::angleAxis(45, Vec3::right()));
    frames(1, 1);
    picture("model_wheel_turned", false);
    Rgb turned{};
    ASSERT_TRUE(seen(below, turned, 0));
    EXPECT_LT(distance(turned, tyre), 0.05f) << "the turned tyre covers it";
}
