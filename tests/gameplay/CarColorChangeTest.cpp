// The car's body colour: a material from the list, and the turning tweens stopped after a while.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "gameplay/CarColorChange.h"
#include "platform/core/Engine.h"
#include "platform/media/MeshRenderer.h"
#include "platform/ui/RotationTween.h"

namespace {
Material named(const char* name) {
    Material m;
    m.name = name;
    return m;
}
}  // namespace

TEST(CarColorChange, PicksABodyMaterialAndStopsTheTweensLater) {
    FreshRun run;  // a store for the colour choice
    Engine engine;
    auto& car = engine.createObject("Car");
    car.setActive(false);
    auto& body = car.addComponent<MeshRenderer>();
    auto& tween = car.addComponent<RotationTween>();
    auto& cc = car.addComponent<CarColorChange>();
    cc.CarColorList = {named("Blue")};
    cc.bodyMesh = Ref<MeshRenderer>(&body);
    cc.tweenRotaionList = {Ref<RotationTween>(&tween)};
    cc.DisableTime = 2;
    car.setActive(true);
    engine.runFrame();
    EXPECT_TRUE(body.hasOwnMaterial());
    EXPECT_EQ(body.materialName(), "Blue");
    EXPECT_TRUE(tween.enabled());
    engine.runFrames(120);
    EXPECT_FALSE(tween.enabled());
}
