#pragma once
// Plays the front end the way a first-time player would, through the game's own buttons: the
// consent question, the splash tap, career, mission mode 1, level 1, vehicle 0, the loading bar and
// on into "GamePlay", printing one line for each screen it passes through.
#include <functional>
#include <ostream>
#include <string>

class MenuTour {
public:
    using FrameStep = std::function<void()>;

    // Game time a screen may take before the tour gives up on it.
    static constexpr double kScreenCapSeconds = 20;

    // Starts from the current scene (the start-up scene); true once "GamePlay" runs its level 1.
    bool run(std::ostream& out, const FrameStep& step);
    const std::string& failure() const { return failure_; }

private:
    bool press(std::ostream& out, const std::string& path);
    bool waitFor(const FrameStep& step, const std::function<bool()>& done, const std::string& what);
    std::string failure_;
};
