// The window's sound: making every clip of the game at start (and what they hold), the audio device's work in one
// frame (music playing, an effect asked for) on SDL's dummy output, and a frame of driving sound.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/audio/AudioClipBook.h"
#include "platform/desktop/audio/AudioDevice.h"
#include "platform/desktop/audio/AudioSynth.h"
#include "platform/media/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/EngineSound.h"
#include "vehicle/ImpactSound.h"
#include "vehicle/RoadSound.h"

static void BM_MakeEveryClipOfTheGame(benchmark::State& state) {
    Result<std::vector<AudioClipSpec>> clips = AudioClipBook::loadFile(CURBSIDE_SOURCE_DIR "/assets/audio.json");
    if (!clips) {
        state.SkipWithError(clips.why().c_str());
        return;
    }
    std::size_t samples = 0;
    for (auto _ : state) {
        samples = 0;
        for (const AudioClipSpec& spec : *clips) {
            std::vector<std::int16_t> pcm = AudioSynth::render(spec);
            samples += pcm.size();
            benchmark::DoNotOptimize(pcm);
        }
    }
    state.counters["clips"] = static_cast<double>(clips->size());
    // What the made clips hold in memory, 16-bit mono, in MB.
    state.counters["MB"] = static_cast<double>(samples * sizeof(std::int16_t)) / 1e6;
}
BENCHMARK(BM_MakeEveryClipOfTheGame)->Unit(benchmark::kMillisecond);

// Opening the device at start: the output, and every clip of the game made.
static void BM_AudioDeviceOpen(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setEcho(false, false);
    for (auto _ : state) {
        AudioDevice device;
        if (!device.open(1, CURBSIDE_SOURCE_DIR "/assets/audio.json")) state.SkipWithError("no dummy audio output");
        device.close();
    }
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_AudioDeviceOpen)->Unit(benchmark::kMillisecond);

// One frame's update with the music playing and one effect asked for in it (the busiest a frame of
// the game gets), and one with nothing asked for.
static void BM_AudioDeviceFrame(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setEcho(false, false);
    Engine engine;
    AudioDevice device;
    if (!device.open(1, CURBSIDE_SOURCE_DIR "/assets/audio.json")) {
        state.SkipWithError("no dummy audio output");
        return;
    }
    AudioSource& source = engine.createObject("Sound").addComponent<AudioSource>();
    source.clip = "music_menu";
    source.play();
    const bool effect = state.range(0) != 0;
    AudioClip click = "ui_click";
    for (auto _ : state) {
        if (effect) source.playOneShot(click);
        device.update();
    }
    device.close();
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_AudioDeviceFrame)->Arg(0)->Arg(1);

// The audio's work in a frame of driving: the player's engine at full throttle through the gears
// and eight traffic cars going by on both sides, their notes taken, placed and mixed into a
// frame's samples (update and pull on a buffer device, as the output would take them). Timed is the
// audio alone, not the frame of physics that moves the cars. With CURBSIDE_AUDIO_WAV naming a
// file, the first run's sound is written there (a drive of twelve seconds through three gears),
// and the drive has its events for listening to: the hand brake pulled at 6 s, braking hard from
// 7 s, a hit at 60 km/h at 9.5 s (the contact as the car hears it) and a passenger's hello at 10.5 s.
static void BM_AudioDriveFrame(benchmark::State& state) {
    Log::setEcho(false, false);
    Engine engine;
    AudioDevice device;
    if (!device.openBuffer(1, CURBSIDE_SOURCE_DIR "/assets/audio.json")) {
        state.SkipWithError("no clips");
        return;
    }
    SceneObject& road = engine.createObject("Road");
    road.setPosition({0, -0.5f, 0});
    road.addComponent<BoxCollider>().setSize({4000, 1, 4000});
    SceneObject& car = engine.createObject("Car");
    car.setPosition({0, 0.05f, 0});
    auto& body = car.addComponent<BoxCollider>();
    body.setSize({1.9f, 1.0f, 5.6f});
    body.setCentre({0, 0.95f, 0});
    car.addComponent<Rigidbody>();
    auto& controller = car.addComponent<VehicleController>();
    auto& engineSound = car.addComponent<EngineSound>();
    car.addComponent<RoadSound>();
    auto& impact = car.addComponent<ImpactSound>();
    auto& voice = car.addComponent<AudioSource>();
    engineSound.cylinders = 8;
    engineSound.pitch = 0.8f;  // the limousine's voice
    std::vector<SceneObject*> traffic;
    for (int k = 0; k < AudioDevice::kTrafficHeard; ++k) {
        SceneObject& t = engine.createObject("Traffic");
        auto& s = t.addComponent<EngineSound>();
        s.isTraffic = true;
        s.cylinders = 4;
        traffic.push_back(&t);
    }
    constexpr int kFrameSamples = AudioSynth::kSampleRate / 60;
    std::vector<std::int16_t> samples(2 * kFrameSamples);
    std::vector<std::int16_t> recording;
    const char* wav = std::getenv("CURBSIDE_AUDIO_WAV");
    engine.runFrames(90);
    int frame = 0;
    for (auto _ : state) {
        controller.accelForward = frame % (20 * 60) < 60 ? 0.0f : 1.0f;  // a second of idling first
        if (wav && frame < 12 * 60) {
            controller.handBrake = frame >= 6 * 60 && frame < 7 * 60;
            if (frame >= 6 * 60 && frame < 9 * 60) controller.accelForward = 0;
            controller.accelBack = frame >= 7 * 60 && frame < 9 * 60 ? 1.0f : 0.0f;
            if (frame == 19 * 30) {
                Collision hit;
                hit.point = car.position();
                hit.relativeSpeed = 60 / 3.6f;
                impact.onCollisionEnter(hit);
            }
            if (frame == 21 * 30) voice.playOneShot("voice_hello");
        }
        // Oncoming cars in the next lanes, passing every few seconds on either side.
        const Vec3 at = car.position();
        for (std::size_t k = 0; k < traffic.size(); ++k) {
            const float side = k % 2 == 0 ? 4.0f : -4.0f;
            const float along = 40 - std::fmod(static_cast<float>(frame) * 0.25f + static_cast<float>(k) * 11, 80.0f);
            traffic[k]->setPosition(at + Vec3{side, 0, along});
        }
        engine.runFrame();
        auto begin = std::chrono::steady_clock::now();
        device.update();
        device.pull(samples.data(), kFrameSamples);
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        if (wav && frame < 12 * 60) recording.insert(recording.end(), samples.begin(), samples.end());
        if (++frame % (20 * 60) == 0) {  // start the drive again
            controller.setSpeed(0);
            car.setPosition({0, 0.05f, 0});
        }
    }
    state.counters["engines"] = device.enginesHeard();
    state.counters["gear"] = controller.currentGear;
    if (wav && !recording.empty()) {
        const std::vector<std::uint8_t> file = AudioSynth::toWav(recording, AudioSynth::kSampleRate, 2);
        if (std::FILE* f = std::fopen(wav, "wb")) {
            std::fwrite(file.data(), 1, file.size(), f);
            std::fclose(f);
        }
    }
    device.close();
}
BENCHMARK(BM_AudioDriveFrame)->UseManualTime()->Iterations(1200)->Unit(benchmark::kMicrosecond);
