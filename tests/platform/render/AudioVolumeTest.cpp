// The player's volume: read from the command line, kept in the store, always within 0..1.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <cmath>

#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/AudioVolume.h"

// Follows the player's volume from typed text to the stored preference and back. Parsing returns
// an error text, empty on success, and hands the number out through its second argument. Setting
// and getting share one stored value, "window.volume", and both ends must keep it within 0 to 1.
// The last checks take the same route by reflection, as the console does.
TEST(AudioVolume, ParsesANumberFromZeroToOne) {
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
        // Starts outside the valid range, so a parse that reports success without writing a value
        // fails the comparison.
        float v = -1;
        std::string error = AudioVolume::parse(c.text, v);
        EXPECT_EQ(error.empty(), c.ok) << "'" << c.text << "': " << error;
        if (c.ok) {
            EXPECT_FLOAT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_EQ(error, std::string("the volume is a number from 0 to 1, not '") + c.text + "'");
        }
    }
}

TEST(AudioVolume, IsKeptInTheStoreWithinZeroToOne) {
    FreshRun run;
    EXPECT_FLOAT_EQ(AudioVolume::get(), 1);  // full volume on a fresh install
    AudioVolume::set(0.3f);
    EXPECT_FLOAT_EQ(Prefs::current().getFloat("window.volume"), 0.3f);
    EXPECT_FLOAT_EQ(AudioVolume::get(), 0.3f);
    AudioVolume::set(4);
    EXPECT_FLOAT_EQ(AudioVolume::get(), 1);
    // NaN compares false with any bound, so a simple range check could let it through to the
    // store.
    AudioVolume::set(NAN);
    EXPECT_FLOAT_EQ(AudioVolume::get(), 1);
    // This write bypasses set, so get has to limit what it reads: -2 comes back as 0.
    Prefs::current().setFloat("window.volume", -2);  // as the console's prefs set could
    EXPECT_FLOAT_EQ(AudioVolume::get(), 0);

    // The console reaches both: `call AudioVolume::set 0.5`, `call AudioVolume::get`.
    const ClassInfo* cls = Reflect::find("AudioVolume");
    ASSERT_TRUE(cls);
    // Operations are looked up by name and argument count; a static one needs no object, hence the
    // nullptr.
    cls->findStaticOp("set", 1)->call(nullptr, std::vector<Value>{Value::of(0.5f)});
    EXPECT_FLOAT_EQ(cls->findStaticOp("get", 0)->call(nullptr, {}).f, 0.5f);
}
