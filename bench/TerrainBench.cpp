// A heightfield's cost per physics frame: the limousine circling at about 50 km/h on generated
// rolling ground of 257 x 257 and 513 x 513 samples (both 400 m square), against the same car on
// a flat box for the baseline. One frame is one fixed step: the car's wheel rays, one Bullet step
// and the contact dispatch. And what a map costs once, at load: reading its picture and building
// its mesh.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/desktop/gl/TerrainMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightMap.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/TerrainCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kSide = 400;     // metres
constexpr float kHeight = 24;    // metres
constexpr float kGround = 0.4f;  // the map's height fraction at the centre, where the car starts

// Swells of a few metres in three seeded directions, flattened to `kGround` near the centre.
std::shared_ptr<const HeightMap> rollingGround(int side) {
    Random::seed(18);
    struct Wave {
        float length, angle, phase, amplitude;
    };
    std::vector<Wave> waves;
    for (int i = 0; i < 3; ++i)
        waves.push_back({Random::range(90.0f, 150.0f), Random::range(0.0f, 6.283f), Random::range(0.0f, 6.283f),
                         Random::range(1.2f, 2.0f)});
    std::vector<float> samples;
    samples.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            const float x = (static_cast<float>(i) / static_cast<float>(side - 1) - 0.5f) * kSide;
            const float z = (static_cast<float>(j) / static_cast<float>(side - 1) - 0.5f) * kSide;
            float h = 0;
            for (const Wave& w : waves)
                h += w.amplitude *
                     std::sin(6.283f * (x * std::cos(w.angle) + z * std::sin(w.angle)) / w.length + w.phase);
            const float calm = std::min(1.0f, std::sqrt(x * x + z * z) / 60.0f);
            samples.push_back(kGround + h * calm / kHeight);
        }
    }
    return std::make_shared<const HeightMap>(side, side, std::move(samples));
}

VehicleController& addCar(Engine& engine, float groundY) {
    SceneObject& car = engine.createObject("Player");
    car.setPosition({0, groundY + 0.05f, 0});
    auto& body = car.addComponent<BoxCollider>();
    body.setSize({1.9f, 1.0f, 5.6f});
    body.setCentre({0, 0.95f, 0});
    car.addComponent<Rigidbody>();
    return car.addComponent<VehicleController>();
}

// A steady circle of about 25 m radius near 50 km/h.
void circle(VehicleController& drive) {
    drive.steer = 0.3f;
    drive.accelForward = drive.speed() < 50 ? 0.7f : 0.0f;
}

void runFrames(benchmark::State& state, Engine& engine, VehicleController& drive) {
    for (int i = 0; i < 600; ++i) {  // up to speed on the circle first
        circle(drive);
        engine.runFrame();
    }
    for (auto _ : state) {
        circle(drive);
        engine.runFrame();
    }
    state.counters["kmh"] = drive.speed();
    state.counters["bullet_objects"] = PhysicsWorld::current()->bulletObjectCount();
}
}  // namespace

static void BM_TerrainFrame(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    Engine engine;
    SceneObject& ground = engine.createObject("Ground");
    ground.setLocalScale({kSide, kHeight, kSide});
    ground.addComponent<TerrainCollider>().setHeights(rollingGround(side));
    runFrames(state, engine, addCar(engine, kGround * kHeight));
}
BENCHMARK(BM_TerrainFrame)->Arg(257)->Arg(513)->Unit(benchmark::kMicrosecond);

static void BM_FlatGroundFrame(benchmark::State& state) {
    Engine engine;
    SceneObject& ground = engine.createObject("Ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({kSide, 1, kSide});
    runFrames(state, engine, addCar(engine, 0));
}
BENCHMARK(BM_FlatGroundFrame)->Unit(benchmark::kMicrosecond);

static void BM_TerrainLoad(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const std::shared_ptr<const HeightMap> map = rollingGround(side);
    std::string picture = "P5\n" + std::to_string(side) + " " + std::to_string(side) + "\n65535\n";
    for (float f : map->samples()) {
        const auto v = static_cast<int>(f * 65535);
        picture += static_cast<char>(v >> 8);
        picture += static_cast<char>(v & 0xff);
    }
    for (auto _ : state) {
        Result<HeightMap> read = HeightMap::parsePgm(picture, "bench");
        MeshData mesh = TerrainMesh::build(*read);
        benchmark::DoNotOptimize(mesh.indices.data());
    }
}
BENCHMARK(BM_TerrainLoad)->Arg(257)->Arg(513)->Unit(benchmark::kMillisecond);
