// Viewport projection for perspective and orthographic cameras, finding the main camera, and the
// layers a camera draws.
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include "platform/core/Engine.h"
#include "platform/media/Camera.h"

TEST(Camera, PerspectiveProjectsAheadLeftAndBehind) {
    Engine engine;
    auto& cam = engine.createObject("Cam").addComponent<Camera>();
    cam.fieldOfView = 90;  // half-height of the view = the distance ahead
    cam.aspect = 2;
    cam.object().setPosition({0, 1, 0});

    expectNear(cam.worldToViewportPoint({0, 1, 10}), {0.5f, 0.5f, 10});
    // 10 m ahead the view spans 20 m high and 40 m wide.
    expectNear(cam.worldToViewportPoint({-10, 1, 10}), {0.25f, 0.5f, 10});
    expectNear(cam.worldToViewportPoint({20, 11, 10}), {1, 1, 10});
    // Behind the camera the depth is negative and the point comes out mirrored.
    Vec3 behind = cam.worldToViewportPoint({-10, 1, -10});
    EXPECT_NEAR(behind.z, -10, 1e-4f);
    EXPECT_GT(behind.x, 0.5f);

    // Turned to face +X (a yaw of 90 degrees), a point on +X is straight ahead and one on +Z is left.
    cam.object().setEulerAngles({0, 90, 0});
    expectNear(cam.worldToViewportPoint({10, 1, 0}), {0.5f, 0.5f, 10});
    expectNear(cam.worldToViewportPoint({10, 1, 10}), {0.25f, 0.5f, 10});
}

TEST(Camera, OrthographicIgnoresDistanceAndScale) {
    Engine engine;
    auto& cam = engine.createObject("MapCam").addComponent<Camera>();
    cam.orthographic = true;
    cam.orthographicSize = 50;  // 100 m high
    cam.aspect = 1;
    cam.object().setPosition({0, 100, 0});
    cam.object().setEulerAngles({90, 0, 0});  // looking straight down, +Z up the map
    cam.object().setLocalScale({3, 3, 3});

    expectNear(cam.worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 100});
    expectNear(cam.worldToViewportPoint({25, 0, 50}), {0.75f, 1, 100});
    expectNear(cam.worldToViewportPoint({-50, 80, -25}), {0, 0.25f, 20});
}

TEST(Camera, MainIsTheFirstMarkedCameraOnAnActiveObject) {
    Engine engine;
    EXPECT_FALSE(Camera::main());
    auto& minimap = engine.createObject("Minimap").addComponent<Camera>();
    auto& hidden = engine.createObject("Hidden").addComponent<Camera>();
    hidden.isMain = true;
    hidden.object().setActive(false);
    auto& chase = engine.createObject("Chase").addComponent<Camera>();
    chase.isMain = true;
    EXPECT_EQ(Camera::main().get(), &chase);
    (void)minimap;
    engine.destroyNow(chase.object());
    EXPECT_FALSE(Camera::main());
}

TEST(Camera, MainGoesByScenePlaceNotByWhichCameraCameFirst) {
    Engine engine;
    SceneObject& first = engine.createObject("First");
    SceneObject& second = engine.createObject("Second");
    SceneObject& inner = engine.createObject("Inner", &first);
    auto& late = second.addComponent<Camera>();
    late.isMain = true;
    EXPECT_EQ(Camera::main().get(), &late);
    // Made after it, but under an earlier root: walked first.
    auto& early = inner.addComponent<Camera>();
    early.isMain = true;
    EXPECT_EQ(Camera::main().get(), &early);
    // A parent comes before its children.
    auto& parent = first.addComponent<Camera>();
    parent.isMain = true;
    EXPECT_EQ(Camera::main().get(), &parent);
    // Off with its object, or no longer marked, it is passed over.
    first.setActive(false);
    EXPECT_EQ(Camera::main().get(), &late);
    first.setActive(true);
    parent.isMain = false;
    early.isMain = false;
    EXPECT_EQ(Camera::main().get(), &late);
    // Going at the end of the frame, it is no longer the main camera.
    engine.destroyAtEndOfFrame(second);
    EXPECT_FALSE(Camera::main());
}

TEST(Camera, DrawsTheLayersOfItsMaskOnly) {
    Engine engine;
    auto& main = engine.createObject("Main").addComponent<Camera>();
    auto& map = engine.createObject("Map").addComponent<Camera>();
    // The map markers' layer is seen by the map camera only.
    constexpr int kMarkers = 8;
    main.cullingMask = ~(1 << kMarkers);
    map.cullingMask = 1 | (1 << kMarkers);
    map.targetTexture = "Minimap";
    EXPECT_TRUE(main.drawsLayer(0));
    EXPECT_FALSE(main.drawsLayer(kMarkers));
    EXPECT_TRUE(main.drawsLayer(31));
    EXPECT_TRUE(map.drawsLayer(kMarkers));
    EXPECT_FALSE(map.drawsLayer(3));
    for (int outside : {-1, 32}) EXPECT_FALSE(main.drawsLayer(outside));
    EXPECT_TRUE(main.targetTexture.empty());
}
