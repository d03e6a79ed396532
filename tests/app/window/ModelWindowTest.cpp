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
