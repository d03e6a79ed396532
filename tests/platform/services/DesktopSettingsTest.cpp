// The desktop's kept settings: parsed with clear refusals, kept in the store under the window's keys,
// applied to the running desktop host and to the tilt the game reads, also after a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FreshRun.h"

#include "app/host/DrivingControls.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/DesktopSettings.h"
#include "platform/services/FakeDesktopHost.h"

// One table feeds both parsers, so each text shows where their ranges differ: "5" is a sensitivity
// but no deadzone, "0" the reverse, and "0.1" passes both. The ends of the ranges are accepted.
// "1e0" is refused although it equals 1, and " 1" and "2x" show that the whole text must be a
// plain decimal number.
TEST(DesktopSettings, ParsesTiltSettingsWithinTheirRanges) {
    struct Case {
        const char* text;
        bool sensitivityOk, deadzoneOk;
    } cases[] = {
        {"1", true, false},   {"0.1", true, true},    {"5", true, false},    {"0", false, true},
        {"0.5", true, true},  {"5.5", false, false},  {"0.05", false, true}, {"-1", false, false},
        {"", false, false},   {"fast", false, false}, {"1e0", false, false}, {"nan", false, false},
        {" 1", false, false}, {"2x", false, false},
    };
    for (const Case& c : cases) {
        float v = -1;
        // An empty string means accepted; otherwise the returned text is the reason, which quotes
        // the input exactly as typed.
        std::string why = DesktopSettings::parseTiltSensitivity(c.text, v);
        EXPECT_EQ(why.empty(), c.sensitivityOk) << "sensitivity '" << c.text << "': " << why;
        if (!c.sensitivityOk) {
            EXPECT_EQ(why, std::string("the tilt sensitivity is a number from 0.1 to 5, not '") + c.text + "'");
        }
        why = DesktopSettings::parseTiltDeadzone(c.text, v);
        EXPECT_EQ(why.empty(), c.deadzoneOk) << "deadzone '" << c.text << "': " << why;
        if (!c.deadzoneOk) {
            EXPECT_EQ(why, std::string("the tilt deadzone is a number from 0 to 0.5, not '") + c.text + "'");
        }
    }
}

TEST(DesktopSettings, AreKeptInTheStoreAndRefusedOutOfRange) {
    FreshRun run;
    // Nothing has been set yet, so these readings are the defaults.
    EXPECT_EQ(DesktopSettings::window().width, 1280);
    EXPECT_FALSE(DesktopSettings::fullscreen());
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), DesktopSettings::kDefaultTiltSensitivity);

    EXPECT_TRUE(DesktopSettings::setWindowSize(1024, 600));
    DesktopSettings::setFullscreen(true);
    EXPECT_TRUE(DesktopSettings::setTiltSensitivity(2));
    EXPECT_TRUE(DesktopSettings::setTiltDeadzone(0.2f));
    Prefs& store = Prefs::current();
    // Reading the store directly, not through the getters, pins the key names and how values are
    // kept: the fullscreen flag is the integer 1.
    EXPECT_EQ(store.getInt("window.width", 0), 1024);
    EXPECT_EQ(store.getInt("window.height", 0), 600);
    EXPECT_EQ(store.getInt("window.fullscreen", 0), 1);
    EXPECT_FLOAT_EQ(store.getFloat("window.tiltSensitivity", 0), 2);
    EXPECT_FLOAT_EQ(store.getFloat("window.tiltDeadzone", 0), 0.2f);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.sensitivity, 2) << "applied at once";
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.deadzone, 0.2f);

    // Capturing starts after the accepted changes, so the count of 3 is one error for each refused
    // call below.
    LogCapture log;
    EXPECT_FALSE(DesktopSettings::setTiltSensitivity(0));
    EXPECT_FALSE(DesktopSettings::setTiltDeadzone(0.9f));
    EXPECT_FALSE(DesktopSettings::setWindowSize(16384, 600));
    EXPECT_EQ(log.errorCount(), 3);
    EXPECT_TRUE(log.containsError("window: the tilt sensitivity is a number from 0.1 to 5, not 0; kept at 2"));
    EXPECT_TRUE(log.containsError("window: the size is 64 to 8192 pixels a side, not 16384 x 600"));
    // A refusal leaves the earlier value in place; it neither clamps to the nearest bound nor
    // falls back to the default.
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), 2);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltDeadzone(), 0.2f);
    EXPECT_EQ(DesktopSettings::window().width, 1024);

    // Values the console's `prefs set` made impossible read as the defaults.
    store.setFloat("window.tiltSensitivity", 50);
    // Writing straight to the store bypasses the setters' range checks, so the getters have to
    // check again on reading.
    store.setInt("window.height", 3);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltSensitivity(), DesktopSettings::kDefaultTiltSensitivity);
    EXPECT_EQ(DesktopSettings::window().height, 720);
    // The kept width of 1024 is in range, yet it is dropped too: a height of 3 spoils the pair,
    // and the size reads as 1280 x 720 as a whole.
    EXPECT_EQ(DesktopSettings::window().width, 1280);
}

TEST(DesktopSettings, TheKeptTiltShapesWhatTheGameReadsAlsoAfterARestart) {
    FreshRun run;
    Engine engine;
    // Asserted, because every expected reading below is worked out from a sensitivity of 2 and a
    // deadzone of 0.1.
    ASSERT_TRUE(DesktopSettings::setTiltSensitivity(2));
    ASSERT_TRUE(DesktopSettings::setTiltDeadzone(0.1f));
    // A restart resets every static; the kept settings come back as at an app start.
    Reflect::resetStatics();
    // No setter runs after the reset, so these values can only have come back from what was kept.
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.sensitivity, 2);
    EXPECT_FLOAT_EQ(DesktopSettings::tiltInUse.deadzone, 0.1f);

    DrivingControls controls;
    HeldControls held;
    held.hasSensorTilt = true;
    struct Case {
        // The deadzone is taken off the lean's size, the rest is multiplied by the sensitivity,
        // and the result stops at 1 with the lean's sign. A lean of 0.3 gives (0.3 - 0.1) * 2 =
        // 0.4, -0.25 gives -0.3, and 0.9 would give 1.6 and so reads 1. A lean of exactly the
        // deadzone still reads 0.
        float lean, reads;
    } cases[] = {{0.05f, 0}, {-0.1f, 0}, {0.3f, 0.4f}, {-0.25f, -0.3f}, {0.9f, 1}};
    for (const Case& c : cases) {
        held.sensorTilt = {c.lean, 0, -1};
        controls.apply(engine, held, 1.0f / 60);
        EXPECT_NEAR(Input::acceleration().x, c.reads, 1e-5f) << "a lean of " << c.lean;
    }

    // The console reaches them: `call DesktopSettings::setTiltDeadzone 0`.
    const ClassInfo* cls = Reflect::find("DesktopSettings");
    ASSERT_TRUE(cls);
    // The op is looked up by name and argument count, 1 for the setter and 0 for the getter; being
    // static, it is called with a null object.
    cls->findStaticOp("setTiltDeadzone", 1)->call(nullptr, std::vector<Value>{Value::of(0.0f)});
    EXPECT_FLOAT_EQ(cls->findStaticOp("tiltDeadzone", 0)->call(nullptr, {}).f, 0);
    held.sensorTilt = {0.05f, 0, -1};
    controls.apply(engine, held, 1.0f / 60);
    // With no deadzone the small lean that read 0 before now counts: 0.05 * 2 = 0.1, the
    // sensitivity still being 2.
    EXPECT_NEAR(Input::acceleration().x, 0.1f, 1e-5f);
}

TEST(DesktopSettings, ParsesAVolumeFromZeroToOne) {
    struct Case {
        const char* text;
        bool ok;
        float value;
    } cases[] = {
        {"0", true, 0},    {"1", true, 1},     {"0.5", true, 0.5f}, {".25", true, 0.25f}, {"1.0", true, 1},
        {"1.5", false, 0}, {"-0.1", false, 0}, {"", false, 0},      {"half", false, 0},   {"0.5x", false, 0},
        {"nan", false, 0}, {"inf", false, 0},  {"50%", false, 0},   {"1e-1", false, 0},   {" 0.5", false, 0},
    };
    for (const Case& c : cases) {
        // Starts outside the valid range, so an accepted text passes only if the parser really
        // wrote its value.
        float v = -1;
        std::string error = DesktopSettings::parseVolume(c.text, v);
        EXPECT_EQ(error.empty(), c.ok) << "'" << c.text << "': " << error;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(error, std::string("the volume is a number from 0 to 1, not '") + c.text + "'");
        }
    }
    float v = -1;
    // The optional last argument changes only the name in the refusal: "the music volume" here,
    // plain "the volume" when it is left out.
    EXPECT_EQ(DesktopSettings::parseVolume("2", v, SoundVolume::Music), "the music volume is a number from 0 to 1, not '2'");
    EXPECT_EQ(DesktopSettings::parseVolume("x", v, SoundVolume::Effects),
              "the effects volume is a number from 0 to 1, not 'x'");
    EXPECT_EQ(DesktopSettings::parseVolume("0.7", v, SoundVolume::Effects), "");
    EXPECT_FLOAT_EQ(v, 0.7f);
}

TEST(DesktopSettings, EachVolumeIsKeptOnItsOwnWithinZeroToOne) {
    struct Case {
        SoundVolume which;
        const char* key;
        const char* get;
        const char* set;
    } cases[] = {
        {SoundVolume::All, "window.volume", "volume", "setVolume"},
        {SoundVolume::Music, "window.musicVolume", "musicVolume", "setMusicVolume"},
        {SoundVolume::Effects, "window.effectsVolume", "effectsVolume", "setEffectsVolume"},
    };
    const ClassInfo* cls = Reflect::find("DesktopSettings");
    ASSERT_TRUE(cls);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // A new run for each case; the check that the other two keys are absent would fail on what
        // an earlier case had stored.
        FreshRun run;
        EXPECT_FLOAT_EQ(DesktopSettings::volume(c.which), 1);  // full volume on a fresh install
        DesktopSettings::setVolume(c.which, 0.3f);
        EXPECT_FLOAT_EQ(Prefs::current().getFloat(c.key), 0.3f);
        EXPECT_FLOAT_EQ(DesktopSettings::volume(c.which), 0.3f);
        for (const Case& other : cases)
            if (other.which != c.which) EXPECT_FALSE(Prefs::current().hasKey(other.key)) << "the others stand";
        // Unlike the tilt setters, a volume setter doesn't refuse: 4 is brought down to 1.
        DesktopSettings::setVolume(c.which, 4);
        EXPECT_FLOAT_EQ(DesktopSettings::volume(c.which), 1);
        // NaN must not come back from the getter. The expected 1 is both the value kept just
        // before and the fresh default.
        DesktopSettings::setVolume(c.which, NAN);
        EXPECT_FLOAT_EQ(DesktopSettings::volume(c.which), 1);
        Prefs::current().setFloat(c.key, -2);  // as the console's prefs set could
        // Reading clamps as well: a stored -2 reads as the nearest bound, 0, not as the default of
        // 1 the way a spoiled tilt value would.
        EXPECT_FLOAT_EQ(DesktopSettings::volume(c.which), 0);

        // The console reaches both: `call DesktopSettings::setMusicVolume 0.5`, `call DesktopSettings::musicVolume`.
        cls->findStaticOp(c.set, 1)->call(nullptr, std::vector<Value>{Value::of(0.5f)});
        EXPECT_FLOAT_EQ(cls->findStaticOp(c.get, 0)->call(nullptr, {}).f, 0.5f);
    }
}

TEST(DesktopSettings, ARunningHostGetsEachChangeAtOnceAndARefusedOneNever) {
    FreshRun run;
    // Constructing the host makes it the current one, which is how the static setters below reach
    // it. Its fields start at 0 x 600-free values and volumes of -1, so the numbers checked later
    // show that the calls arrived.
    FakeDesktopHost host;
    EXPECT_TRUE(DesktopSettings::setWindowSize(800, 600));
    DesktopSettings::setFullscreen(true);
    DesktopSettings::setVolume(2);
    DesktopSettings::setMusicVolume(0.25f);
    // Arrives as 0, which differs from both the raw -1 and the fake's starting -1.
    DesktopSettings::setEffectsVolume(-1);
    EXPECT_EQ(host.width, 800);
    EXPECT_EQ(host.height, 600);
    EXPECT_TRUE(host.fullscreen);
    EXPECT_FLOAT_EQ(host.volume(), 1) << "as kept: clamped";
    EXPECT_FLOAT_EQ(host.volume(SoundVolume::Music), 0.25f);
    EXPECT_FLOAT_EQ(host.volume(SoundVolume::Effects), 0);

    LogCapture log;
    // The height is under the 64 pixel minimum, so the pair is refused before either the store or
    // the host changes.
    EXPECT_FALSE(DesktopSettings::setWindowSize(800, 20));
    EXPECT_EQ(host.height, 600);
    EXPECT_EQ(DesktopSettings::window().height, 600);
}

// Both sides shrink by the smaller of the two room-to-size ratios, and never grow. For 1920 x 1080
// in 1366 x 740 the ratios are about 0.711 and 0.685; the second gives a width of 1315.6, cut down
// to 1315, and a height of 740. A room of 0 x 0 means the display's size is unknown, and the size
// stays as asked.
TEST(DesktopSettings, ASizeLargerThanTheDisplayIsFittedInItsShape) {
    const struct {
        int w, h, roomW, roomH, fitW, fitH;
    } cases[] = {
        {1920, 1080, 1280, 720, 1280, 720},   // the same shape, shrunk
        {1920, 1080, 1366, 740, 1315, 740},   // the height limits it
        {1600, 1200, 1280, 1024, 1280, 960},  // the width limits it
        {1280, 720, 1920, 1080, 1280, 720},   // fits already
        {1920, 1080, 0, 0, 1920, 1080},       // no room told
    };
    for (const auto& c : cases) {
        const DesktopSettings::WindowShape fit = DesktopSettings::fitted(c.w, c.h, c.roomW, c.roomH);
        EXPECT_EQ(fit.width, c.fitW) << c.w << "x" << c.h << " in " << c.roomW << "x" << c.roomH;
        EXPECT_EQ(fit.height, c.fitH) << c.w << "x" << c.h << " in " << c.roomW << "x" << c.roomH;
    }
}
