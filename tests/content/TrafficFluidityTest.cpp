// The city's busiest traffic keeps moving: ten minutes of game time on a busy career level, with the
// player's car parked off the roads, and no car stands still for 30 s or sits inside another.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "FreshRun.h"
#include "frontend/UIController.h"
#include "gameplay/TimeManage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"
#include "state/Tags.h"

namespace {
constexpr int kFramesPerSecond = 60;
constexpr int kCheckEvery = 6;  // frames between overlap checks
constexpr int kStillLimitFrames = 30 * kFramesPerSecond;
constexpr int kOverlapLimitFrames = kFramesPerSecond;  // "a moment": one second

struct Car {
    SceneObject* object;
    float halfLength, halfWidth;
    Vec3 last;
    int stillSince = 0;  // frame it last moved
};

// Whether two cars' ground-plane rectangles intersect (separating axes of both rectangles).
bool overlapping(const Car& a, const Car& b) {
    Vec3 pa = a.object->position(), pb = b.object->position();
    Vec3 fa = a.object->forward(), fb = b.object->forward();
    Vec3 axes[4] = {{fa.x, 0, fa.z}, {fa.z, 0, -fa.x}, {fb.x, 0, fb.z}, {fb.z, 0, -fb.x}};
    Vec3 d{pb.x - pa.x, 0, pb.z - pa.z};
    for (Vec3 n : axes) {
        auto radius = [&](const Car& c, Vec3 f) {
            Vec3 r{f.z, 0, -f.x};
            return c.halfLength * std::fabs(f.x * n.x + f.z * n.z) + c.halfWidth * std::fabs(r.x * n.x + r.z * n.z);
        };
        if (std::fabs(d.x * n.x + d.z * n.z) >= radius(a, fa) + radius(b, fb)) return false;
    }
    return true;
}
}  // namespace

struct Busy {
    int missionMode, level;
    std::size_t cars;
    bool loopsMeet;  // the anticlockwise loops never come near each other
};

class TrafficFluidity : public ::testing::TestWithParam<Busy> {};

// The last level with its hundred cars, and the busiest level that runs the loops the other way.
INSTANTIATE_TEST_SUITE_P(CareerLevels, TrafficFluidity,
                         ::testing::Values(Busy{3, 10, 100, true}, Busy{3, 3, 48, false}), [](const auto& info) {
                             return "Level_" + std::to_string(info.param.missionMode) + "_" +
                                    std::to_string(info.param.level);
                         });

TEST_P(TrafficFluidity, NeverGridlocksNorPilesCarsIntoEachOtherInTenMinutes) {
    FreshRun run;
    Engine engine;
    LogCapture log;
    Random::seed(3);
    Constants::gameMode = Constants::GameMode::Career;
    UIController::SelectedMissionMode = GetParam().missionMode;
    UIController::SelectedLevel = GetParam().level;
    steeringChosenBefore();
    ASSERT_TRUE(SceneManager::loadNow("GamePlay"));
    engine.runFrame();
    // Nothing ends the level while the traffic runs, and the player's car waits on the grass.
    ASSERT_TRUE(TimeManage::instance);
    TimeManage::instance->StopTime();
    Ref<SceneObject> player = engine.findWithTagFirst(Tags::kPlayer);
    ASSERT_TRUE(player);
    player->setPosition({-18, 1, -18});

    // Every car is out after the longest timetable (three cars eight seconds apart).
    engine.runFrames(30 * kFramesPerSecond);
    std::vector<Car> cars;
    for (const Ref<SceneObject>& ref : engine.findWithTag(Tags::kTrafficVehicle)) {
        SceneObject* o = ref.get();
        auto box = o->getComponent<BoxCollider>();
        ASSERT_TRUE(box);
        cars.push_back({o, box->size().z / 2, box->size().x / 2, o->position()});
    }
    ASSERT_EQ(cars.size(), GetParam().cars);

    std::vector<int> overlapFrames(cars.size() * cars.size(), 0);
    std::vector<bool> wasHalted(cars.size(), false);
    int halts = 0;  // the zones are at work: cars do meet and wait for each other
    const int total = 10 * 60 * kFramesPerSecond;
    for (int frame = 1; frame <= total; ++frame) {
        engine.runFrame();
        for (std::size_t i = 0; i < cars.size(); ++i) {
            Car& c = cars[i];
            Vec3 p = c.object->position();
            if ((p - c.last).lengthSquared() > 1e-6f) c.stillSince = frame;
            c.last = p;
            bool halted = c.object->getComponent<PathFollower>()->paused;
            halts += halted && !wasHalted[i];
            wasHalted[i] = halted;
            ASSERT_LT(frame - c.stillSince, kStillLimitFrames)
                << c.object->name << " " << i << " has stood still for 30 s at (" << p.x << ", " << p.z << ")";
        }
        if (frame % kCheckEvery) continue;
        for (std::size_t i = 0; i < cars.size(); ++i)
            for (std::size_t j = i + 1; j < cars.size(); ++j) {
                Vec3 d = cars[i].last - cars[j].last;
                int& n = overlapFrames[i * cars.size() + j];
                if (d.x * d.x + d.z * d.z < 36 && overlapping(cars[i], cars[j])) {
                    n += kCheckEvery;
                    ASSERT_LE(n, kOverlapLimitFrames) << "cars " << i << " and " << j << " overlap at ("
                                                      << cars[i].last.x << ", " << cars[i].last.z << ")";
                } else {
                    n = 0;
                }
            }
    }
    if (GetParam().loopsMeet) {
        EXPECT_GT(halts, 0);
    }
    std::printf("traffic halts in ten minutes: %d\n", halts);
    EXPECT_EQ(log.errorCount(), 0);
}
