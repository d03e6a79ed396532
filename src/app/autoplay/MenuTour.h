#pragma once
// Plays the front end the way a first-time player would, through the game's own buttons: the
// consent question, the splash tap, career, mission mode 1, level 1, vehicle 0, the loading bar and
// on into "GamePlay", printing one line for each screen it passes through. Headless it presses a
// button a frame; in the window it lingers on each screen so a person can follow it.
#include <functional>
#include <ostream>
#include <string>

class MenuTour {
public:
    // Runs one frame; false once the run is over (the window was closed).
    using FrameStep = std::function<bool()>;
    // Told of each button just before the tour presses it, when the screen has been seen.
    using PressHook = std::function<void(const std::string& path)>;

    static constexpr const char* kTitle = "Curbside autoplay: the front end, from the start-up into career level 1";
    // Game time a screen may take before the tour gives up on it.
    static constexpr double kScreenCapSeconds = 20;
    // How long the window shows each screen before its button is pressed.
    static constexpr double kWatchableSeconds = 1;
    // How long a player takes in the main menu when it first comes up, long enough for the popups it
    // opens a second later (a day's bonus) to come up over it.
    static constexpr double kMenuLookSeconds = 1.5;

    // `lingerSeconds`: unscaled seconds each screen stays before its press (at least one frame).
    explicit MenuTour(double lingerSeconds = 0) : linger_(lingerSeconds) {}

    // Starts from the current scene (the start-up scene); true once "GamePlay" runs its level 1.
    bool run(std::ostream& out, const FrameStep& step);
    const std::string& failure() const { return failure_; }
    // The run ended under the tour (the window closed): the player's choice, not a fault.
    bool interrupted() const { return interrupted_; }
    void onPress(PressHook hook) { onPress_ = std::move(hook); }

private:
    // Lingers, takes the daily bonus if it came up, then presses the button at `path`.
    bool press(std::ostream& out, const FrameStep& step, const std::string& path);
    bool pressNow(std::ostream& out, const std::string& path);
    bool waitFor(const FrameStep& step, const std::function<bool()>& done, const std::string& what);
    bool linger(const FrameStep& step);
    bool stepped(const FrameStep& step);
    double linger_;
    PressHook onPress_;
    std::string failure_;
    bool interrupted_ = false;
};
