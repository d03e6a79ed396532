#pragma once
// The headless demo: a few seconds of the game as a new player first meets it. It answers the
// advertising consent question through the game's own button, follows the ad manager on from the
// start-up scene and, as the splash and the menu would, starts career level 1 of mission mode 1,
// where the autopilot drives the car toward the pick-up. One line for each step on the way.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/autoplay/Autopilot.h"
#include "platform/core/Ref.h"
#include "platform/core/Vec3.h"

class SceneObject;

class HeadlessDemo {
public:
    using FrameStep = std::function<void()>;

    static constexpr std::int64_t kFrames = 300;  // five seconds at 60 frames a second

    struct Summary {
        bool consentAnswered = false;
        std::string scene;   // the scene the demo ended in
        float carMoved = 0;  // metres the player car travelled in the ground plane
        std::int64_t frames = 0;
    };

    // Runs up to kFrames frames through `step` (fewer when the app quits) from the scene loaded now.
    Summary run(std::ostream& out, const FrameStep& step, const std::function<bool()>& quitRequested);

private:
    void answerConsent(std::ostream& out);
    void startCareerLevel(std::ostream& out, const FrameStep& step);
    void driveCar(std::ostream& out);

    Summary summary_;
    bool levelStarted_ = false;
    Autopilot pilot_;
    Ref<SceneObject> car_;
    Vec3 lastPosition_;
};
