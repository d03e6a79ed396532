/*
 * Walks the menus by looking objects up by path and pressing their buttons, one screen after
 * another, until a level runs. The run method fixes the order: it waits for a scene or panel with
 * waitFor, then hands a path to press, which lingers, clears popups and ends in pressNow. Every
 * frame goes through stepped, so a closed window ends whichever wait is under way. A helper that
 * returns false has already set failure_, so callers just pass the false on.
 */
#include "app/autoplay/MenuTour.h"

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
    // The search starts at 1 to skip the leading slash. "/Canvas/ModePanel/Mode0" finds the slash
    // at 7, giving the root "Canvas" and the child path "ModePanel/Mode0"; "/ConsentCanvas" has no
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

constexpr const char* kDailyBonus = "/Canvas/DailyBonus";
constexpr const char* kHouseAd = "/HouseAds/Interstitial";
}  // namespace

// The one place that sets interrupted_, which lets a caller tell a closed window from a screen
// that failed.
bool MenuTour::stepped(const FrameStep& step) {
    if (step()) return true;
    failure_ = "the window was closed";
    interrupted_ = true;
    return false;
}

// Unscaled time, so a screen that stops game time cannot hold the tour for ever.
bool MenuTour::linger(const FrameStep& step) {
    const double until = Time::realTime() + linger_;
    // The body runs before the test, so a linger of 0 still steps one frame.
    do {
        if (!stepped(step)) return false;
    } while (Time::realTime() < until);
    return true;
}

// The popup checks come after the linger because a popup may open during it. Popup buttons go
// through pressNow, as press would run these same checks again.
bool MenuTour::press(std::ostream& out, const FrameStep& step, const std::string& path) {
    if (!linger(step)) return false;
    // A house ad between screens (the showroom's continue brings one) is closed at its X.
    if (shown(kHouseAd)) {
        out << "screen: a house ad\n";
        if (!pressNow(out, std::string(kHouseAd) + "/Close") || !linger(step)) return false;
    }
    // A first-time player takes the daily bonus when it comes up over the menu, then goes on.
    if (shown(kDailyBonus)) {
        out << "screen: MainMenu, daily bonus\n";
        std::string day;
        // The day to take is the one button of the row that can be pressed.
        for (int i = 1; day.empty(); ++i) {
            // Days are numbered from 1, and the first number without an object ends the row. If no
            // day can be pressed, day stays empty and the panel is only closed.
            const std::string at = std::string(kDailyBonus) + "/Day" + std::to_string(i);
            SceneObject* o = objectAt(at);
            if (!o) break;
            Ref<Button> b = o->getComponent<Button>();
            if (b && b->interactable) day = at;
        }
        if ((!day.empty() && !pressNow(out, day)) || !linger(step) ||
            !pressNow(out, std::string(kDailyBonus) + "/Close") || !linger(step))
            return false;
    }
    return pressNow(out, path);
}

bool MenuTour::pressNow(std::ostream& out, const std::string& path) {
    SceneObject* o = objectAt(path);
    Ref<Button> button = o ? o->getComponent<Button>() : Ref<Button>();
    if (!button || !o->activeInHierarchy()) {
        failure_ = "could not press " + path;
        return false;
    }
    // The hook hears of a button that is present and active even if press() then refuses it; the
    // line below is printed only for a press that worked.
    if (onPress_) onPress_(path);
    if (!button->press()) {
        failure_ = "could not press " + path;
        return false;
    }
    out << "  press " << path << "\n";
    return true;
}

// Tests the condition before the clock, so one that already holds costs no frame, and one met by
// the last frame counts even past the cap.
bool MenuTour::waitFor(const FrameStep& step, const std::function<bool()>& done, const std::string& what) {
    const double until = Time::realTime() + kScreenCapSeconds;
    while (!done()) {
        if (Time::realTime() > until) {
            failure_ = "gave up waiting for " + what;
            return false;
        }
        if (!stepped(step)) return false;
    }
    return true;
}

bool MenuTour::run(std::ostream& out, const FrameStep& step) {
    failure_.clear();
    interrupted_ = false;
    // The consent question is optional: without it the tour goes straight to waiting for the
    // splash.
    if (shown("/ConsentCanvas")) {
        out << "screen: Startup, the consent question\n";
        if (!press(out, step, "/ConsentCanvas/Yes")) return false;
    }
    if (!waitFor(
            step, [] { return inScene(SceneNames::kSplash); }, "the splash"))
        return false;
    out << "screen: Splash\n";
    if (!press(out, step, "/Canvas/Tap")) return false;
    if (!waitFor(
            step, [] { return inScene(SceneNames::kMainMenu); }, "the main menu"))
        return false;
    // Ends at the daily bonus or after 1.5 seconds, whichever is first. That is well under the 20
    // second cap, so a day without a bonus is no failure.
    const double menuUp = Time::realTime();
    if (!waitFor(
            step, [menuUp] { return shown(kDailyBonus) || Time::realTime() >= menuUp + kMenuLookSeconds; },
            "the main menu to settle"))
        return false;
    out << "screen: MainMenu, mode choice\n";
    if (!press(out, step, "/Canvas/ModePanel/Mode0")) return false;
    out << "screen: MainMenu, mission mode\n";
    if (!press(out, step, "/Canvas/MissionPanel/Mission1")) return false;
    out << "screen: MainMenu, level screen\n";
    if (!press(out, step, "/Canvas/LevelPanel/Level1") || !press(out, step, "/Canvas/LevelPanel/PlayBtn")) return false;
    out << "screen: MainMenu, showroom\n";
    if (!press(out, step, "/Canvas/VehicleScreen/ContinueBtn")) return false;
    out << "screen: MainMenu, loading\n";
    if (!waitFor(
            step, [] { return shown("/Canvas/LoadingPanel/ContinueBtn"); }, "the loading bar"))
        return false;
    if (!press(out, step, "/Canvas/LoadingPanel/ContinueBtn")) return false;
    if (!waitFor(
            step, [] { return inScene(SceneNames::kGamePlay); }, "the gameplay scene"))
        return false;
    // Gives the new scene a frame before its level is looked up.
    if (!stepped(step)) return false;
    Ref<LevelManager> levels = Object::findSingle<LevelManager>();
    if (!levels || !levels->currlevel) {
        failure_ = "the gameplay scene has no level running";
        return false;
    }
    out << "screen: GamePlay, level " << UIController::SelectedLevel << " of mission mode "
        << UIController::SelectedMissionMode << "\n";
    // The tour ends on the level it reached, shown as long as every other screen.
    return linger(step);
}
