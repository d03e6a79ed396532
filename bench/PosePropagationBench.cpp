// What one traffic car's move costs the engine: 100 kinematic cars, each shaped like the city's (a
// box collider on the car, eight mesh-only parts, a trigger zone ahead), under `depth` nested
// parents. One iteration moves every car as its path follower does (read the position, write
// position and rotation) and brings physics up to date, as the next ray cast or step does.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr int kCars = 100;

SceneObject& trafficCar(Engine& engine, SceneObject* parent, Vec3 at) {
    SceneObject& car = engine.createObject("Car", parent);
    car.setPosition(at);
    car.addComponent<BoxCollider>().setSize({1.8f, 1.4f, 4.2f});
    car.addComponent<Rigidbody>().setKinematic(true);
    for (const char* part :
         {"Body", "Cabin", "Wheel_FL", "Wheel_FR", "Wheel_RL", "Wheel_RR", "HeadLights", "TailLights"})
        car.addChild(part).setLocalPosition({0, 0.5f, 0});
    SceneObject& zone = car.addChild("Zone");
    zone.setLocalPosition({0, 0.2f, 4});
    auto& trigger = zone.addComponent<BoxCollider>();
    trigger.setSize({3, 1.4f, 4});
    trigger.setTrigger(true);
    return car;
}

void BM_TrafficCarMove(benchmark::State& state) {
    Reflect::resetStatics();
    Engine engine;
    SceneObject* parent = nullptr;
    for (int d = 0; d < state.range(0); ++d) {
        parent = &engine.createObject("Level", parent);
        parent->setLocalPosition({5, 0, 5});
        parent->setLocalEulerAngles({0, 10, 0});
    }
    std::vector<SceneObject*> cars;
    for (int i = 0; i < kCars; ++i) cars.push_back(&trafficCar(engine, parent, {i * 8.0f, 0.75f, 0}));
    PhysicsWorld* world = PhysicsWorld::ensure();
    world->sync();
    const Quat facing = Quat::euler({0, 90, 0});
    for (auto _ : state) {
        for (SceneObject* car : cars) car->setPositionAndRotation(car->position() + Vec3{0, 0, 0.2f}, facing);
        world->sync();
    }
    state.SetItemsProcessed(state.iterations() * kCars);
}
BENCHMARK(BM_TrafficCarMove)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
}  // namespace
