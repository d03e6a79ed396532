// The reference screen fitted to windows of other shapes, rectangles in window pixels through anchors,
// pivots, rotation and scale, the way back from window pixels, and the order canvases draw in.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/UiLayout.h"

namespace {
Vec3 centreOf(const UiLayout& layout, const SceneObject& o) {
    int i = layout.find(o);
    EXPECT_GE(i, 0) << o.name << " is not laid out";
    if (i < 0) return {};
    auto c = layout.nodes()[static_cast<std::size_t>(i)].centre();
    return {c.x, c.y, 0};
}
}  // namespace

TEST(UiLayout, ScaleModesFitTheReferenceScreenToAWindow) {
    struct Case {
        CanvasScaleMode mode;
        float w, h;
        UiCanvasFit want;
        Vec3 gasCentre;  // a pedal anchored to the bottom-right corner
    };
    // The pedal sits 90 px from the right edge and 120 px above the bottom on the reference screen.
    const Case cases[] = {
        {CanvasScaleMode::Expand, 1280, 720, {1, 0, 0, 1280, 720}, {1190, 600, 0}},
        {CanvasScaleMode::Letterbox, 2560, 1440, {2, 0, 0, 1280, 720}, {2380, 1200, 0}},
        {CanvasScaleMode::Letterbox, 1920, 720, {1, 320, 0, 1280, 720}, {1510, 600, 0}},
        {CanvasScaleMode::Letterbox, 1280, 1024, {1, 0, 152, 1280, 720}, {1190, 752, 0}},
        {CanvasScaleMode::MatchWidth, 1920, 720, {1.5f, 0, 0, 1280, 480}, {1785, 540, 0}},
        {CanvasScaleMode::MatchWidth, 1280, 1024, {1, 0, 0, 1280, 1024}, {1190, 904, 0}},
        {CanvasScaleMode::MatchHeight, 1920, 720, {1, 0, 0, 1920, 720}, {1830, 600, 0}},
        {CanvasScaleMode::MatchHeight, 1280, 1024, {1024.0f / 720, 0, 0, 900, 720}, {1152, 853.333f, 0}},
        {CanvasScaleMode::Expand, 1920, 720, {1, 0, 0, 1920, 720}, {1830, 600, 0}},
        {CanvasScaleMode::Expand, 1280, 1024, {1, 0, 0, 1280, 1024}, {1190, 904, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << static_cast<int>(c.mode) << " at " << c.w << "x" << c.h);
        UiFixture ui;
        ui.canvas->scaleMode = c.mode;
        SceneObject& gas = ui.widget("Gas", {1, 0, 0}, {-90, 120, 0}, {120, 170, 0});
        UiCanvasFit f = UiLayout::fit(*ui.canvas, c.w, c.h);
        EXPECT_NEAR(f.scale, c.want.scale, 1e-4f);
        EXPECT_NEAR(f.offsetX, c.want.offsetX, 1e-3f);
        EXPECT_NEAR(f.offsetY, c.want.offsetY, 1e-3f);
        EXPECT_NEAR(f.width, c.want.width, 1e-2f);
        EXPECT_NEAR(f.height, c.want.height, 1e-2f);
        UiLayout layout;
        layout.update(c.w, c.h);
        Vec3 centre = centreOf(layout, gas);
        EXPECT_NEAR(centre.x, c.gasCentre.x, 1e-2f);
        EXPECT_NEAR(centre.y, c.gasCentre.y, 1e-2f);
        // And back: the window point is the pedal's centre in reference pixels of this canvas.
        Vec3 ref = UiLayout::toReference(f, centre.x, centre.y);
        EXPECT_NEAR(ref.x, f.width - 90, 1e-2f);
        EXPECT_NEAR(ref.y, f.height - 120, 1e-2f);
        Vec3 back = UiLayout::toWindow(f, ref.x, ref.y);
        EXPECT_NEAR(back.x, centre.x, 1e-2f);
        EXPECT_NEAR(back.y, centre.y, 1e-2f);
    }
}

TEST(UiLayout, OnTheReferenceWindowRectanglesAreTheAuthoredOnes) {
    // Nested, rotated, scaled and stretched: the window rectangle is the authored world rectangle
    // turned to window pixels (y down from the top-left corner).
    UiFixture ui;
    SceneObject& panel = ui.widget("Panel", {0, 1, 0}, {300, -200, 0}, {400, 200, 0});
    panel.getComponent<RectTransform>()->pivot = {0, 1, 0};
    panel.getComponent<RectTransform>()->setAnchoredPosition({300, -200, 0});
    SceneObject& strip = ui.engine.createObject("Strip", &panel);
    auto& stripRect = strip.addComponent<RectTransform>();
    stripRect.anchorMin = {0, 0, 0};
    stripRect.anchorMax = {1, 0, 0};
    stripRect.sizeDelta = {-20, 40, 0};
    stripRect.setAnchoredPosition({0, 30, 0});
    SceneObject& needle = ui.widget("Needle", {0.5f, 0.5f, 0}, {10, 0, 0}, {12, 80, 0}, &panel);
    needle.setLocalEulerAngles({0, 0, 30});
    needle.setLocalScale({1.5f, 1.5f, 1});

    UiLayout layout;
    layout.update(1280, 720);
    for (SceneObject* o : {&panel, &strip, &needle}) {
        SCOPED_TRACE(o->name);
        auto world = o->getComponent<RectTransform>()->worldCorners();
        auto laid = layout.nodes()[static_cast<std::size_t>(layout.find(*o))].corners();
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(laid[k].x, world[k].x + 640, 1e-3f);
            EXPECT_NEAR(laid[k].y, 360 - world[k].y, 1e-3f);
        }
    }
    // The stretched strip spans its parent less 10 px each side, 40 px high, 30 px off its bottom.
    auto strip0 = layout.nodes()[static_cast<std::size_t>(layout.find(strip))].corners();
    EXPECT_NEAR(strip0[0].x, 310, 1e-3f);
    EXPECT_NEAR(strip0[2].x, 690, 1e-3f);
    EXPECT_NEAR(strip0[0].y, 400 - 10, 1e-3f);
    EXPECT_NEAR(strip0[2].y, 400 - 50, 1e-3f);
}

TEST(UiLayout, AStretchedCanvasCarriesItsStretchedChildrenToTheWindowEdges) {
    UiFixture ui;
    SceneObject& bar = ui.engine.createObject("TopBar", ui.canvasObject);
    auto& rect = bar.addComponent<RectTransform>();
    rect.anchorMin = {0, 1, 0};
    rect.anchorMax = {1, 1, 0};
    rect.pivot = {0.5f, 1, 0};
    rect.sizeDelta = {0, 80, 0};
    rect.setAnchoredPosition({0, 0, 0});
    UiLayout layout;
    layout.update(1920, 720);  // Expand: the canvas is 1920 reference pixels wide
    auto c = layout.nodes()[static_cast<std::size_t>(layout.find(bar))].corners();
    EXPECT_NEAR(c[0].x, 0, 1e-3f);
    EXPECT_NEAR(c[2].x, 1920, 1e-3f);
    EXPECT_NEAR(c[2].y, 0, 1e-3f);
    EXPECT_NEAR(c[0].y, 80, 1e-3f);
}

TEST(UiLayout, CanvasesDrawBySortOrderThenSceneOrderAndOnlyWhenShown) {
    UiFixture ui;  // "Canvas", first in the scene
    auto& later = ui.engine.createObject("Later");
    later.addComponent<Canvas>();
    auto& overlay = ui.engine.createObject("Overlay");
    overlay.addComponent<Canvas>().sortOrder = 5;
    auto& hidden = ui.engine.createObject("Hidden");
    hidden.addComponent<Canvas>().sortOrder = 9;
    hidden.setActive(false);
    // A canvas inside another is drawn as part of it, never on its own.
    auto& inner = ui.engine.createObject("Inner", ui.canvasObject);
    inner.addComponent<Canvas>().sortOrder = 7;
    auto& overlayFirst = ui.engine.createObject("OverlayChild", &later);
    overlayFirst.addComponent<Canvas>();

    UiLayout layout;
    layout.update(1280, 720);
    std::vector<std::string> order;
    for (Canvas* c : layout.canvases()) order.push_back(c->object().name);
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas", "Later", "Overlay"}));
    EXPECT_GE(layout.find(inner), 0);
    EXPECT_EQ(layout.find(hidden), -1);

    // Later in the list is on top: the hit test finds the overlay's widget over the first canvas's.
    auto& back = ui.widget("Back", {0.5f, 0.5f, 0}, {0, 0, 0}, {200, 200, 0});
    back.addComponent<Image>();
    auto& front = ui.engine.createObject("Front", &overlay);
    auto& fr = front.addComponent<RectTransform>();
    fr.sizeDelta = {50, 50, 0};
    front.addComponent<Image>();
    layout.update(1280, 720);
    EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(layout.hit(640, 360))].object, &front);
    EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(layout.hit(560, 360))].object, &back);
    front.getComponent<Image>()->raycastTarget = false;
    layout.update(1280, 720);
    EXPECT_EQ(layout.nodes()[static_cast<std::size_t>(layout.hit(640, 360))].object, &back);
    EXPECT_EQ(layout.hit(10, 10), -1);
}
