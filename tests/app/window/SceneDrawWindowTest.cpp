// What the 3D view draws: the main camera's view of the active mesh renderers, boxes the view cannot
// see left out by their own bounds, and a panel's dim over the whole window shading the scene as
// it is drawn, to the same picture a blended dim gives.
#include "WindowFixture.h"

#include "platform/media/Camera.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
class SceneDrawWindowTest : public WindowFixture {
protected:
    // Drawn mesh instances and culled ones in the main view of a fresh drawing.
    std::pair<int, int> counts() {
        picture(nullptr, false);
        return {host->sceneRenderer().stats().instances, host->sceneRenderer().stats().culled};
    }
    SceneObject& box(const char* name, Vec3 at, Vec3 scale, SceneObject* parent = nullptr) {
        SceneObject& o = host->engine().createObject(name, parent);
        o.setPosition(at);
        o.setLocalScale(scale);
        o.addComponent<MeshRenderer>().mesh = "box";
        return o;
    }
};
}  // namespace

TEST_F(SceneDrawWindowTest, TheMainCameraSeesTheActiveMeshesItsViewReaches) {
    // The menu's camera is marked main too and comes first in the scene: ours is the main one only
    // once the menu's is not.
    Camera* menu = Camera::main().get();
    ASSERT_TRUE(menu);
    SceneObject& eye = host->engine().createObject("Eye");
    Camera& cam = eye.addComponent<Camera>();
    cam.isMain = true;
    EXPECT_EQ(Camera::main().get(), menu);
    menu->isMain = false;
    EXPECT_EQ(Camera::main().get(), &cam);
    eye.setPosition({0, 1000, 0});  // far above the menu's own showroom
    frames(1, 0);
    const auto [drawn, culled] = counts();

    box("Ahead", {0, 1000, 20}, {1, 1, 1});
    // A road behind the camera, 400 m long: the sphere round it would reach far into the view.
    box("Behind", {0, 1000, -202}, {2, 1, 395});
    SceneObject& group = host->engine().createObject("Group");
    group.setActive(false);
    box("Hidden", {0, 1000, 25}, {1, 1, 1}, &group);
    EXPECT_EQ(counts(), std::make_pair(drawn + 1, culled + 1));

    group.setActive(true);
    EXPECT_EQ(counts().first, drawn + 2) << "shown again with its parent";
    host->engine().destroyNow(group);
    EXPECT_EQ(counts().first, drawn + 1);
}

TEST_F(SceneDrawWindowTest, AThingSmallerThanThePixelsItWouldCoverIsLeftOut) {
    Camera* menu = Camera::main().get();
    ASSERT_TRUE(menu);
    menu->isMain = false;
    SceneObject& eye = host->engine().createObject("Eye");
    eye.setPosition({0, 1000, 0});
    eye.addComponent<Camera>().isMain = true;
    frames(1, 0);
    const auto [drawn, culled] = counts();
    // A 10 cm box 5 m ahead covers many pixels; the same box 900 m ahead less than one.
    box("Near", {0, 1000, 5}, {0.1f, 0.1f, 0.1f});
    SceneObject& far = box("Far", {0, 1000, 900}, {0.1f, 0.1f, 0.1f});
    EXPECT_EQ(counts(), std::make_pair(drawn + 1, culled + 1));
    // Made large enough to see from there, it is drawn.
    far.setLocalScale({3, 3, 3});
    EXPECT_EQ(counts(), std::make_pair(drawn + 2, culled));
}

TEST_F(SceneDrawWindowTest, ADimOverTheWholeWindowDarkensTheSceneAsABlendedOneWould) {
    // A lit white box filling the view, under a canvas's full-window image.
    Camera* menu = Camera::main().get();
    ASSERT_TRUE(menu);
    menu->isMain = false;
    SceneObject& eye = host->engine().createObject("Eye");
    eye.setPosition({0, 1000, 0});
    eye.addComponent<Camera>().isMain = true;
    box("Wall", {0, 1000, 10}, {100, 100, 1});
    frames(1, 0);
    SceneObject* canvas = nullptr;
    host->engine().forEachObject([&](SceneObject& o) {
        if (o.name == "Canvas" && !o.parent()) canvas = &o;
        return canvas != nullptr;
    });
    ASSERT_TRUE(canvas);
    // The menu's own widgets hidden, so the middle of the window shows the scene alone.
    for (std::size_t i = 0; i < canvas->childCount(); ++i) canvas->child(i)->setActive(false);
    picture();
    const Rgb clear = pixel(w / 2, h / 2);
    ASSERT_GT(clear.r, 0.3f);

    SceneObject& dimObject = host->engine().createObject("Dim", canvas);
    auto& rect = dimObject.addComponent<RectTransform>();
    rect.anchorMin = {0, 0, 0};
    rect.anchorMax = {1, 1, 0};
    rect.sizeDelta = {0, 0, 0};
    Image& dim = dimObject.addComponent<Image>();
    dim.colour = {0, 0, 0, 0.7f};
    picture("scene_dimmed");
    EXPECT_NEAR(host->uiDrawList().shade, 0.3f, 1e-6f);
    const Rgb dimmed = pixel(w / 2, h / 2);
    for (float c : {dimmed.r / clear.r, dimmed.g / clear.g, dimmed.b / clear.b}) EXPECT_NEAR(c, 0.3f, 0.02f);
    // A dim of a colour is blended as before, to its own colour's share.
    dim.colour = {1, 0, 0, 0.5f};
    picture();
    EXPECT_EQ(host->uiDrawList().shade, 1.0f);
    EXPECT_NEAR(pixel(w / 2, h / 2).r, clear.r * 0.5f + 0.5f, 0.02f);
    EXPECT_NEAR(pixel(w / 2, h / 2).g, clear.g * 0.5f, 0.02f);
}
