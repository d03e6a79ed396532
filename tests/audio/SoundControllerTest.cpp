// The one surviving sound controller, the two switches, and the greeting rule.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <set>

#include "audio/SoundController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSource.h"
#include "state/Constants.h"

namespace {
// Drives a SoundController through its public calls and reads the outcome from the AudioSource on
// the same object, from the log and from the engine. make builds each controller with a full set
// of clips, and src fetches the source whose clip, history and isPlaying the tests compare. The
// music and sound switches in Constants are shared state, where 0 means on and 1 means off. Each
// test starts with its own FreshRun and Engine.
struct SoundControllerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    SoundController& make(const char* name = "Sound") {
        auto& o = engine.createObject(name);
        // The object stays inactive while the clips and lists are filled in, so the controller
        // first becomes active with its setup complete.
        o.setActive(false);
        auto& src = o.addComponent<AudioSource>();
        (void)src;
        auto& s = o.addComponent<SoundController>();
        s.menu_music_clip = "menu";
        s.ingame_music_clip = "ingame";
        s.btn_sound_clip = "click";
        s.level_complete = "jingle-win";
        s.game_over = "jingle-lose";
        s.carCrash = "crash";
        s.GreetingSoundsList = {"g0", "g1", "g2", "g3", "g4"};
        s.CrashSoundsList = {"c0", "c1"};
        s.TrafficSoundsList = {"t0"};
        o.setActive(true);
        return s;
    }
    static AudioSource& src(SoundController& s) { return *s.object().getComponent<AudioSource>(); }
};
}  // namespace

TEST_F(SoundControllerTest, MusicOffMakesMusicOperationsDoNothingAndStopMusicCheckStops) {
    auto& s = make();
    s.IngameMusicPlay();
    EXPECT_TRUE(src(s).isPlaying);
    Constants::setMusic(1);
    LogCapture log;
    s.MenuMusicPlay();
    s.LevelCompleteSound();
    s.GameOverSound();
    EXPECT_EQ(src(s).clip, "ingame");  // a playing clip is not stopped
    EXPECT_TRUE(log.lines().empty());
    s.StopMusicCheck();
    EXPECT_FALSE(src(s).isPlaying);
    Constants::setMusic(0);
    // The same call that stopped the music starts the menu clip once the switch is back at 0.
    s.StopMusicCheck();
    EXPECT_EQ(src(s).clip, "menu");
    EXPECT_TRUE(log.contains("menu music"));
}

TEST_F(SoundControllerTest, SoundOffSilencesEffectsButNotMusic) {
    auto& s = make();
    Constants::setSound(1);
    s.ButtonSoundPlay();
    s.CrashSound();
    s.GreetingSound(4);
    EXPECT_TRUE(src(s).history.empty());
    // The jingle obeys the music switch, so it is heard although sound is off.
    s.LevelCompleteSound();
    EXPECT_EQ(src(s).clip, "jingle-win");
    Constants::setSound(0);
    s.ButtonSoundPlay();
    EXPECT_EQ(src(s).lastPlayed, "click");
}

TEST_F(SoundControllerTest, RandomGreetingNeverPlaysTheLastAndFourIsPlayedByNumber) {
    auto& s = make();
    // A fixed seed makes the draws repeatable, and 200 of them over four clips leave practically
    // no chance that one is missed.
    Random::seed(7);
    std::set<std::string> heard;
    for (int i = 0; i < 200; ++i) {
        s.GreetingSound(-1);
        heard.insert(src(s).lastPlayed);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"g0", "g1", "g2", "g3"}));
    s.GreetingSound(4);
    EXPECT_EQ(src(s).lastPlayed, "g4");
    // With two entries, leaving out the last leaves only "a", so each draw has a certain result.
    s.GreetingSoundsList = {"a", "b"};
    for (int i = 0; i < 20; ++i) {
        s.GreetingSound(-1);
        EXPECT_EQ(src(s).lastPlayed, "a");
    }
}

TEST_F(SoundControllerTest, BadListsAndUnsetClipsSkipThePlayWithAnError) {
    auto& s = make();
    s.CrashSoundsList.clear();
    s.game_over.clear();
    LogCapture log;
    s.CrashSound();
    s.GreetingSound(9);
    s.GameOverSound();
    // One error for each bad call: an empty crash list, index 9 in a list of five, and an empty
    // clip name.
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(src(s).history.empty() || src(s).history.back().clip != "");
}

TEST_F(SoundControllerTest, OnlyTheFirstControllerSurvivesAndKeepsPlayingAcrossLoads) {
    auto& first = make("First");
    first.MenuMusicPlay();
    engine.installScene({}, "Next", 1);
    auto& second = make("Second");
    // The Ref is taken before the frame that destroys the object, because it tests false
    // afterwards while the plain reference could no longer be used.
    Ref<SceneObject> secondObject(&second.object());
    engine.runFrame();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(SoundController::instance.get(), &first);
    EXPECT_TRUE(src(first).isPlaying);
    EXPECT_EQ(src(first).clip, "menu");
    EXPECT_EQ(engine.keptRoots().size(), 1u);
}
