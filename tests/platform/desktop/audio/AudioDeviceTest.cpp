// The window's audio device on SDL's dummy output: what each channel plays after the frame that
// asked for it, and the silent game when there is no output at all.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/desktop/audio/AudioDevice.h"
#include "platform/desktop/audio/AudioSynth.h"
#include "platform/media/AudioSource.h"
#include "platform/prefs/Prefs.h"
#include "state/Constants.h"

namespace {
using Spec = AudioClipSpec;

// Long clips, so none ends on the dummy output's own clock while a test looks at it.
Spec longTone(const char* name, float frequency, bool loop = false) {
    Spec s;
    s.name = name;
    s.kind = Spec::Kind::Tone;
    s.frequency = frequency;
    s.seconds = 10;
    s.volume = 0.5f;
    s.loop = loop;
    return s;
}

const std::vector<Spec>& testClips() {
    static const std::vector<Spec> clips = {longTone("music", 220, true), longTone("theme", 330), longTone("horn", 400),
                                            longTone("click", 1200)};
    return clips;
}

// A sound controller with its audio source, its music "music" and its click "click".
SoundController& makeSoundController(Engine& engine) {
    auto& o = engine.createObject("SoundController");
    o.setActive(false);
    o.addComponent<AudioSource>();
    auto& sound = o.addComponent<SoundController>();
    sound.menu_music_clip = "music";
    sound.ingame_music_clip = "music";
    sound.btn_sound_clip = "click";
    o.setActive(true);
    return sound;
}

// SDL's audio output chosen for the test, and the log kept off the terminal.
struct Output {
    explicit Output(const char* driver) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        Log::setEcho(false, false);
    }
    ~Output() {
        unsetenv("SDL_AUDIODRIVER");
        Log::setEcho(true, false);
    }
};

struct AudioDeviceTest : ::testing::Test {
    FreshRun run;
    Output output{"dummy"};
    Engine engine;
    AudioDevice device;

    void SetUp() override { ASSERT_TRUE(device.open(1, testClips())); }
    AudioSource& source(const char* name = "Sound") { return engine.createObject(name).addComponent<AudioSource>(); }
    int effectsSounding() const {
        int n = 0;
        for (int ch = AudioDevice::kSourceChannels; ch < AudioDevice::kChannels; ++ch)
            n += !device.channelClip(ch).empty();
        return n;
    }
};
}  // namespace

TEST_F(AudioDeviceTest, ASourcesClipHasItsOwnChannelAndLoopsWhenTheClipOrSourceSays) {
    EXPECT_EQ(AudioSink::current(), &device);
    AudioSource& s = source();
    s.clip = "music";
    s.play();
    EXPECT_EQ(device.soundingChannels(), 0);  // heard from the frame's update on
    device.update();
    int ch = device.sourceChannel(s);
    ASSERT_GE(ch, 0);
    ASSERT_LT(ch, AudioDevice::kSourceChannels);
    EXPECT_EQ(device.channelClip(ch), "music");
    EXPECT_TRUE(device.channelLoops(ch));  // the clip loops

    s.clip = "theme";  // a jingle replaces the music, once, on a channel of its own while the music fades
    s.play();
    device.update();
    EXPECT_EQ(device.channelClip(ch), "");
    ch = device.sourceChannel(s);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(device.channelClip(ch), "theme");
    EXPECT_FALSE(device.channelLoops(ch));
    s.loop = true;  // the source loops whatever it plays
    s.play();
    device.update();
    ch = device.sourceChannel(s);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(device.channelLoops(ch));

    s.stop();
    device.update();
    EXPECT_EQ(device.channelClip(ch), "");
    EXPECT_EQ(device.sourceChannel(s), -1);
    EXPECT_EQ(device.soundingChannels(), 0);
}

TEST_F(AudioDeviceTest, EffectsOverlapTheMusicAndEachOtherTheOldestGivingWay) {
    AudioSource& s = source();
    s.clip = "music";
    s.play();
    s.playOneShot("horn");
    s.playOneShot("horn");
    AudioSource::playClipAtPoint("click", {1, 2, 3}, 0.5f);
    device.update();
    EXPECT_EQ(device.soundingChannels(), 4);
    EXPECT_EQ(effectsSounding(), 3);
    EXPECT_EQ(device.channelClip(device.sourceChannel(s)), "music");  // effects leave the music alone

    for (int i = 0; i < AudioDevice::kEffectChannels + 3; ++i) s.playOneShot("click");
    device.update();
    EXPECT_EQ(effectsSounding(), AudioDevice::kEffectChannels);
    for (int ch = AudioDevice::kSourceChannels; ch < AudioDevice::kChannels; ++ch)
        EXPECT_EQ(device.channelClip(ch), "click") << "channel " << ch;
    EXPECT_EQ(device.channelClip(device.sourceChannel(s)), "music");
}

TEST_F(AudioDeviceTest, VolumeAndMuteAreFollowedFromFrameToFrame) {
    AudioSource& s = source();
    s.volume = 0.5f;
    s.clip = "music";
    s.play();
    s.playOneShot("horn", 0.5f);
    device.update();
    int music = device.sourceChannel(s);
    int effect = -1;
    for (int ch = AudioDevice::kSourceChannels; ch < AudioDevice::kChannels; ++ch)
        if (device.channelClip(ch) == "horn") effect = ch;
    ASSERT_GE(effect, 0);
    EXPECT_FLOAT_EQ(device.channelGain(music), 0.5f);
    EXPECT_FLOAT_EQ(device.channelGain(effect), 0.25f);

    s.mute = true;  // still playing, silently
    device.update();
    EXPECT_EQ(device.channelGain(music), 0);
    EXPECT_EQ(device.channelGain(effect), 0);
    EXPECT_EQ(device.channelClip(music), "music");
    s.mute = false;
    s.volume = 1;
    device.update();
    EXPECT_FLOAT_EQ(device.channelGain(music), 1);

    // The player's volume is over everything, and heard at once.
    device.setVolume(0.25f);
    EXPECT_FLOAT_EQ(device.volume(), 0.25f);
}

TEST_F(AudioDeviceTest, PausedEverythingHoldsAndMusicAskedForMeanwhileStartsOnResume) {
    AudioSource& menu = source("Menu");
    menu.clip = "music";
    menu.play();
    device.update();
    int ch = device.sourceChannel(menu);

    device.setPaused(true);
    EXPECT_TRUE(device.paused());
    AudioSource& other = source("Other");
    other.clip = "theme";
    other.play();
    other.playOneShot("horn");
    device.update();
    EXPECT_EQ(effectsSounding(), 0);  // an effect is of its moment: dropped
    int late = device.sourceChannel(other);
    ASSERT_GE(late, 0);
    EXPECT_EQ(device.channelClip(late), "");
    device.update();  // a paused channel is not taken for an ended one
    EXPECT_EQ(device.sourceChannel(menu), ch);

    device.setPaused(false);
    EXPECT_FALSE(device.paused());
    EXPECT_EQ(device.channelClip(ch), "music");
    EXPECT_EQ(device.channelClip(late), "theme");
}

TEST_F(AudioDeviceTest, ADestroyedSourceFallsSilentAndIsForgotten) {
    auto& o = engine.createObject("Sound");
    AudioSource& s = o.addComponent<AudioSource>();
    s.clip = "music";
    s.play();
    s.playOneShot("horn");
    device.update();
    EXPECT_EQ(device.soundingChannels(), 2);
    s.playOneShot("click");  // queued, then its source goes
    Object::destroy(o);
    engine.runFrame();
    device.update();
    EXPECT_EQ(device.soundingChannels(), 0);
}

TEST_F(AudioDeviceTest, TheSoundAndMusicSwitchesAreObeyedAtOnce) {
    SoundController& sound = makeSoundController(engine);
    AudioSource& s = *sound.object().getComponent<AudioSource>();

    sound.MenuMusicPlay();
    sound.ButtonSoundPlay();
    device.update();
    EXPECT_EQ(device.channelClip(device.sourceChannel(s)), "music");
    EXPECT_EQ(effectsSounding(), 1);

    Constants::setMusic(1);  // as the options panel switches music off
    sound.StopMusicCheck();
    Constants::setSound(1);
    sound.ButtonSoundPlay();
    device.update();
    EXPECT_EQ(device.sourceChannel(s), -1);
    EXPECT_EQ(effectsSounding(), 1);  // no second click

    Constants::setMusic(0);
    sound.MenuMusicPlay();
    device.update();
    EXPECT_EQ(device.channelClip(device.sourceChannel(s)), "music");
}

TEST_F(AudioDeviceTest, AnUnknownClipIsReportedOnceAndStaysSilent) {
    LogCapture log;
    AudioSource& s = source();
    s.playOneShot("nope");
    s.playOneShot("nope");
    s.clip = "nope";
    s.play();
    device.update();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.containsError("audio: no clip named 'nope'"));
    EXPECT_EQ(device.soundingChannels(), 0);
}

// Every change of what a source plays is a ramp of a few milliseconds, not a step (a click):
// heard on clips of one steady level each, where any step is a channel's gain changing. Changing
// the clip fades the old one out while the new one comes in, so at most two ramps move at once.
TEST(AudioDevice, StartingChangingTurningAndStoppingAClipNeverStepTheSound) {
    Log::setEcho(false, false);
    auto steady = [](const char* name, std::int16_t level) {
        Spec s;
        s.name = name;
        s.kind = Spec::Kind::Wav;
        s.samples.assign(AudioSynth::kSampleRate, level);
        s.loop = true;
        return s;
    };
    Engine engine;
    AudioDevice device;
    ASSERT_TRUE(device.openBuffer(1, std::vector<Spec>{steady("low", 8000), steady("high", 16000)}));
    AudioSource& s = engine.createObject("Sound").addComponent<AudioSource>();
    std::vector<std::int16_t> heard;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            device.update();
            const std::size_t at = heard.size();
            heard.resize(at + 2 * 735);
            device.pull(heard.data() + at, 735);
        }
    };
    frames(2);
    const std::vector<std::function<void()>> changes = {
        [&] { s.clip = "low"; s.play(); },    // starts
        [&] { s.volume = 0.3f; },            // turned down
        [&] { s.clip = "high"; s.play(); },  // another clip
        [&] { s.volume = 1; },               // turned up
        [&] { s.stop(); },                   // stops
    };
    for (const auto& change : changes) {
        change();
        frames(3);
    }
    int steepest = 0, loudest = 0;
    for (std::size_t i = 2; i < heard.size(); i += 2) {
        steepest = std::max(steepest, std::abs(heard[i] - heard[i - 2]));
        loudest = std::max(loudest, std::abs(static_cast<int>(heard[i])));
    }
    EXPECT_GT(loudest, 15000);
    EXPECT_EQ(heard.back(), 0);
    const double ramp = (8000.0 + 16000.0) / (AudioMixer::kRampSeconds * AudioSynth::kSampleRate);
    EXPECT_LE(steepest, 1.05 * ramp + 2) << "a step of " << steepest;
    Log::setEcho(true, false);
}

TEST(AudioDevice, TheLimiterBendsPeaksInsteadOfClipping) {
    EXPECT_FLOAT_EQ(AudioDevice::softLimit(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(AudioDevice::softLimit(-0.8f), -0.8f);
    float last = 0.8f;
    // The mix reaches it at most twice full scale (two channels' worth of headroom).
    for (float x : {0.85f, 1.0f, 1.5f, 2.0f}) {
        float y = AudioDevice::softLimit(x);
        EXPECT_GT(y, last) << x;  // louder stays louder
        EXPECT_LT(y, 1.0f) << x;
        EXPECT_FLOAT_EQ(AudioDevice::softLimit(-x), -y);
        last = y;
    }
    EXPECT_LE(AudioDevice::softLimit(40.0f), 1.0f);
}

TEST(AudioDevice, TheGamesClipsAreAllMade) {
    Output output("dummy");
    AudioDevice device;
    ASSERT_TRUE(device.open(0.8f, CURBSIDE_SOURCE_DIR "/assets/audio.json"));
    for (const char* clip : {"music_menu", "music_city", "ui_click", "jingle_level_complete", "fx_crash",
                             "voice_arrived", "fx_horn_double"})
        EXPECT_TRUE(device.hasClip(clip)) << clip;
    EXPECT_FLOAT_EQ(device.volume(), 0.8f);
    device.close();
    EXPECT_EQ(AudioSink::current(), nullptr);
}

TEST(AudioDevice, BadClipContentKeepsTheDeviceClosedWithOneError) {
    Output output("dummy");
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.open(1, "/no/such/audio.json"));
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(AudioSink::current(), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(
        log.lines()[0].text,
        "audio: /no/such/audio.json: cannot be read (no such file or directory); the game plays on without sound");
}

TEST(AudioDevice, NoOutputGivesOneWarningLineAndASilentGame) {
    FreshRun run;
    Output output("no-such-driver");
    Engine engine;
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.open(1, testClips()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning) << "the game plays on as meant: not an error";
    EXPECT_NE(log.lines()[0].text.find("audio: no sound device ("), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find("the game plays on without sound"), std::string::npos);
    EXPECT_EQ(AudioSink::current(), nullptr);

    // The game goes on as headless: every play is recorded, nothing is heard, nothing more is said.
    SoundController& sound = makeSoundController(engine);
    sound.IngameMusicPlay();
    sound.ButtonSoundPlay();
    device.setPaused(true);
    device.setVolume(0.5f);
    for (int i = 0; i < 3; ++i) {
        engine.runFrame();
        device.update();
    }
    EXPECT_EQ(sound.object().getComponent<AudioSource>()->lastPlayed, "click");
    EXPECT_EQ(device.soundingChannels(), 0);
    EXPECT_EQ(log.lines().size(), 1u);
    device.close();
}

TEST(AudioDevice, NoSoundCardOnAlsaStillSaysOnlyOneLine) {
    // A PCM that exists nowhere fails on every machine, sound card or not; everything written to
    // stderr meanwhile (ALSA's own complaints included) is counted.
    Output output("alsa");
    setenv("AUDIODEV", "curbside_no_such_pcm", 1);
    Log::setEcho(true, false);
    std::FILE* captured = std::tmpfile();
    ASSERT_TRUE(captured);
    std::fflush(stderr);
    int saved = dup(2);
    dup2(fileno(captured), 2);
    bool opened = false;
    {
        AudioDevice device;
        opened = device.open(1, testClips());
    }
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    unsetenv("AUDIODEV");
    EXPECT_FALSE(opened);
    std::rewind(captured);
    std::string text;
    for (int c; (c = std::fgetc(captured)) != EOF;) text += static_cast<char>(c);
    std::fclose(captured);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find("the game plays on without sound"), std::string::npos) << text;
}
