// The player's car heard on the road, read from the audio device's buffer: the tyres squeal only
// once they slide past the threshold, the hand brake skids, the ground is heard on dirt and grass,
// the wind rises with speed, and each contact sounds once, a hard one louder than a touch.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/desktop/audio/SpectrumProbe.h"
#include "platform/vehicle/FlatRoadLimo.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/audio/AudioDevice.h"
#include "platform/media/AudioSource.h"
#include "platform/media/MeshRenderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"
#include "vehicle/ImpactSound.h"
#include "vehicle/RoadSound.h"

namespace {
constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;

struct RoadSoundTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    AudioDevice device;
    std::vector<std::int16_t> recorded;

    void SetUp() override {
        Log::setEcho(false, false);
        ASSERT_TRUE(device.openBuffer(1, CURBSIDE_SOURCE_DIR "/assets/audio.json"));
    }
    void TearDown() override { Log::setEcho(true, false); }
    void frame() {
        engine.runFrame();
        device.update();
        const std::size_t at = recorded.size();
        recorded.resize(at + 2 * kFrameSamples);
        device.pull(recorded.data() + at, kFrameSamples);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    std::vector<float> last(int samples) const {
        std::span<const std::int16_t> all(recorded);
        return SpectrumProbe::channel(all.subspan(all.size() - 2 * static_cast<std::size_t>(samples)));
    }
    VehicleController& car() {
        VehicleController& limo = flatRoadLimo(engine);
        limo.object().addComponent<RoadSound>();
        limo.object().addComponent<ImpactSound>();
        return limo;
    }
};
}  // namespace

// Up to speed in a straight line the tyres grip and nothing squeals; thrown into full lock they
// slide, and the squeal's ring stands out of the mix.
TEST_F(RoadSoundTest, TheTyresSquealOnlyPastTheSlipThreshold) {
    VehicleController& limo = car();
    const RoadSound& road = *limo.object().getComponent<RoadSound>();
    frames(60);
    limo.accelForward = 1;
    while (limo.speed() < 60) frame();
    frames(10);
    EXPECT_LT(limo.tyreSlip, road.squealSlip);
    EXPECT_EQ(road.squealLevel, 0);
    const double gripping = SpectrumProbe::amplitudeAt(last(4096), 1150, kRate);
    limo.steer = 1;
    frames(20);
    EXPECT_GT(limo.tyreSlip, road.squealSlip);
    EXPECT_GT(road.squealLevel, 0.1f);
    const double sliding = SpectrumProbe::amplitudeAt(last(4096), 1150, kRate);
    EXPECT_GT(sliding, 4 * gripping + 0.002) << gripping << " " << sliding;
    // Louder the more they slide, silent up to the threshold.
    EXPECT_EQ(RoadSound::squealFor(0.15f, 0.15f, 0.7f), 0);
    EXPECT_EQ(RoadSound::squealFor(0.1f, 0.15f, 0.7f), 0);
    EXPECT_LT(RoadSound::squealFor(0.3f, 0.15f, 0.7f), RoadSound::squealFor(0.6f, 0.15f, 0.7f));
    EXPECT_FLOAT_EQ(RoadSound::squealFor(1, 0.15f, 0.7f), 0.7f);
}

TEST_F(RoadSoundTest, TheHandBrakeSkidsWhileTheCarRollsAndTheWindRisesWithSpeed) {
    VehicleController& limo = car();
    const RoadSound& road = *limo.object().getComponent<RoadSound>();
    frames(60);
    limo.handBrake = true;
    frames(10);
    EXPECT_EQ(road.skidLevel, 0) << "at rest";
    limo.handBrake = false;
    limo.accelForward = 1;
    while (limo.speed() < 50) frame();
    const float windAt50 = road.windLevel;
    const double quiet = SpectrumProbe::rms(last(4096));
    while (limo.speed() < 100) frame();
    EXPECT_GT(road.windLevel, 2 * windAt50);
    EXPECT_GT(windAt50, 0);
    EXPECT_GT(SpectrumProbe::rms(last(4096)), quiet);
    limo.accelForward = 0;
    limo.handBrake = true;
    frames(10);
    EXPECT_GT(road.skidLevel, 0.3f);
    EXPECT_GT(SpectrumProbe::amplitudeAt(last(4096), 520, kRate), 0.002);
    EXPECT_EQ(RoadSound::windFor(15, 20, 160, 0.45f), 0);
}

// A layer coming in or going out rises or falls over a few milliseconds instead of in one step
// (a click): heard on a skid of one steady level, where any step is the layer's gain changing.
TEST_F(RoadSoundTest, ALayerStartsAndStopsWithoutAStep) {
    constexpr std::int16_t kLevel = 16000;
    AudioClipSpec steady;
    steady.name = "fx_skid";
    steady.kind = AudioClipSpec::Kind::Wav;
    steady.samples.assign(kRate, kLevel);
    steady.loop = steady.effect = true;
    ASSERT_TRUE(device.openBuffer(1, std::vector<AudioClipSpec>{steady}));
    VehicleController& limo = car();
    RoadSound& road = *limo.object().getComponent<RoadSound>();
    frames(60);
    limo.accelForward = 1;
    while (limo.speed() < 50) frame();
    limo.accelForward = 0;
    recorded.clear();
    limo.handBrake = true;  // starts
    frames(5);
    EXPECT_GT(road.skidLevel, 0.4f);
    limo.handBrake = false;  // stops
    frames(5);
    limo.handBrake = true;
    frames(5);
    road.setEnabled(false);  // stops with the behaviour
    frames(5);
    const std::vector<float> heard = SpectrumProbe::channel(recorded);
    float loudest = 0, steepest = 0;
    for (std::size_t i = 1; i < heard.size(); ++i) {
        loudest = std::max(loudest, std::abs(heard[i]));
        steepest = std::max(steepest, std::abs(heard[i] - heard[i - 1]));
    }
    EXPECT_GT(loudest, 0.4f * kLevel / 32768);
    EXPECT_EQ(std::abs(heard.back()), 0.0f);
    // The most a few milliseconds' ramp moves a sample, with a little for rounding.
    const float ramp = static_cast<float>(kLevel) / 32768 / (AudioMixer::kRampSeconds * kRate);
    EXPECT_LE(steepest, 1.05f * ramp + 2.0f / 32768) << "a step of " << steepest * 32768;
}

struct GroundTest : RoadSoundTest, ::testing::WithParamInterface<const char*> {};

TEST_P(GroundTest, TheGroundIsHeardOnDirtAndGrassAndNotOnTheRoad) {
    const std::string ground = GetParam();
    VehicleController& limo = flatRoadLimo(engine);
    const RoadSound& road = limo.object().addComponent<RoadSound>();
    engine.findRoot("Road")->addComponent<MeshRenderer>().setMaterialName(ground);
    frames(60);
    limo.accelForward = 1;
    while (limo.speed() < 30) frame();
    EXPECT_EQ(road.dirtLevel > 0.1f, ground == "Dirt");
    EXPECT_EQ(road.grassLevel > 0.1f, ground == "Meadow");
    if (ground == "Asphalt") EXPECT_EQ(road.dirtLevel + road.grassLevel, 0);
}
INSTANTIATE_TEST_SUITE_P(Grounds, GroundTest, ::testing::Values("Dirt", "Meadow", "Asphalt"));

// Each contact as it begins is one impact, chosen by how hard the car met the thing and as loud:
// at 60 km/h a bang with glass, well above the tap of 10 km/h.
TEST_F(RoadSoundTest, EachContactSoundsOnceAHardOneLouderThanATouch) {
    VehicleController& limo = car();
    ImpactSound& impact = *limo.object().getComponent<ImpactSound>();
    frames(30);
    auto hit = [&](float kmh) {
        frames(60);  // the last one has died away
        Collision c;
        c.point = limo.object().position();
        c.relativeSpeed = kmh / 3.6f;
        impact.onCollisionEnter(c);
        frames(6);
        return SpectrumProbe::rms(last(6 * kFrameSamples));
    };
    const double touch = hit(10);
    EXPECT_EQ(impact.lastClip, "fx_impact_tap");
    EXPECT_EQ(impact.impacts, 1);
    const double hard = hit(60);
    EXPECT_EQ(impact.lastClip, "fx_impact_glass");
    EXPECT_EQ(impact.impacts, 2);
    EXPECT_GT(hard, 3 * touch) << touch << " " << hard;
    EXPECT_GT(touch, 0.001);
    hit(1);  // resting against something is not heard
    EXPECT_EQ(impact.impacts, 2);
}
