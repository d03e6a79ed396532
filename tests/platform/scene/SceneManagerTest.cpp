// Scenes by name, build index and path; the next free index; deferred loads; kept objects; the
// template cache.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/core/Log.h"
#include "platform/media/MaterialLibrary.h"
#include "platform/physics/HeightMap.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneTestKit.h"

namespace {
namespace fs = std::filesystem;
using SceneManagerTest = SceneFixture;

// Matches a whole entry of the record, so a callback that adds detail, as in "p:update in Old", is
// not found by asking for "p:update".
bool called(const std::string& call) {
    const auto& calls = loaderCalls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
// Runs `checks` in a child process where file permissions hold: root's do not, so a child of root
// first becomes the user nobody. What `checks` finds wrong comes back through a pipe. Empty when all
// held; nullopt when permissions cannot be made to hold here.
std::optional<std::string> withoutRoot(const std::function<std::string()>& checks) {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    // The child gets a copy of this process, so scenes it loads and privileges it drops leave the
    // parent as it was. Test assertions made in the child would be lost with it, hence the text
    // sent back.
    pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        constexpr uid_t kNobody = 65534;
        // The user goes last: once setuid has given up root, the process may no longer change its
        // groups. Exit code 3 is kept for this failure, and the parent turns it into nullopt.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(3);
        std::string found = checks();
        // A short write counts as failure, so a cut-off report is not taken for a complete one.
        bool written = write(fds[1], found.data(), found.size()) == static_cast<ssize_t>(found.size());
        // _exit skips exit handlers, static destructors and the flush of copied stdio buffers,
        // which belong to the parent's test run.
        _exit(written ? 0 : 1);
    }
    // While the parent holds a write end of its own, the pipe has no end of file, and the read
    // loop below would wait forever.
    close(fds[1]);
    std::string found;
    char buffer[4096];
    // Read to the end before waitpid. A report larger than the pipe's buffer blocks the child
    // until someone reads it, so waiting first could hang both processes.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) found.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
    // A child killed by a signal lands here too, so an empty result means that the checks ran to
    // their end and found nothing.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return found + "\nthe child process failed";
    return found;
}
}  // namespace

// The position in the list is the index: the name at position i must load by i, become the active
// name and map back to i.
TEST_F(SceneManagerTest, GameBuildListNamesTheSixScenesInOrderAndEachLoadsByIndex) {
    const std::vector<std::string> expected{"Startup",          "Splash",   "Offroad GamePlay",
                                            "Village GamePlay", "MainMenu", "GamePlay"};
    EXPECT_EQ(SceneManager::buildList(), expected);
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
        ASSERT_TRUE(SceneManager::loadNow(i));
        EXPECT_EQ(SceneManager::activeSceneName(), expected[static_cast<std::size_t>(i)]);
        EXPECT_EQ(SceneManager::activeSceneIndex(), i);
        EXPECT_EQ(SceneManager::buildIndexOf(expected[static_cast<std::size_t>(i)]), i);
    }
}

TEST_F(SceneManagerTest, LoadsByNameByIndexWordAndByPath) {
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 4);
    // A word made of digits is taken as a build index, so "3" gives the fourth name in the list.
    ASSERT_TRUE(SceneManager::loadNow("3"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Village GamePlay");
    ASSERT_TRUE(SceneManager::loadNow(testAsset("scenes/loader_walk.json")));
    EXPECT_EQ(SceneManager::activeSceneName(), "LoaderWalk");
    EXPECT_EQ(engine.sceneRoots().size(), 3u);
}

TEST_F(SceneManagerTest, ExtraRootsAreSearchedFirstButTheGameListKeepsTheIndexes) {
    // The override holds a single object of a known name, so the root count and name show which
    // MainMenu file was read, while index 4 still comes from the game's list.
    write("scenes/MainMenu.json", R"({"name": "MainMenu", "objects": [{"name": "Override"}]})");
    SceneManager::addAssetRoot(scratch);
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 4);
    ASSERT_EQ(engine.sceneRoots().size(), 1u);
    EXPECT_EQ(engine.sceneRoots()[0]->name, "Override");
}

TEST_F(SceneManagerTest, SceneOutsideTheBuildListGetsTheNextFreeIndexUntilReset) {
    auto extra = write("scenes/extra.json", R"({"name": "Extra", "objects": []})");
    ASSERT_TRUE(SceneManager::loadNow("loader_walk"));  // by name, from the test root
    EXPECT_EQ(SceneManager::activeSceneName(), "loader_walk");
    // The build list takes 0 to 5, so the first scene outside it gets 6 and the next one 7.
    EXPECT_EQ(SceneManager::activeSceneIndex(), 6);
    ASSERT_TRUE(SceneManager::loadNow(extra.string()));
    // A scene loaded by path goes by the name written inside the file, here "Extra" from
    // extra.json.
    EXPECT_EQ(SceneManager::activeSceneName(), "Extra");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 7);

    // Reloading the current scene by its index works, and a second load keeps the index.
    ASSERT_TRUE(SceneManager::loadNow(SceneManager::activeSceneIndex()));
    EXPECT_EQ(SceneManager::activeSceneName(), "Extra");
    ASSERT_TRUE(SceneManager::loadNow(6));
    EXPECT_EQ(SceneManager::activeSceneName(), "loader_walk");
    ASSERT_TRUE(SceneManager::loadNow(extra.string()));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 7);
    EXPECT_EQ(SceneManager::buildIndexOf("Extra"), 7);

    // Reset forgets the indexes handed out: 7 no longer loads, and extra.json, which had 7, is now
    // the first scene outside the list and gets 6.
    SceneManager::reset();
    LogCapture log;
    EXPECT_FALSE(SceneManager::loadNow(7));
    ASSERT_TRUE(SceneManager::loadNow(extra.string()));
    EXPECT_EQ(SceneManager::activeSceneIndex(), 6);
}

TEST_F(SceneManagerTest, UnknownSceneLogsOneErrorAndChangesNothing) {
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    // In turn: an unknown name, a number past the list, a missing absolute path, a missing
    // relative file and an empty word.
    for (const char* word : {"Nowhere", "42", "/no/such/scene.json", "nothing.json", ""}) {
        SCOPED_TRACE(word);
        LogCapture log;
        EXPECT_FALSE(SceneManager::loadNow(word));
        SceneManager::loadScene(word);
        // One error from each call. loadScene therefore looks the scene up when asked, and a bad
        // request leaves nothing pending for the end of the frame.
        EXPECT_EQ(log.errorCount(), 2);
        EXPECT_FALSE(engine.loadPending());
    }
    // No extra scene has been loaded here, so 6 is the first index past the end.
    for (int index : {-1, 6, 1000}) {
        LogCapture log;
        EXPECT_FALSE(SceneManager::loadNow(index));
        SceneManager::loadScene(index);
        EXPECT_EQ(log.errorCount(), 2);
        EXPECT_FALSE(engine.loadPending());
    }
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(SceneManager::activeSceneIndex(), 4);
}

TEST_F(SceneManagerTest, LoadSceneHappensAtTheEndOfTheFrame) {
    // Asked between frames: at the end of the next frame.
    ASSERT_TRUE(SceneManager::loadNow("Startup"));
    SceneManager::loadScene(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Startup");
    engine.runFrame();
    EXPECT_EQ(SceneManager::activeSceneName(), "Splash");

    // Asked during a frame: its own end, after the rest of the frame ran in the old scene.
    auto old = write("scenes/old.json", R"({"name": "Old", "objects": [{"name": "P",
        "components": [{"type": "LoaderProbe", "id": "p", "loadOnUpdate": "MainMenu"}]}]})");
    ASSERT_TRUE(SceneManager::loadNow(old.string()));
    // Drops what the load itself recorded. The list compared below then begins with onStart, which
    // runs in the first frame.
    loaderCalls().clear();
    engine.runFrame();
    // The update still sees "Old" as the active scene although the load was asked for in that
    // frame, and the destroy comes last, when the scenes are swapped.
    EXPECT_EQ(loaderCalls(), (std::vector<std::string>{"p:start", "p:update in Old", "p:destroy"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

TEST_F(SceneManagerTest, LoadNowInsideALoadWalkIsRefusedAndTheWalkGoesOn) {
    auto scene = write("scenes/eager.json", R"({"name": "Eager", "objects": [
        {"name": "P", "components": [{"type": "LoaderProbe", "id": "p", "loadNowOnCreate": "MainMenu"}]},
        {"name": "Q", "components": [{"type": "LoaderProbe", "id": "q"}]}]})");
    LogCapture log;
    ASSERT_TRUE(SceneManager::loadNow(scene.string()));
    // The one error is the inner loadNow being refused; the outer load still returns true.
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(called("p:refused"));
    // Q comes after P in the file, so its callback shows that the walk went past the refusal.
    EXPECT_TRUE(called("q:enable"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Eager");
}

TEST_F(SceneManagerTest, DeferredLoadThatFailsKeepsTheCurrentScene) {
    ASSERT_TRUE(SceneManager::loadNow("Startup"));
    auto next = write("scenes/next.json", R"({"name": "Next", "objects": []})");
    SceneManager::loadScene(next.string());
    // The file was good when loadScene accepted it and is spoilt before the frame ends, so the
    // failure comes from the deferred load. The log capture starts after the request and counts
    // that error alone.
    write("scenes/next.json", R"({"name": "Next", "objects": [{"name": "X", "layer": "high"}]})");
    LogCapture log;
    engine.runFrame();
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(SceneManager::activeSceneName(), "Startup");
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveAndTheRestIsDestroyed) {
    ASSERT_TRUE(SceneManager::loadNow("loader_keep"));
    ASSERT_EQ(engine.keptRoots().size(), 1u);
    Ref<LoaderProbe> kept = engine.keptRoots()[0]->getComponent<LoaderProbe>();
    // Two loads in a row show that a kept object outlasts more than the next scene.
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    ASSERT_TRUE(SceneManager::loadNow("GamePlay"));
    // A Ref tests false once its object is destroyed, so this has to hold before the probe is used
    // below.
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->isActiveAndEnabled());
    EXPECT_TRUE(called("level:destroy"));
    EXPECT_FALSE(called("kept:destroy"));
    // Kept objects stay in a list of their own and do not turn up among the new scene's roots.
    for (const auto& r : engine.sceneRoots()) EXPECT_FALSE(r->getComponent<LoaderProbe>());
}

TEST_F(SceneManagerTest, TemplatesAreCachedUntilUnusedOrReset) {
    Ref<SceneObject> crate = SceneManager::templateObject("loader_crate");
    ASSERT_TRUE(crate);
    EXPECT_EQ(SceneManager::templateObject("loader_crate"), crate);
    EXPECT_TRUE(crate->isTemplateAsset());
    // A template is loaded without joining the scene, so a search of the roots does not find it.
    EXPECT_EQ(engine.findRoot("Crate"), nullptr);
    SceneManager::reset();
    EXPECT_FALSE(crate);

    // A template a live object refers to stays; once nothing does, it goes.
    ASSERT_TRUE(SceneManager::loadNow(testAsset("scenes/loader_rich.json")));
    // This local Ref does not keep the template alive: it is still in scope when the last check
    // finds the template gone. What holds it is the field of the probe in the scene.
    Ref<SceneObject> prefab = engine.findRoot("World")->getComponent<LoaderProbe>()->prefab;
    ASSERT_TRUE(prefab);
    SceneManager::releaseUnusedAssets();
    EXPECT_TRUE(prefab);
    // Loading MainMenu destroys World and its probe, the last user of the template, so the next
    // release may drop it.
    ASSERT_TRUE(SceneManager::loadNow("MainMenu"));
    SceneManager::releaseUnusedAssets();
    EXPECT_FALSE(prefab);
}

TEST_F(SceneManagerTest, TheGamesSharedMaterialsComeWithItsSceneList) {
    LogCapture log;
    write("build.json", R"(["Only"])");
    write("materials.json", R"({"materials": [{"name": "Kerb", "colour": [0.5, 0.5, 0.5, 1]}]})");
    // Setting the root reads build.json and materials.json from it, so both files have to be
    // written first. The second call below reads them again.
    SceneManager::setGameAssetRoot(scratch);
    EXPECT_EQ(SceneManager::buildList(), std::vector<std::string>{"Only"});
    ASSERT_TRUE(MaterialLibrary::find("Kerb"));
    EXPECT_EQ(MaterialLibrary::find("Kerb")->colour, (Colour{0.5f, 0.5f, 0.5f, 1}));

    // A bad file is one error line naming it, and the scene list still reads.
    write("materials.json", R"({"materials": [{"colour": [1, 0, 0]}]})");
    SceneManager::setGameAssetRoot(scratch);
    EXPECT_EQ(SceneManager::buildList().size(), 1u);
    EXPECT_TRUE(log.containsError("materials.json: materials[0]"));
    // The game root and the material library are static and outlive this test, and other tests
    // count on the six-scene list.
    SceneManager::setGameAssetRoot(CURBSIDE_SOURCE_DIR "/assets");
    MaterialLibrary::reset(true);
}

// A folder of assets that may not be read is said to be so, never taken for a missing scene,
// template or height map, and a file that may not be read says the same.
TEST_F(SceneManagerTest, AssetsThatMayNotBeReadSayPermissionDenied) {
    write("denied/scenes/Locked.json", R"({"name": "Locked", "objects": []})");
    write("denied/templates/Crate.json", R"({"name": "Crate"})");
    write("denied/meshes/hill.pgm", "P5 2 2 255\n\x01\x02\x03\x04");
    fs::path secret = write("open/Secret.json", R"({"name": "Secret", "objects": []})");
    fs::path materials = write("open/materials.json", R"({"materials": []})");
    const fs::path denied[] = {scratch / "denied/scenes", scratch / "denied/templates", scratch / "denied/meshes"};
    // Without search permission on the folder, nobody but root can tell whether a file in it
    // exists. The two files below are the other case: their folder is open and the file itself
    // cannot be read.
    for (const fs::path& folder : denied) fs::permissions(folder, fs::perms::none);
    fs::permissions(secret, fs::perms::none);
    fs::permissions(materials, fs::perms::none);
    // Added before the fork, so the child inherits the root along with the rest of the state.
    SceneManager::addAssetRoot(scratch / "denied");

    std::optional<std::string> found = withoutRoot([&] {
        std::string wrong;
        // Collects failures instead of stopping, so one run reports each wrong message. A line
        // must hold both the given text and "permission denied".
        auto expect = [&wrong](const std::string& what, const std::string& line, const std::string& says) {
            if (line.find(says) == std::string::npos || line.find("permission denied") == std::string::npos)
                wrong += what + ": '" + line + "' does not say '" + says + "' and 'permission denied'\n";
        };
        // Gives empty text when nothing was logged, which then fails the check. Each block opens
        // its own capture, so the last line belongs to that block's load.
        auto lastError = [](const LogCapture& log) { return log.lines().empty() ? "" : log.lines().back().text; };
        {
            LogCapture log;
            if (SceneManager::loadNow("Locked")) wrong += "a scene in a denied folder loaded\n";
            expect("scene by name", lastError(log),
                   "scene 'Locked': cannot read " + (denied[0] / "Locked.json").string());
        }
        {
            LogCapture log;
            if (SceneManager::loadNow((scratch / "denied/scenes/Locked.json").string())) wrong += "a path loaded\n";
            expect("scene by path", lastError(log), "cannot read " + (denied[0] / "Locked.json").string());
        }
        {
            LogCapture log;
            if (SceneManager::loadNow(secret.string())) wrong += "an unreadable file loaded\n";
            expect("unreadable scene file", lastError(log), "cannot read '" + secret.string() + "'");
        }
        {
            LogCapture log;
            if (SceneManager::templateObject("Crate")) wrong += "a template in a denied folder loaded\n";
            expect("template", lastError(log), "template 'Crate': cannot read " + (denied[1] / "Crate.json").string());
        }
        // Height maps and materials report through their Result and not the log; a success is
        // passed on as empty text and so counts as wrong.
        Result<std::shared_ptr<const HeightMap>> map = HeightMap::find("hill");
        expect("height map", map ? std::string() : map.why(), "height map 'hill': cannot read");
        Result<> library = MaterialLibrary::loadFile(materials.string());
        expect("materials", library ? std::string() : library.why(), materials.string() + ": cannot be read");
        return wrong;
    });
    // Comes before the skip and the final check so that it runs either way. A folder without
    // permissions cannot be emptied by an ordinary user; the two files can stay closed, since
    // deleting a file depends on its folder.
    for (const fs::path& folder : denied) fs::permissions(folder, fs::perms::owner_all);
    if (!found) GTEST_SKIP() << "cannot give up root here, and root reads every folder";
    EXPECT_EQ(*found, "");
}

// A file far larger than any scene, or one that starts like no JSON object, is refused before it is
// read whole (a gigabyte where a scene belongs was once read into memory to find it was none).
TEST_F(SceneManagerTest, SceneAndTemplateFilesAreCheckedForSizeAndStartBeforeTheyAreRead) {
    SceneManager::addAssetRoot(scratch);
    auto sparse = [&](const std::string& relative, std::uintmax_t bytes, const std::string& start) {
        std::filesystem::path file = write(relative, start);
        std::filesystem::resize_file(file, bytes);  // the rest is zeros and takes no disk
        return file.string();
    };
    // 64 << 20 is 67108864, the largest size allowed, so this file is one byte over. It starts
    // like a proper scene, which leaves size as the reason to refuse it.
    const std::string huge = sparse("scenes/Huge.json", (std::uintmax_t{64} << 20) + 1, "{\"name\": \"Huge\"");
    // 8 MiB is well under the limit, so the size check passes and the zero byte at the start is
    // what gets it refused.
    const std::string zeros = sparse("scenes/Zeros.json", std::uintmax_t{8} << 20, "");
    sparse("templates/huge_template.json", (std::uintmax_t{64} << 20) + 1, "{");
    struct Case {
        std::string load, says;
    } cases[] = {
        {"Huge", "'" + huge + "' is 67108865 bytes, and a file of its kind is at most 67108864"},
        {"Zeros", zeros + ": not JSON (it starts with a byte that is no text)"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(SceneManager::loadNow(c.load));
        EXPECT_TRUE(log.containsError(c.says)) << c.load;
    }
    LogCapture log;
    // Templates are held to the same limit as scenes, with the same message.
    EXPECT_FALSE(SceneManager::templateObject("huge_template"));
    EXPECT_TRUE(log.containsError("huge_template.json' is 67108865 bytes, and a file of its kind is at most 67108864"));
}
