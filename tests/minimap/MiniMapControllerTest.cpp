// The minimap's icon registry: icons placed where the map camera sees their owners and held on the
// panel's edge, removal by owner (a gone owner included), entries whose owner or icon is gone, the
// arrow icon's turn, and the map camera's fixed shape.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "minimap/MiniMapController.h"
#include "minimap/OrthographicMultiRes.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/media/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// Registers owners with the map's static icon list, runs frames and checks where the icons end up
// and which entries remain. SetUp gives each test the same map camera, panel and hidden icon
// template. Registering makes an icon from the template, and the controller then places it in its
// frame update, so positions and turns are read only after a frame has run. The log is captured
// from the start, so a test can also require that skipped entries cause no errors.
struct MiniMapControllerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    Camera* camera = nullptr;
    MiniMapController* map = nullptr;
    Image* iconTemplate = nullptr;

    void SetUp() override {
        // A top-down map camera 20 m across over the origin.
        auto& cam = engine.createObject("MapCamera");
        cam.setPosition({0, 50, 0});
        cam.setEulerAngles({90, 0, 0});
        camera = &cam.addComponent<Camera>();
        camera->orthographic = true;
        // The orthographic size is half the height, so 10 gives 20 m, and the aspect of 1 makes
        // the width the same.
        camera->orthographicSize = 10;
        camera->aspect = 1;

        // A 200 x 100 panel with its bottom-left corner at the canvas origin.
        auto& panel = engine.createObject("MiniMap");
        panel.setPosition({100, 50, 0});
        // Centred on (100, 50), the panel reaches from 0 to 200 across and from 0 to 100 upwards;
        // the expected icon positions follow from this.
        panel.addComponent<RectTransform>().sizeDelta = {200, 100, 0};
        map = &panel.addComponent<MiniMapController>();
        map->mapCamera = Ref<Camera>(camera);

        auto& icon = engine.createObject("Icon");
        icon.setActive(false);
        iconTemplate = &icon.addComponent<Image>();
    }
    SceneObject& owner(Vec3 at) {
        auto& o = engine.createObject("Owner");
        o.setPosition(at);
        return o;
    }
    // The index counts registrations that are still listed, and the entry's icon must still exist.
    Image& icon(std::size_t i) { return *MiniMapController::mapObjects[i].icon; }
};
}  // namespace

TEST_F(MiniMapControllerTest, IconsSitWhereTheMapCameraSeesTheirOwnersHeldOnThePanelEdge) {
    SceneObject& centre = owner({0, 0, 0});
    // With 20 m in view, 100 m to the left is far outside: 0.5 - 100 / 20 = -4.5 of the view's
    // width, which is held at the left edge.
    SceneObject& farLeft = owner({-100, 0, 0});
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&centre), Ref<Image>(iconTemplate), Colour::red());
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&farLeft), Ref<Image>(iconTemplate));
    ASSERT_EQ(MiniMapController::mapObjects.size(), 2u);
    EXPECT_EQ(icon(0).colour, Colour::red());
    EXPECT_EQ(icon(1).colour, Colour::white());
    engine.runFrame();

    EXPECT_EQ(icon(0).object().parent(), &map->object());
    // The owner at the origin is seen in the middle of the view, so its icon sits in the middle of
    // the panel.
    EXPECT_NEAR(icon(0).object().position().x, 100, 1e-3);
    EXPECT_NEAR(icon(0).object().position().y, 50, 1e-3);
    // Out of view to the left: on the left edge, at the height the camera sees it.
    const Vec3 v = camera->worldToViewportPoint(farLeft.position());
    ASSERT_LT(v.x, 0);
    EXPECT_NEAR(icon(1).object().position().x, 0, 1e-3);
    EXPECT_NEAR(icon(1).object().position().y, std::clamp(v.y * 100, 0.0f, 100.0f), 1e-3);
}

TEST_F(MiniMapControllerTest, RemovingAnOwnerRemovesEveryIconOfItAndNoneSweepsOutTheGone) {
    SceneObject& a = owner({1, 0, 1});
    SceneObject& b = owner({2, 0, 2});
    SceneObject& c = owner({3, 0, 3});
    // The first owner is registered twice, so removing it takes two of the four entries and leaves
    // the other two in their order.
    for (SceneObject* o : {&a, &a, &b, &c})
        MiniMapController::RegisterMapObject(Ref<SceneObject>(o), Ref<Image>(iconTemplate));
    // Taken before the removal, as the entry can no longer be reached afterwards; it turns false
    // once the icon is destroyed.
    Ref<SceneObject> firstIcon(&icon(0).object());
    MiniMapController::RemoveMapObject(Ref<SceneObject>(&a));
    ASSERT_EQ(MiniMapController::mapObjects.size(), 2u);
    EXPECT_EQ(MiniMapController::mapObjects[0].owner.get(), &b);
    EXPECT_EQ(MiniMapController::mapObjects[1].owner.get(), &c);
    engine.runFrame();
    EXPECT_FALSE(firstIcon);

    // A destroyed owner is skipped while it stays listed, then removed by removing "none".
    Object::destroy(b);
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(MiniMapController::mapObjects.size(), 2u);
    // An empty reference matches the entries whose owner is gone, and leaves the living owner's
    // entry alone.
    MiniMapController::RemoveMapObject({});
    ASSERT_EQ(MiniMapController::mapObjects.size(), 1u);
    EXPECT_EQ(MiniMapController::mapObjects[0].owner.get(), &c);
}

TEST_F(MiniMapControllerTest, EntriesWhoseIconIsGoneAreSkipped) {
    SceneObject& a = owner({0, 0, 0});
    SceneObject& b = owner({5, 0, 0});
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&a), Ref<Image>(iconTemplate));
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&b), Ref<Image>(iconTemplate));
    // Only the icon goes, not its entry, so the second owner is still found at index 1.
    Object::destroy(icon(0).object());
    engine.runFrames(3);
    EXPECT_NEAR(icon(1).object().position().y, 50, 1e-3);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(MiniMapControllerTest, InitialisingStartsANewRegistryAndKeepsTheCar) {
    SceneObject& car = owner({0, 0, 0});
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&car), Ref<Image>(iconTemplate));
    Ref<SceneObject> made(&icon(0).object());
    // The list is emptied without any owner being removed, which is why the icon made above is
    // still there.
    map->miniMapInitilization(Ref<SceneObject>(&car));
    EXPECT_TRUE(MiniMapController::mapObjects.empty());
    EXPECT_EQ(map->playerPos.get(), &car);
    EXPECT_TRUE(made);  // icons already made are not destroyed
}

TEST_F(MiniMapControllerTest, AnArrowIconTurnsWithItsOwner) {
    SceneObject& car = owner({0, 0, 0});
    // Set on the template before registering, so the icon made from it carries the arrow sprite.
    iconTemplate->sprite = MiniMapController::kArrowSprite;
    MiniMapController::RegisterMapObject(Ref<SceneObject>(&car), Ref<Image>(iconTemplate));
    map->rotationAddition = 10;
    car.setEulerAngles({0, 90, 0});
    engine.runFrame();
    // The turn is the addition minus the owner's heading: 10 - 90 = -80, which reads as 280. With
    // a heading of 0 just the 10 is left.
    EXPECT_NEAR(icon(0).object().eulerAngles().z, 280, 1e-2);
    car.setEulerAngles({0, 0, 0});
    engine.runFrame();
    EXPECT_NEAR(icon(0).object().eulerAngles().z, 10, 1e-2);
}

TEST(OrthographicMultiRes, GivesTheMapCameraItsAspectRatioWhateverTheScreen) {
    FreshRun run;
    Engine engine;
    LogCapture log;
    auto& cam = engine.createObject("MapCamera");
    Camera& camera = cam.addComponent<Camera>();
    auto& o = engine.createObject("Shape");
    // The shape is applied on activation, so the camera and ratio are set while the object is off,
    // and it is switched off and on again for the second ratio.
    o.setActive(false);
    auto& shape = o.addComponent<OrthographicMultiRes>();
    shape.mapCamera = Ref<Camera>(&camera);
    shape.aspactRatio = {16, 9, 0};
    o.setActive(true);
    EXPECT_FLOAT_EQ(camera.aspect, 16.0f / 9.0f);
    // A zero height leaves the camera as it was.
    o.setActive(false);
    // A height of 0 cannot be divided by, so it is reported as an error and the 16 to 9 shape
    // stays.
    shape.aspactRatio = {4, 0, 0};
    o.setActive(true);
    EXPECT_FLOAT_EQ(camera.aspect, 16.0f / 9.0f);
    EXPECT_TRUE(log.containsError("height of 0"));
}
