// Traffic as the player sees it in the window (Xvfb with Mesa's software GL in the suite): the
// cars the level spawned, one of each kind, stopped in a row ahead of the player's car, each body
// in its own colour with its head lights showing, checked by pixel probes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "DisplayRequired.h"
#include "FreshRun.h"
#include "PinLoadedLibraries.h"

#include "app/Autopilot.h"
#include "app/CareerAutoplay.h"
#include "app/window/WindowHost.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/paths/PathFollower.h"
#include "platform/render/FrameCapture.h"
#include "platform/render/HostHooks.h"

namespace {
struct Rgb {
    float r, g, b;
};

// How alike two colours are in hue, whatever their brightness (lit, shaded and fogged surfaces keep
// their hue): the cosine between them, 1 for the same direction.
float hueLikeness(Rgb a, Rgb b) {
    const float dot = a.r * b.r + a.g * b.g + a.b * b.b;
    const float la = std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b), lb = std::sqrt(b.r * b.r + b.g * b.g + b.b * b.b);
    return la > 0 && lb > 0 ? dot / (la * lb) : 0;
}

class TrafficWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false, false);
        HostOptions o;
        o.prefsPath = ":memory:";
        o.scene = "MainMenu";
        host = std::make_unique<WindowHost>(o);
        std::string why;
        if (!host->start(why)) {
            if (!host->window().isOpen() && !displayRequired()) GTEST_SKIP() << why;
            FAIL() << why;
        }
        pinLoadedLibraries();
    }
    void TearDown() override {
        host.reset();
        Log::setEcho(true, false);
    }
    // The city drawn alone (no HUD over it) and read back.
    void picture() {
        HostHooks& hooks = HostHooks::get();
        auto buildUi = hooks.buildUi;
        hooks.buildUi = nullptr;
        host->draw();
        hooks.buildUi = buildUi;
        host->window().drawableSize(w, h);
        FrameCapture::read(w, h, px);
    }
    // The colour drawn where a world point shows, or none when it falls outside the window.
    bool seen(Vec3 p, Rgb& out) const {
        glm::vec4 c = host->sceneRenderer().viewProjection() * glm::vec4(p.x, p.y, p.z, 1);
        if (c.w <= 0) return false;
        const int x = static_cast<int>((c.x / c.w * 0.5f + 0.5f) * w),
                  y = static_cast<int>((0.5f - c.y / c.w * 0.5f) * h);
        if (x < 0 || x >= w || y < 0 || y >= h) return false;
        const std::uint8_t* q = &px[(static_cast<std::size_t>(y) * w + x) * 4];
        out = {q[0] / 255.0f, q[1] / 255.0f, q[2] / 255.0f};
        return true;
    }

    FreshRun fresh;
    std::unique_ptr<WindowHost> host;
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
};

Rgb libraryColour(const std::string& material) {
    const Colour c = MaterialLibrary::find(material)->colour;
    return {c.r, c.g, c.b};
}
}  // namespace

TEST_F(TrafficWindowTest, EachKindOfTrafficCarShowsItsBodyColourAndHeadLights) {
    // The last level has the busiest traffic: every kind of car is out within seconds.
    Result<> loaded = CareerAutoplay::loadLevel(3, 10, "GamePlay", [this] { host->frame(1.0 / 60, false); });
    ASSERT_TRUE(loaded) << loaded.why();
    Ref<SceneObject> car = Autopilot::playerCar();
    ASSERT_TRUE(car);
    std::map<std::string, Ref<SceneObject>> kinds;  // body material -> one car wearing it
    for (int frame = 0; frame < 60 * 60 && kinds.size() < 4; ++frame) {
        host->frame(1.0 / 60, false);
        if (frame % 60 != 59) continue;
        for (const Ref<SceneObject>& t : host->engine().findWithTag("TrafficVehicle"))
            if (SceneObject* body = t->findChild("Body"))
                if (auto renderer = body->getComponent<MeshRenderer>()) kinds.emplace(renderer->materialName(), t);
    }
    ASSERT_EQ(kinds.size(), 4u) << "the four kinds of traffic car";

    // Stopped in a row 15 m ahead of the player, turned to face it, with the world held still.
    Time::setTimeScale(0);
    const Vec3 ahead = car->forward(), side = car->right(), at = car->position();
    int slot = 0;
    for (auto& [material, traffic] : kinds) {
        traffic->getComponent<PathFollower>()->pause();
        const Vec3 place = at + ahead * 15 + side * (-4.8f + 3.2f * static_cast<float>(slot++));
        traffic->setPositionAndRotation({place.x, at.y, place.z}, Quat::lookRotation(-ahead));
    }
    for (int i = 0; i < 5; ++i) host->frame(1.0 / 60, i == 4);
    picture();
    if (const char* dir = std::getenv("CURBSIDE_TEST_PICTURES")) {
        std::string why;
        host->screenshot(std::string(dir) + "/traffic.png", why);
    }

    for (auto& [material, traffic] : kinds) {
        SCOPED_TRACE(material);
        // The front of the body, above the head lights, and the head lights' strip.
        Rgb body{}, lights{};
        ASSERT_TRUE(seen(traffic->findChild("Body")->transformPoint({0.3f, 0.35f, 0.5f}), body));
        ASSERT_TRUE(seen(traffic->findChild("HeadLights")->transformPoint({0.3f, 0, 0.5f}), lights));
        EXPECT_GT(hueLikeness(body, libraryColour(material)), 0.97f) << body.r << " " << body.g << " " << body.b;
        // The lights glow near-white whatever the light of the scene.
        EXPECT_GT(std::min({lights.r, lights.g, lights.b}), 0.75f) << lights.r << " " << lights.g << " " << lights.b;
        // Each kind's colour is its own: not the hue of the other kinds.
        for (auto& [other, unused] : kinds)
            if (other != material)
                EXPECT_LT(hueLikeness(body, libraryColour(other)), hueLikeness(body, libraryColour(material)));
    }
}
