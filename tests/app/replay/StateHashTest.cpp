// The state hash: FNV-1a 64 as published, moved by every part of a run's simulation and by nothing
// drawn only, and the golden career runs ending on their committed values, from the autoplay host and
// from a console script alike.
#include <gtest/gtest.h>

#include "CurbsideBinary.h"
#include "FreshRun.h"
#include "GoldenStateHashes.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "app/replay/StateHash.h"
#include "frontend/UIController.h"
#include "hud/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/media/Camera.h"
#include "platform/paths/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "state/Constants.h"

namespace {
// Cuts at most one trailing newline and returns what follows the newline before it: for "a\nb\n"
// the end moves from 4 to 3, the search finds index 1, and the result is "b". Text without a
// newline comes back whole, empty text as empty.
std::string lastLine(const std::string& text) {
    std::size_t end = text.size();
    if (end > 0 && text[end - 1] == '\n') --end;
    // The search begins at the last character kept, so the newline just cut is not found again.
    // With nothing kept it begins at 0, since end - 1 would wrap round to a huge index.
    std::size_t start = text.rfind('\n', end == 0 ? 0 : end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    return text.substr(start, end - start);
}

// The whole line is compared, prefix included, so a run that prints anything after its hash fails
// too.
std::string goldenLine(const GoldenRun& run) { return std::string(StateHash::kLinePrefix) + run.hash; }

const char* kRegenerate = "\n(a deliberate change to the simulation regenerates them with tools/golden-hashes)";
}  // namespace

TEST(StateHash, IsFnv1a64OverTheBytes) {
    struct Case {
        std::string_view bytes;
        std::uint64_t want;
    };
    for (const Case& c :
         {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull}, Case{"foobar", 0x85944171f73967e8ull}}) {
        // A new hash for each case, because addBytes carries on from the bytes already added.
        StateHash h;
        h.addBytes(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(h.value(), c.want) << '"' << c.bytes << '"';
    }
    // The text always has sixteen lower-case digits, padded with zeros on the left, so equal
    // hashes are equal strings.
    EXPECT_EQ(StateHash::hex(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(StateHash::hex(0xf), "000000000000000f");
}

TEST(StateHash, EveryPartOfTheSimulationMovesIt) {
    FreshRun run;
    Engine engine;
    SceneObject& car = engine.createObject("Car");
    SceneObject& wheel = engine.createObject("Wheel", &car);
    SceneObject& panel = engine.createObject("Panel");
    SceneObject& crate = engine.createObject("Crate");
    crate.addComponent<BoxCollider>();
    auto& body = crate.addComponent<Rigidbody>();
    // Without gravity the crate does not start to fall in the frame that runs among the changes
    // below.
    body.setUseGravity(false);
    auto& follower = engine.createObject("Traffic").addComponent<PathFollower>();
    const std::uint64_t start = StateHash::current();
    // If reading moved the hash, every check below would pass whatever the change did.
    EXPECT_EQ(StateHash::current(), start) << "reading the state changed it";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up and none is undone, so their order counts. The frame of game time runs
    // before the time scale drops to 0, the stored key is a float before it becomes a string, and
    // the two events come last so that forgetting them leads back to the state before them.
    const Change changes[] = {
        {"a parent moved by the smallest step a float takes",
         [&] {
             // The next float above x: from 0 that is about 1.4e-45, a step that a hash of rounded
             // or printed coordinates would miss.
             Vec3 p = car.localPosition();
             car.setLocalPosition({std::nextafter(p.x, 1.0f), p.y, p.z});
         }},
        {"a child turned",
         [&] {
             wheel.setLocalEulerAngles({0, 0.01f, 0});
         }},
        {"a child scaled",
         [&] {
             wheel.setLocalScale({1, 1, 2});
         }},
        {"an object hidden", [&] { panel.setActive(false); }},
        {"an object renamed", [&] { panel.name = "Panel2"; }},
        {"an object added", [&] { engine.createObject("Late"); }},
        {"a frame of game time", [&] { engine.runFrame(); }},
        {"a body's velocity", [&] { body.setVelocity({0, 0, 1e-3f}); }},
        {"a body's spin", [&] { body.setAngularVelocity({0, 1e-3f, 0}); }},
        {"a body made kinematic", [&] { body.setKinematic(true); }},
        {"a path follower's next waypoint", [&] { follower.targetWaypoint = 3; }},
        {"a path follower paused", [&] { follower.paused = true; }},
        {"the time scale", [] { Time::setTimeScale(0); }},
        {"cash", [] { Constants::SetTotalCash(5); }},
        {"score", [] { Constants::SetTotalScore(5); }},
        {"any stored key", [] { Prefs::current().setFloat("Sensitivity", 0.5f); }},
        {"a stored value's type", [] { Prefs::current().setString("Sensitivity", "0.5"); }},
        {"the game mode", [] { Constants::gameMode = Constants::GameMode::Village; }},
        {"the selected level", [] { UIController::SelectedLevel = 4; }},
        {"the ring counter", [] { UIManager::RingCrossingCounter = 2; }},
        {"an event", [] { StateHash::noteEvent("  1.00 s  pick-up"); }},
        {"the same event again", [] { StateHash::noteEvent("  1.00 s  pick-up"); }},
    };
    // Each new hash is held against all earlier ones, not just the last, so a change that brings
    // back an older value fails as well.
    std::set<std::uint64_t> seen = {start};
    std::uint64_t beforeEvents = 0;
    for (const Change& c : changes) {
        // Compared as text, since == on two char pointers compares addresses. The label must match
        // the table's exactly; "the same event again" does not, so the value from before the first
        // event is kept.
        if (std::string_view(c.what) == "an event") beforeEvents = StateHash::current();
        c.apply();
        EXPECT_TRUE(seen.insert(StateHash::current()).second) << c.what << " did not move the hash";
    }
    // An app start forgets the events, and with them only the events.
    StateHash::forgetEvents();
    // The twenty changes made before the events still stand, so this is not the starting hash.
    EXPECT_EQ(StateHash::current(), beforeEvents);
}

// What is drawn only leaves it where it was: the HUD's widgets laid out anew, a camera moved.
TEST(StateHash, TheHudsLayoutAndTheViewLeaveIt) {
    FreshRun run;
    Engine engine;
    SceneObject& hud = engine.createObject("HUD");
    hud.addComponent<Canvas>();
    SceneObject& gauge = engine.createObject("Speedometer", &hud);
    auto& rect = gauge.addComponent<RectTransform>();
    // The needle has no RectTransform of its own, only the canvas above it. Turning it must not
    // count, while turning the car's wheel in the test above does.
    SceneObject& needle = engine.createObject("Needle", &gauge);
    SceneObject& camera = engine.createObject("Main Camera");
    camera.addComponent<Camera>();
    const std::uint64_t start = StateHash::current();

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // These pile up too, but each is held against the same starting hash: once one moves it, the
    // later ones are likely to fail as well, so the first label reported is the one to look at.
    const Change changes[] = {
        {"a widget moved", [&] { rect.setAnchoredPosition({-400, 120, 0}); }},
        {"a widget resized", [&] { rect.sizeDelta = {300, 90, 0}; }},
        {"a widget's child turned", [&] { needle.setLocalEulerAngles({0, 0, -75}); }},
        {"the canvas scaled", [&] { hud.setLocalScale({1.5f, 1.5f, 1}); }},
        {"the camera moved and turned", [&] { camera.setPositionAndRotation({3, 4, -9}, Quat::euler({10, 20, 0})); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_EQ(StateHash::current(), start) << c.what << " moved the hash";
    }
    // A widget shown or hidden is game state (a panel's flag), and so is its name.
    gauge.setActive(false);
    // This also shows that objects under the canvas are not simply left out of the hash.
    EXPECT_NE(StateHash::current(), start);
}

TEST(StateHash, GoldenCareerRunsEndOnTheCommittedValues) {
    for (const GoldenRun& golden : kGoldenRuns) {
        BinaryRun r = runCurbsideBinary(std::string(kGoldenRunArgs) + golden.level, "", false);
        EXPECT_EQ(r.code, 0) << golden.level << "\n" << r.output;
        // EXPECT rather than ASSERT, so one level that has drifted does not hide the results of
        // the others.
        EXPECT_EQ(lastLine(r.output), goldenLine(golden)) << golden.level << kRegenerate;
    }
}

TEST(StateHash, GoldenRunPlayedFromAConsoleScriptEndsOnTheSameLine) {
    const GoldenRun& golden = kGoldenRuns[0];
    namespace fs = std::filesystem;
    fs::path script = fs::temp_directory_path() /
                      ("curbside-golden-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".con");
    // The console's selection words are the level's numbers: "career:1:1" is "autoplay 1 1".
    std::string level = std::string(golden.level).substr(std::string_view("career:").size());
    // Only the first colon left after the prefix is replaced, so "1:1" becomes "1 1". The level
    // must have that second colon, because the index is used unchecked.
    level[level.find(':')] = ' ';
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // written before the binary starts. The state-hash command stands last to make its line the
    // last one printed.
    std::ofstream(script) << "seed 1\nautoplay " << level << "\nstate-hash\n";
    BinaryRun r = runCurbsideBinary("--headless --prefs :memory: --script '" + script.string() + "'", "", false);
    fs::remove(script);
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(lastLine(r.output), goldenLine(golden)) << kRegenerate;
}
