/*
 * Walks from the start-up scene to a running level by pressing buttons found by their scene path
 * and stepping frames until the next scene or panel shows. The order is fixed, since each step
 * relies on the screen the one before it led to. The first step that fails ends the tour and
 * leaves its reason in failure_.
 */
#include "app/MenuTour.h"

#include "frontend/UIController.h"
#include "gameplay/LevelManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "state/SceneNames.h"

namespace {
// An object by its path from a root of the scene ("/Canvas/ModePanel/Mode0").
SceneObject* objectAt(const std::string& path) {
    // The search starts past the leading slash. In "/Canvas/Tap" the next slash is at 7, so the
    // root is the 6 characters "Canvas" and the child path is "Tap"; "/ConsentCanvas" has no
    // second slash and gives the root itself.
    const std::size_t slash = path.find('/', 1);
    SceneObject* root =
        Engine::get().findRoot(path.substr(1, slash == std::string::npos ? std::string::npos : slash - 1));
    if (!root || slash == std::string::npos) return root;
    return root->findChild(path.substr(slash + 1));
}

bool shown(const std::string& path) {
    SceneObject* o = objectAt(path);
    return o && o->activeInHierarchy();
}

bool inScene(const char* name) { return SceneManager::activeSceneName() == name; }
}  // namespace

// A missing object, an object without a Button and a button that refuses the press all fail alike.
// The line is printed only once the press is accepted.
bool MenuTour::press(std::ostream& out, const std::string& path) {
    SceneObject* o = objectAt(path);
    Ref<Button> button = o ? o->getComponent<Button>() : Ref<Button>();
    if (!button || !button->press()) {
        failure_ = "could not press " + path;
        return false;
    }
    out << "  press " << path << "\n";
    return true;
}

// The condition is tested before the time, so one that already holds costs no frame. The cap
// counts game time, so `step` has to advance the game clock for a hopeless wait to end.
bool MenuTour::waitFor(const FrameStep& step, const std::function<bool()>& done, const std::string& what) {
    const double until = Time::gameTime() + kScreenCapSeconds;
    while (!done()) {
        if (Time::gameTime() > until) {
            failure_ = "gave up waiting for " + what;
            return false;
        }
        step();
    }
    return true;
}

bool MenuTour::run(std::ostream& out, const FrameStep& step) {
    failure_.clear();
    // One frame between presses, as a finger needs at least that.
    auto settle = [&] { step(); };
    if (shown("/ConsentCanvas")) {
        out << "screen: Startup, the consent question\n";
        if (!press(out, "/ConsentCanvas/Yes")) return false;
    }
    if (!waitFor(
            step, [] { return inScene(SceneNames::kSplash); }, "the splash"))
        return false;
    settle();
    out << "screen: Splash\n";
    if (!press(out, "/Canvas/Tap")) return false;
    if (!waitFor(
            step, [] { return inScene(SceneNames::kMainMenu); }, "the main menu"))
        return false;
    settle();
    out << "screen: MainMenu, mode choice\n";
    if (!press(out, "/Canvas/ModePanel/Mode0")) return false;
    settle();
    out << "screen: MainMenu, mission mode\n";
    if (!press(out, "/Canvas/MissionPanel/Mission1")) return false;
    settle();
    out << "screen: MainMenu, level screen\n";
    // Both presses fall in the same frame, and the second is tried only if the first was accepted.
    if (!press(out, "/Canvas/LevelPanel/Level1") || !press(out, "/Canvas/LevelPanel/PlayBtn")) return false;
    settle();
    out << "screen: MainMenu, showroom\n";
    if (!press(out, "/Canvas/VehicleScreen/ContinueBtn")) return false;
    settle();
    out << "screen: MainMenu, loading\n";
    if (!waitFor(
            step, [] { return shown("/Canvas/LoadingPanel/ContinueBtn"); }, "the loading bar"))
        return false;
    if (!press(out, "/Canvas/LoadingPanel/ContinueBtn")) return false;
    if (!waitFor(
            step, [] { return inScene(SceneNames::kGamePlay); }, "the gameplay scene"))
        return false;
    settle();
    // The scene's name alone does not show that a level started, so the level itself is checked
    // too.
    Ref<LevelManager> levels = Object::findSingle<LevelManager>();
    if (!levels || !levels->currlevel) {
        failure_ = "the gameplay scene has no level running";
        return false;
    }
    out << "screen: GamePlay, level " << UIController::SelectedLevel << " of mission mode "
        << UIController::SelectedMissionMode << "\n";
    return true;
}
