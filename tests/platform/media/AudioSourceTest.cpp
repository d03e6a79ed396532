// What an audio source remembers of its plays, and the static record of clips played at a point.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/media/AudioSink.h"
#include "platform/media/AudioSource.h"

// Drives an AudioSource as a scene would and reads back two kinds of memory: the history held by
// the source itself, and the statics shared by the class. What the members show is then read again
// by name through ClassInfo, so both routes have to agree. The last test installs a RecordingSink,
// which turns the calls it gets into strings whose order can be compared. That sink must be set
// before the first play and outlive the engine, because freeing a source still calls it.
TEST(AudioSource, PlayAndOneShotsAreRecordedInOrder) {
    Engine engine;
    auto& source = engine.createObject("Sound").addComponent<AudioSource>();
    source.volume = 0.5f;
    source.play();  // no clip: nothing happens
    EXPECT_FALSE(source.isPlaying);
    EXPECT_TRUE(source.history.empty());

    source.clip = "menu_music";
    source.play();
    source.playOneShot("click", 0.5f);
    EXPECT_TRUE(source.isPlaying);
    EXPECT_EQ(source.clip, "menu_music");  // an effect leaves the music alone
    EXPECT_EQ(source.lastPlayed, "click");
    source.stop();
    EXPECT_FALSE(source.isPlaying);

    ASSERT_EQ(source.history.size(), 2u);
    EXPECT_EQ(source.history[0].clip, "menu_music");
    EXPECT_FALSE(source.history[0].oneShot);
    EXPECT_FLOAT_EQ(source.history[0].volume, 0.5f);
    EXPECT_EQ(source.history[1].clip, "click");
    EXPECT_TRUE(source.history[1].oneShot);
    // The recorded volume is the source's own volume times the scale of the shot: 0.5 * 0.5 =
    // 0.25, where the plain play above keeps the full 0.5.
    EXPECT_FLOAT_EQ(source.history[1].volume, 0.25f);

    // The console reads the history as clip names, and calls the one-shot with or without a scale.
    Value history = source.classInfo().findField("history")->get(&source);
    ASSERT_EQ(history.list.size(), 2u);
    EXPECT_EQ(history.list[1].s, "click");
    source.classInfo().findHandler("playOneShot", 1)->call(&source, std::vector<Value>{Value::of("ring")});
    EXPECT_EQ(source.lastPlayed, "ring");
}

TEST(AudioSource, HistoryKeepsOnlyTheLatestPlays) {
    Engine engine;
    auto& source = engine.createObject("Sound").addComponent<AudioSource>();
    // Ten plays more than the limit push out c0 to c9, so the oldest one left is c10 and the
    // newest ends in kHistoryLimit + 9.
    for (std::size_t i = 0; i < AudioSource::kHistoryLimit + 10; ++i) source.playOneShot("c" + std::to_string(i));
    ASSERT_EQ(source.history.size(), AudioSource::kHistoryLimit);
    EXPECT_EQ(source.history.front().clip, "c10");
    EXPECT_EQ(source.history.back().clip, "c" + std::to_string(AudioSource::kHistoryLimit + 9));
}

TEST(AudioSource, ClipsAtAPointGoToTheStaticRecordUntilRestart) {
    FreshRun run;
    AudioSource::playClipAtPoint("coin", {1, 2, 3}, 0.8f);
    ASSERT_EQ(AudioSource::pointHistory.size(), 1u);
    EXPECT_EQ(AudioSource::pointHistory[0].position, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(AudioSource::pointHistory[0].volume, 0.8f);
    EXPECT_EQ(AudioSource::lastPlayedAtPoint, "coin");

    const ClassInfo* cls = Reflect::find("AudioSource");
    ASSERT_TRUE(cls);
    // A static operation has no instance, hence the null target; the coin above and this bell make
    // the two entries counted next.
    cls->findStaticOp("playClipAtPoint", 2)->call(nullptr, std::vector<Value>{Value::of("bell"), Value::of(Vec3{})});
    EXPECT_EQ(cls->findStaticField("pointHistory")->get(nullptr).list.size(), 2u);

    Reflect::resetStatics();
    EXPECT_TRUE(AudioSource::pointHistory.empty());
    EXPECT_EQ(AudioSource::lastPlayedAtPoint, "");
}

namespace {
// Writes down what a source hands to the sink, as the window's audio device would receive it.
struct RecordingSink : AudioSink {
    std::vector<std::string> calls;
    void sourcePlay(const AudioSource& s) override { calls.push_back("play " + s.clip + (s.loop ? " loop" : "")); }
    void sourceOneShot(const AudioSource&, const AudioClip& clip, float scale) override {
        // std::to_string writes six decimals, so 0.5 becomes 0.500000 and its first three
        // characters give 0.5.
        calls.push_back("once " + clip + " " + std::to_string(scale).substr(0, 3));
    }
    void sourceStop(const AudioSource&) override { calls.push_back("stop"); }
    void sourceGone(const AudioSource&) override { calls.push_back("gone"); }
    void pointShot(const AudioClip& clip, Vec3 p, float) override {
        calls.push_back("point " + clip + " " + std::to_string(static_cast<int>(p.x)));
    }
};
}  // namespace

TEST(AudioSource, HandsEveryPlayAndStopToTheSinkInOrder) {
    // Declared outside the inner block so that it is still alive when the engine in there is torn
    // down.
    RecordingSink sink;
    AudioSink::setCurrent(&sink);
    {
        Engine engine;
        auto& o = engine.createObject("Sound");
        auto& source = o.addComponent<AudioSource>();
        source.play();  // no clip: nothing to hand on
        source.clip = "music";
        source.loop = true;
        source.play();
        source.playOneShot("click", 0.5f);
        // An empty clip name hands nothing on: the expected list goes from the click straight to
        // the stop.
        source.playOneShot("");
        source.stop();
        AudioSource::playClipAtPoint("coin", {4, 0, 0});
        Object::destroy(o);
        engine.runFrame();
    }
    // Unhooked before the local sink goes out of scope, or the current pointer would dangle into
    // later tests.
    AudioSink::setCurrent(nullptr);
    std::vector<std::string> expected = {"play music loop", "once click 0.5", "stop", "point coin 4", "gone"};
    // The length is checked first because resize would pad a shorter list with empty strings.
    ASSERT_GE(sink.calls.size(), expected.size());
    sink.calls.resize(expected.size());  // freeing the destroyed source says it again: harmless
    EXPECT_EQ(sink.calls, expected);
}
