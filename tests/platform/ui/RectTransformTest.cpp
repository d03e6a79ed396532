// Layout rectangles: size from anchors and parent, anchored position, world corners.
#include <gtest/gtest.h>

#include "ExpectNear.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

TEST(RectTransform, WorldCornersFollowPivotRotationAndScale) {
    Engine engine;
    auto& o = engine.createObject("Panel");
    auto& rect = o.addComponent<RectTransform>();
    rect.sizeDelta = {200, 100, 0};
    rect.pivot = {0, 0, 0};
    o.setLocalPosition({100, 50, 0});
    o.setLocalScale({2, 2, 1});
    o.setLocalEulerAngles({0, 0, 90});  // a quarter turn: +x now points up the screen

    auto c = rect.worldCorners();  // bottom-left, top-left, top-right, bottom-right
    expectNear(c[0], {100, 50, 0}, 1e-3f);
    expectNear(c[1], {-100, 50, 0}, 1e-3f);
    expectNear(c[2], {-100, 450, 0}, 1e-3f);
    expectNear(c[3], {100, 450, 0}, 1e-3f);
    EXPECT_EQ(rect.width(), 200);  // local size, unscaled
    EXPECT_EQ(rect.height(), 100);

    // A centred pivot puts the object's position in the middle.
    rect.pivot = {0.5f, 0.5f, 0};
    o.setLocalEulerAngles({});
    c = rect.worldCorners();
    expectNear(c[0], {-100, -50, 0}, 1e-3f);
    expectNear(c[2], {300, 150, 0}, 1e-3f);
}

TEST(RectTransform, StretchedAnchorsSizeFromTheParentAndPlaceTheAnchoredPosition) {
    Engine engine;
    auto& canvasObject = engine.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& strip = engine.createObject("Strip", &canvasObject);
    auto& rect = strip.addComponent<RectTransform>();
    rect.anchorMin = {0, 0, 0};
    rect.anchorMax = {1, 0, 0};  // along the bottom edge of the 1280 x 720 canvas
    rect.pivot = {0.5f, 0, 0};
    rect.sizeDelta = {-40, 80, 0};  // 20 px in from each side
    rect.setAnchoredPosition({0, 10, 0});

    EXPECT_EQ(rect.width(), 1240);
    EXPECT_EQ(rect.height(), 80);
    expectNear(strip.localPosition(), {0, -350, 0}, 1e-3f);
    expectNear(rect.anchoredPosition(), {0, 10, 0}, 1e-3f);
    auto c = rect.worldCorners();
    expectNear(c[0], {-620, -350, 0}, 1e-3f);
    expectNear(c[2], {620, -270, 0}, 1e-3f);

    // A child anchored to the strip's top-right corner reads its place from the strip's rectangle.
    auto& badge = engine.createObject("Badge", &strip);
    auto& badgeRect = badge.addComponent<RectTransform>();
    badgeRect.anchorMin = badgeRect.anchorMax = {1, 1, 0};
    badgeRect.setAnchoredPosition({-10, -10, 0});
    expectNear(badge.localPosition(), {610, 70, 0}, 1e-3f);

    // Moving the object moves its anchored position with it: the transform is the one truth.
    badge.setLocalPosition({600, 60, 0});
    expectNear(badgeRect.anchoredPosition(), {-20, -20, 0}, 1e-3f);
}

TEST(RectTransform, ACopiedPanelKeepsEveryRectanglesLayout) {
    Engine engine;
    auto& canvasObject = engine.createObject("Canvas");
    canvasObject.addComponent<Canvas>();
    auto& panel = engine.createObject("Panel", &canvasObject);
    auto& panelRect = panel.addComponent<RectTransform>();
    panelRect.sizeDelta = {600, 400, 0};
    panel.setLocalPosition({-100, 50, 0});
    auto& button = engine.createObject("Button", &panel);
    auto& buttonRect = button.addComponent<RectTransform>();
    buttonRect.anchorMin = buttonRect.anchorMax = {1, 0, 0};  // bottom-right corner of the panel
    buttonRect.sizeDelta = {120, 88, 0};
    buttonRect.setAnchoredPosition({-70, 54, 0});
    const Vec3 buttonLocal = button.localPosition();

    Ref<SceneObject> copy = Object::instantiate(panel, &canvasObject, false);
    ASSERT_TRUE(copy);
    expectNear(copy->localPosition(), panel.localPosition(), 1e-4f);
    SceneObject* copiedButton = copy->findChild("Button");
    ASSERT_TRUE(copiedButton);
    expectNear(copiedButton->localPosition(), buttonLocal, 1e-4f);
    expectNear(copiedButton->getComponent<RectTransform>()->anchoredPosition(), {-70, 54, 0}, 1e-4f);
}
