// One frame of "GamePlay" (logic and physics) on the last career level with N traffic cars moving on
// the city's loops, each with its zone: how the cost grows with the traffic. Goal: 100 cars at a
// median of at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/autoplay/Autopilot.h"
#include "app/host/FrameRunner.h"
#include "frontend/UIController.h"
#include "gameplay/TimeManage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"
#include "state/Tags.h"
#include "traffic/TrafficGenerator.h"

namespace {
// Extra cars start this far (metres) from every other car, so none starts on top of another.
constexpr float kStartClearance = 10;

bool clear(Vec3 at, const std::vector<Vec3>& taken) {
    for (Vec3 p : taken)
        if (Vec3::distance(at, p) < kStartClearance) return false;
    return true;
}

// Cars closer than a car's length to another.
int onTopOfOthers(const std::vector<Ref<SceneObject>>& cars) {
    int n = 0;
    for (std::size_t i = 0; i < cars.size(); ++i)
        for (std::size_t k = 0; k < cars.size(); ++k)
            if (i != k && Vec3::distance(cars[i]->position(), cars[k]->position()) < 4) {
                ++n;
                break;
            }
    return n;
}

void BM_GamePlayTrafficFrame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    Reflect::resetStatics();
    Log::setEcho(false, false);
    Prefs::setCurrent(std::make_unique<MemoryPrefs>());
    SceneManager::clearExtraAssetRoots();
    SceneManager::addAssetRoot(CURBSIDE_SOURCE_DIR "/assets");
    Random::seed(1);
    Constants::gameMode = Constants::GameMode::Career;
    UIController::SelectedMissionMode = 3;
    UIController::SelectedLevel = 10;
    Engine engine;
    if (!SceneManager::loadNow("GamePlay")) {
        state.SkipWithError("cannot load GamePlay");
        return;
    }
    FrameRunner::runFrame(engine);
    // The first start asks how to steer and stops time until answered.
    Autopilot::answerSteeringQuestion();
    if (TimeManage::instance) TimeManage::instance->StopTime();
    if (Ref<SceneObject> player = engine.findWithTagFirst(Tags::kPlayer)) player->setPosition({-150, 1, -150});
    Ref<TrafficGenerator> generator = Object::findSingle<TrafficGenerator>();
    if (!generator) {
        state.SkipWithError("the level has no traffic");
        return;
    }
    FrameRunner::runFrames(engine, 30 * 60);  // every car of the level is out

    // Fewer: the last ones go. More: extra cars start on waypoints of the loops that no car is near,
    // from the fifth on, and drive on from there.
    std::vector<Ref<SceneObject>> cars = engine.findWithTag(Tags::kTrafficVehicle);
    for (int k = static_cast<int>(cars.size()) - 1; k >= wanted; --k) Object::destroyNow(*cars[k]);
    std::vector<Vec3> taken;
    for (int k = 0; k < std::min(wanted, static_cast<int>(cars.size())); ++k) taken.push_back(cars[k]->position());
    const int loops = static_cast<int>(generator->path.size());
    for (int k = static_cast<int>(cars.size()); k < wanted; ++k) {
        Ref<PathContainer> loop;
        int at = -1;
        for (int tried = 0; tried < loops && at < 0; ++tried) {
            loop = generator->path[(k + tried) % loops]->getComponent<PathContainer>();
            const int n = loop ? loop->count() : 0;
            for (int w = 0; w < n && at < 0; ++w)
                if (SceneObject* p = loop->waypoint((4 + w) % n); p && clear(p->position(), taken)) at = (4 + w) % n;
        }
        if (at < 0) {
            state.SkipWithError("no free waypoint left for another car");
            return;
        }
        SceneObject* start = loop->waypoint(at);
        const SceneObject& templ = *generator->trafficVehicles[k % generator->trafficVehicles.size()];
        Ref<SceneObject> car = Object::instantiate(templ, start->position(), start->rotation(), &generator->object());
        Ref<PathFollower> follower = car->getComponent<PathFollower>();
        follower->path = loop;
        follower->speed = 10;
        follower->following = true;
        follower->targetWaypoint = (at + 1) % loop->count();
        taken.push_back(start->position());
    }
    state.counters["on_top_at_start"] = onTopOfOthers(engine.findWithTag(Tags::kTrafficVehicle));
    FrameRunner::runFrames(engine, 60);
    for (auto _ : state) FrameRunner::runFrame(engine);
    state.counters["cars"] = static_cast<double>(engine.findWithTag(Tags::kTrafficVehicle).size());
    state.counters["time_scale"] = Time::timeScale();
}
BENCHMARK(BM_GamePlayTrafficFrame)
    ->Name("GamePlayTrafficFrame")
    ->Arg(0)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
}  // namespace
