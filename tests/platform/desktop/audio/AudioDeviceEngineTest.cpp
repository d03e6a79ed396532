// The cars' engines as the audio device makes them, read from its buffer: the player's engine
// climbing through the gears and dropping at each shift, the other cars placed around it, and
// the music and effects volumes, the ducking, the pause and the limiter on the finished mix.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "SpectrumProbe.h"
#include "platform/vehicle/FlatRoadLimo.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/audio/AudioDevice.h"
#include "platform/media/AudioSource.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Constants.h"
#include "vehicle/EngineSound.h"

namespace {
using Spec = AudioClipSpec;
constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

Spec tone(const char* name, float frequency, float volume, bool loop = false, bool voice = false) {
    Spec s;
    s.name = name;
    s.frequency = frequency;
    s.seconds = 10;
    s.volume = volume;
    s.loop = loop;
    s.voice = voice;
    return s;
}

struct BufferTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    AudioDevice device;
    std::vector<std::int16_t> recorded;  // interleaved stereo, every frame's samples

    void SetUp() override {
        Log::setEcho(false, false);
        ASSERT_TRUE(device.openBuffer(1, {tone("music", 220, 0.3f, true), tone("horn", 400, 0.3f),
                                          tone("hello", 1000, 0.3f, false, true)}));
        ASSERT_TRUE(device.onBuffer());
    }
    void TearDown() override { Log::setEcho(true, false); }
    // One frame of the game and of its sound.
    void frame() {
        engine.runFrame();
        device.update();
        pull(kFrameSamples);
    }
    void pull(int frames) {
        const std::size_t at = recorded.size();
        recorded.resize(at + 2 * static_cast<std::size_t>(frames));
        device.pull(recorded.data() + at, frames);
    }
    // The last `frames` frames recorded, mono, left or right.
    std::vector<float> last(int frames, SpectrumProbe::Side side = SpectrumProbe::Side::Both) const {
        std::span<const std::int16_t> all(recorded);
        return SpectrumProbe::channel(all.subspan(all.size() - 2 * static_cast<std::size_t>(frames)), side);
    }
    std::vector<float> window(std::size_t firstFrame, int frames) const {
        std::span<const std::int16_t> all(recorded);
        return SpectrumProbe::channel(all.subspan(firstFrame * 2, 2 * static_cast<std::size_t>(frames)));
    }
    // The player's car on its road, with an eight-cylinder engine: 53 firings a second at idle.
    VehicleController& car() {
        VehicleController& controller = flatRoadLimo(engine);
        controller.object().addComponent<EngineSound>().cylinders = 8;
        return controller;
    }
    EngineSound& trafficCar(Vec3 at) {
        SceneObject& o = engine.createObject("Traffic");
        o.setPosition(at);
        auto& sound = o.addComponent<EngineSound>();
        sound.isTraffic = true;
        return sound;
    }
};
}  // namespace

TEST_F(BufferTest, TheEnginesNoteClimbsThroughEachGearAndDropsAtEachShift) {
    VehicleController& limo = car();
    const EngineSound& sound = *limo.object().getComponent<EngineSound>();
    for (int i = 0; i < 90; ++i) frame();  // settles on its springs, idling
    EXPECT_NEAR(SpectrumProbe::strongest(last(8192), 20, 400, kRate), sound.firingHz, 2.0);
    EXPECT_NEAR(sound.firingHz, limo.idleRpm / 60 * 4, 1.0f);
    EXPECT_GT(SpectrumProbe::rms(last(8192)), 0.01) << "heard at rest";

    // Full throttle until third gear has run a second; each frame's revolutions and gear are kept.
    const std::size_t start = recorded.size() / 2;
    std::vector<float> firing;
    std::vector<int> gear;
    limo.accelForward = 1;
    for (int i = 0; i < 40 * 60; ++i) {
        frame();
        firing.push_back(sound.firingHz);
        gear.push_back(limo.currentGear);
        if (limo.currentGear >= 3 && std::count(gear.begin(), gear.end(), 3) > 60) break;
    }
    ASSERT_GE(gear.back(), 3) << "third gear within 40 s";

    // The strongest partial of a 2048-sample stretch ending at frame `f` (of the drive).
    auto peakBefore = [&](std::size_t f) {
        return SpectrumProbe::strongest(window(start + (f + 1) * kFrameSamples - 2048, 2048), 20, 500, kRate);
    };
    std::size_t from = 30;  // half a second after the pedal went down
    for (int g = 1; g <= 2; ++g) {
        const auto shift = static_cast<std::size_t>(std::find(gear.begin(), gear.end(), g + 1) - gear.begin());
        SCOPED_TRACE(testing::Message() << "gear " << g << ", shift at frame " << shift);
        ASSERT_GT(shift, from + 20);
        // Across the gear the note rises with the revolutions, at the firing frequency.
        double previous = 0;
        for (int k = 1; k <= 4; ++k) {
            const std::size_t f = from + (shift - 4 - from) * static_cast<std::size_t>(k) / 4;
            const double peak = peakBefore(f);
            EXPECT_NEAR(peak, firing[f], 0.08 * firing[f]) << "frame " << f;
            EXPECT_GT(peak, previous) << "frame " << f;
            previous = peak;
        }
        // A fifth of a second after the shift it is well down.
        const double after = peakBefore(shift + 12);
        EXPECT_LT(after, 0.8 * previous);
        EXPECT_NEAR(after, firing[shift + 12], 0.08 * firing[shift + 12]);
        from = shift + 12;
    }
}

TEST_F(BufferTest, NoEngineIsHeardWithTheSoundSwitchedOffOrWhileTimeStandsStill) {
    for (bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "sound off" : "time stopped");
        Constants::setSound(switchedOff ? 1 : 0);
        car();
        if (!switchedOff) Time::setTimeScale(0);
        for (int i = 0; i < 40; ++i) frame();
        EXPECT_EQ(SpectrumProbe::rms(last(kFrameSamples * 10)), 0);
        EXPECT_EQ(device.enginesHeard(), 0);
        Time::setTimeScale(1);
        engine.clearAll();
        run.again();
    }
}

TEST_F(BufferTest, OtherCarsAreHeardPannedAndQuieterWithDistanceTheNearestEightAtMost) {
    VehicleController& limo = car();
    limo.object().getComponent<EngineSound>()->volume = 0;  // the listener, silent itself
    // Facing +z, the car's right is +x.
    EngineSound& right = trafficCar({10, 0, 0});
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(device.enginesHeard(), 2);
    const double leftNear = SpectrumProbe::rms(last(8192, SpectrumProbe::Side::Left));
    const double rightNear = SpectrumProbe::rms(last(8192, SpectrumProbe::Side::Right));
    EXPECT_GT(rightNear, 3 * leftNear);
    EXPECT_GT(rightNear, 0.005);

    right.object().setPosition({30, 0, 0});
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_LT(SpectrumProbe::rms(last(8192, SpectrumProbe::Side::Right)), 0.5 * rightNear);
    right.object().setPosition({0, 0, -30});  // behind: both ears alike
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(SpectrumProbe::rms(last(8192, SpectrumProbe::Side::Left)),
                SpectrumProbe::rms(last(8192, SpectrumProbe::Side::Right)), 1e-4);
    right.object().setPosition({70, 0, 0});  // out of hearing
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(device.enginesHeard(), 1);
    EXPECT_EQ(SpectrumProbe::rms(last(kFrameSamples)), 0);

    // Twelve cars about: the nearest eight are heard, whichever order they come in.
    std::vector<EngineSound*> crowd;
    for (int k = 0; k < 12; ++k) crowd.push_back(&trafficCar({0, 0, static_cast<float>((k * 7) % 12) * 4 + 6}));
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_EQ(device.enginesHeard(), 1 + AudioDevice::kTrafficHeard);
    int sounding = 0;
    for (int v = 1; v < AudioMixer::kEngineVoices; ++v) sounding += device.engineLevel(v) > 0;
    EXPECT_EQ(sounding, AudioDevice::kTrafficHeard);
}

TEST_F(BufferTest, MusicAndEffectsVolumesAreTheirOwnAndTheEnginesDuckUnderAVoice) {
    AudioSource& s = engine.createObject("Sound").addComponent<AudioSource>();
    s.clip = "music";
    s.play();
    s.playOneShot("horn");
    device.update();
    auto levels = [&] {
        pull(8192);
        const std::vector<float> mono = last(8192);
        return std::pair{SpectrumProbe::amplitudeAt(mono, 220, kRate), SpectrumProbe::amplitudeAt(mono, 400, kRate)};
    };
    auto [music, effect] = levels();
    EXPECT_NEAR(music, 0.3, 0.01);
    EXPECT_NEAR(effect, 0.3, 0.01);

    struct Case {
        float musicVolume, effectsVolume, music, effect;
    };
    for (Case c : {Case{0.25f, 1, 0.075f, 0.3f}, Case{1, 1, 0.3f, 0.3f}, Case{1, 0, 0.3f, 0}, Case{0, 0.5f, 0, 0.15f},
                   Case{1, 1, 0.3f, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.musicVolume << ", effects " << c.effectsVolume);
        device.setMusicVolume(c.musicVolume);
        device.setEffectsVolume(c.effectsVolume);
        device.update();
        auto [m, e] = levels();
        EXPECT_NEAR(m, c.music, 0.01);
        EXPECT_NEAR(e, c.effect, 0.01);
    }

    // Paused, the mix is silent and holds; it goes on where it was.
    device.setPaused(true);
    pull(4096);
    EXPECT_EQ(SpectrumProbe::rms(last(4096)), 0);
    device.setPaused(false);
    EXPECT_NEAR(levels().first, 0.3, 0.01);
    s.stop();

    // An engine note, first alone and then under a spoken line.
    int owner = 0;
    EngineNote note;
    note.owner = &owner;
    note.firingHz = 90;
    note.volume = 0.5f;
    note.roughness = 0;
    auto engineLevel = [&] {
        for (int i = 0; i < 30; ++i) {
            device.engineNote(note);
            device.update();
            pull(kFrameSamples);
        }
        return SpectrumProbe::amplitudeAt(last(8192), 90, kRate);
    };
    const double alone = engineLevel();
    EXPECT_GT(alone, 0.02);
    s.playOneShot("hello");
    EXPECT_NEAR(engineLevel() / alone, AudioMixer::kDuck, 0.03);
    device.setEffectsVolume(0.5f);  // the engines count as effects
    EXPECT_NEAR(engineLevel() / alone, 0.5 * AudioMixer::kDuck, 0.03);
}

TEST_F(BufferTest, TheLimiterKeepsAPileOfEffectsBelowFullScale) {
    AudioSource& s = engine.createObject("Sound").addComponent<AudioSource>();
    for (int i = 0; i < AudioDevice::kEffectChannels; ++i) s.playOneShot("horn");
    device.update();
    pull(4096);
    int peak = 0;
    for (std::int16_t v : recorded) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 0.8 * 32767);
    EXPECT_LT(peak, 32767);
}
