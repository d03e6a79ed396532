// Traffic as the player sees it in the window (Xvfb with Mesa's software GL in the suite): the
// cars the level spawned, one of each kind, stopped in a row ahead of the player's car, each body
// in its own colour with its head lights showing, checked by pixel probes on each car's model.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/Model.h"
#include "platform/paths/PathFollower.h"

namespace {
class TrafficWindowTest : public WindowFixture {
protected:
    static Rgb libraryColour(const std::string& material) { return rgb(MaterialLibrary::find(material)->colour); }

    // The middle of the face of `material` in the model that faces `way` and lies furthest along it
    // (on the car's left half for `leftOnly`): the front of the bonnet facing up, the left lamp's
    // glass facing ahead.
    static Vec3 furthest(const Model& m, std::string_view material, Vec3 way, Vec3 along, bool leftOnly) {
        Vec3 best{};
        float reach = -1e9f;
        for (const Model::Primitive& p : m.primitives) {
            if (p.material != material) continue;
            for (std::uint32_t i = p.firstIndex; i + 2 < p.firstIndex + p.indexCount; i += 3) {
                const Model::Vertex& a = m.vertices[m.indices[i]];
                const Model::Vertex& b = m.vertices[m.indices[i + 1]];
                const Model::Vertex& c = m.vertices[m.indices[i + 2]];
                const Vec3 mid{(a.px + b.px + c.px) / 3, (a.py + b.py + c.py) / 3, (a.pz + b.pz + c.pz) / 3};
                if (a.nx * way.x + a.ny * way.y + a.nz * way.z < 0.7f || (leftOnly && mid.x > -0.1f)) continue;
                const float r = mid.x * along.x + mid.y * along.y + mid.z * along.z;
                if (r > reach) reach = r, best = mid;
            }
        }
        return best;
    }
};
}  // namespace

TEST_F(TrafficWindowTest, EachKindOfTrafficCarShowsItsBodyColourAndHeadLights) {
    // The last level has the busiest traffic: every kind of car is out within seconds.
    skipSteeringQuestion();
    ASSERT_NO_FATAL_FAILURE(loadCareer(3, 10));
    std::map<std::string, Ref<SceneObject>> kinds;  // body material -> one car wearing it
    for (int frame = 0; frame < 60 * 60 && kinds.size() < 4; ++frame) {
        host->frame(1.0 / 60, false);
        if (frame % 60 != 59) continue;
        for (const Ref<SceneObject>& t : host->engine().findWithTag("TrafficVehicle"))
            if (auto renderer = t->getComponent<MeshRenderer>()) kinds.emplace(renderer->materialName(), t);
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
    picture("traffic", false);

    for (auto& [material, traffic] : kinds) {
        SCOPED_TRACE(material);
        // The front of the bonnet, and the left head lamp.
        Result<Model> model = Model::load(traffic->getComponent<MeshRenderer>()->mesh);
        ASSERT_TRUE(model) << model.why();
        const Vec3 bonnet = furthest(*model, Model::kPaint, {0, 1, 0}, {0, 0, 1}, false);
        const Vec3 lamp = furthest(*model, "HeadLight", {0, 0, 1}, {0, 0, 1}, true);
        Rgb body{}, lights{};
        ASSERT_TRUE(seen(traffic->transformPoint(bonnet), body));
        // (The lamp is a few pixels high, so its own pixel: a flake on it is as white.)
        ASSERT_TRUE(seen(traffic->transformPoint(lamp), lights, 0));
        EXPECT_GT(hueLikeness(body, libraryColour(material)), 0.97f) << body.r << " " << body.g << " " << body.b;
        // The lights glow near-white whatever the light of the scene.
        EXPECT_GT(std::min({lights.r, lights.g, lights.b}), 0.75f) << lights.r << " " << lights.g << " " << lights.b;
        // Each kind's colour is its own: not the hue of the other kinds.
        for (auto& [other, unused] : kinds)
            if (other != material) {
                EXPECT_LT(hueLikeness(body, libraryColour(other)), hueLikeness(body, libraryColour(material)));
            }
    }
}
