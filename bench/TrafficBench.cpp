// One frame of "GamePlay" (logic and physics) on the last career level with N traffic cars moving on
// the city's loops, each with its zone: how the cost grows with the traffic. Goal: 100 cars at a
// median of at most 1 ms a frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/host/FrameRunner.h"
#include "frontend/UIController.h"
#include "gameplay/TimeManage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"
#include "state/Tags.h"
#include "traffic/TrafficGenerator.h"

namespace {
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
    if (TimeManage::instance) TimeManage::instance->StopTime();
    if (Ref<SceneObject> player = engine.findWithTagFirst(Tags::kPlayer)) player->setPosition({-150, 1, -150});
    Ref<TrafficGenerator> generator = Object::findSingle<TrafficGenerator>();
    if (!generator) {
        state.SkipWithError("the level has no traffic");
        return;
    }
    FrameRunner::runFrames(engine, 30 * 60);  // every car of the level is out

    // Fewer: the last ones go. More: extra cars start on the far side of the loops.
    std::vector<Ref<SceneObject>> cars = engine.findWithTag(Tags::kTrafficVehicle);
    for (int k = static_cast<int>(cars.size()) - 1; k >= wanted; --k) Object::destroyNow(*cars[k]);
    for (int k = static_cast<int>(cars.size()); k < wanted; ++k) {
        const Ref<SceneObject>& path = generator->path[k % 64];
        Ref<PathContainer> loop = path->getComponent<PathContainer>();
        SceneObject* start = loop->waypoint(4);
        const SceneObject& templ = *generator->trafficVehicles[k % generator->trafficVehicles.size()];
        Ref<SceneObject> car = Object::instantiate(templ, start->position(), start->rotation(), &generator->object());
        Ref<PathFollower> follower = car->getComponent<PathFollower>();
        follower->path = loop;
        follower->speed = 10;
    }
    FrameRunner::runFrames(engine, 60);
    for (auto _ : state) FrameRunner::runFrame(engine);
    state.counters["cars"] = static_cast<double>(engine.findWithTag(Tags::kTrafficVehicle).size());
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
