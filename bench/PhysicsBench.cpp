// A city's physics: one player car, 100 kinematic traffic cars on paths (each with a trigger zone)
// and 2,000 static colliders. Goals: one frame (one fixed step) under 0.5 ms on one core, and a
// minute of that world at least 200 times faster than real time headless.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/paths/PathContainer.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Stands in for the traffic zone's behaviour: it listens, so contacts are dispatched to it.
class ZoneListener : public Behaviour {
public:
    int heard = 0;
    void onTriggerEnter(Collider&) override { ++heard; }
    void onTriggerExit(Collider&) override { ++heard; }
};

constexpr float kBlock = 20;  // metres between building centres; streets run between them

SceneObject& box(Engine& engine, const char* name, Vec3 at, Vec3 size, SceneObject* parent = nullptr) {
    SceneObject& o = engine.createObject(name, parent);
    o.setPosition(at);
    o.addComponent<BoxCollider>().setSize(size);
    return o;
}

// Builds the city and returns the player's car.
VehicleController& buildCity(Engine& engine) {
    Random::seed(7);
    box(engine, "Ground", {450, -0.5f, 450}, {1000, 1, 1000});
    int statics = 1;
    for (int i = 0; i < 45 && statics < 2000; ++i)
        for (int j = 0; j < 45 && statics < 2000; ++j, ++statics)
            box(engine, "Building", {i * kBlock, 5, j * kBlock}, {10, 10, 10});

    // One car on a loop round each of 100 blocks, along the middle of the streets.
    for (int n = 0; n < 100; ++n) {
        float cx = (n % 10) * 2 * kBlock + kBlock;
        float cz = (n / 10) * 2 * kBlock + kBlock;
        SceneObject& path = engine.createObject("Path");
        for (Vec3 p : {Vec3{cx - 10, 0.75f, cz - 10}, Vec3{cx - 10, 0.75f, cz + 10}, Vec3{cx + 10, 0.75f, cz + 10},
                       Vec3{cx + 10, 0.75f, cz - 10}})
            path.addChild("Point").setPosition(p);
        auto& container = path.addComponent<PathContainer>();
        SceneObject& car = box(engine, "Traffic", {cx - 10, 0.75f, cz - 10}, {1.8f, 1.4f, 4.2f});
        car.addComponent<Rigidbody>().setKinematic(true);
        auto& follower = car.addComponent<PathFollower>();
        follower.path = Ref<PathContainer>(container);
        follower.speed = Random::range(8.0f, 12.0f);
        SceneObject& zone = box(engine, "Zone", {cx - 10, 1.0f, cz - 6}, {3, 1.4f, 4}, &car);
        zone.getComponent<BoxCollider>()->setTrigger(true);
        zone.addComponent<ZoneListener>();
    }

    SceneObject& player = box(engine, "Player", {10, 0.05f, 5}, {1.9f, 1.0f, 5.6f});
    player.getComponent<BoxCollider>()->setCentre({0, 0.95f, 0});
    player.addComponent<Rigidbody>();
    auto& drive = player.addComponent<VehicleController>();
    box(engine, "Sensor", {10, 1, 8.5f}, {2, 1, 2}, &player).getComponent<BoxCollider>()->setTrigger(true);
    return drive;
}

// Gentle driving along a street: on and off the accelerator.
void steerPlayer(VehicleController& drive, std::int64_t frame) {
    bool on = (frame / 300) % 2 == 0;
    drive.accelForward = on ? 0.6f : 0.0f;
    drive.accelBack = on ? 0.0f : 0.5f;
}
}  // namespace

REGISTER_CLASS(ZoneListener, Behaviour) {}

// One engine frame of the city: traffic moves (onFixedUpdate), one Bullet step, contact dispatch.
static void BM_PhysicsCityFrame(benchmark::State& state) {
    Engine engine;
    VehicleController& drive = buildCity(engine);
    engine.runFrames(60);
    std::int64_t frame = 0;
    for (auto _ : state) {
        steerPlayer(drive, frame++);
        engine.runFrame();
    }
    state.counters["bullet_objects"] = PhysicsWorld::current()->bulletObjectCount();
    state.counters["touching_pairs"] = static_cast<double>(PhysicsWorld::current()->touchingPairs());
}
BENCHMARK(BM_PhysicsCityFrame)->Unit(benchmark::kMicrosecond);

// A minute of the city (3,600 frames) headless; `x_real_time` is how many times faster than real time.
static void BM_PhysicsCityMinute(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        VehicleController& drive = buildCity(*engine);
        state.ResumeTiming();
        for (int frame = 0; frame < 3600; ++frame) {
            steerPlayer(drive, frame);
            engine->runFrame();
        }
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["x_real_time"] =
        benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PhysicsCityMinute)->Unit(benchmark::kMillisecond)->Iterations(3);
