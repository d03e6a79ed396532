/*
 * Plays a short session by polling: before each step it tries to answer the consent question,
 * start the level and drive the car, and each part returns early until its moment has come. The
 * first two act once, guarded by summary_.consentAnswered and levelStarted_. The third takes hold
 * of the car first, then measures and steers it on the calls after that.
 */
#include "app/host/HeadlessDemo.h"

#include <cstdio>

#include "app/autoplay/CareerAutoplay.h"
#include "gameplay/LevelManager.h"
#include "gameplay/levelLimoSimulator.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"

namespace {
constexpr int kMissionMode = 1;
constexpr int kLevel = 1;
constexpr const char* kGamePlay = "GamePlay";
// The build index the ad manager moves on to: the splash, which has nothing to tap yet.
constexpr int kSplashIndex = 1;

// Leaves out height, so a bump or a drop adds nothing to the distance driven.
float groundDistance(Vec3 a, Vec3 b) { return Vec3{a.x - b.x, 0, a.z - b.z}.length(); }
}  // namespace

HeadlessDemo::Summary HeadlessDemo::run(std::ostream& out, const FrameStep& step,
                                        const std::function<bool()>& quitRequested) {
    summary_ = {};
    levelStarted_ = false;
    car_ = {};
    const std::int64_t first = Time::frameCount();
    while (Time::frameCount() - first < kFrames && !quitRequested()) {
        answerConsent(out);
        startCareerLevel(out, step);
        driveCar(out);
        step();
    }
    // The last step moved the car after its last measurement, so one more call adds that stretch.
    // release() has to follow, because the call steers again.
    driveCar(out);
    pilot_.release();
    summary_.frames = Time::frameCount() - first;
    summary_.scene = SceneManager::activeSceneName();
    if (levelStarted_) {
        char line[96];
        std::snprintf(line, sizeof line, "the autopilot drove the car %.1f m\n", summary_.carMoved);
        out << line;
    }
    return summary_;
}

void HeadlessDemo::answerConsent(std::ostream& out) {
    if (summary_.consentAnswered) return;
    AdsManager* ads = AdsManager::Instance.get();
    SceneObject* canvas = ads ? ads->consentCanvas.get() : nullptr;
    if (!canvas || !canvas->activeInHierarchy()) return;
    SceneObject* no = canvas->findChild("No");
    Ref<Button> button = no ? no->getComponent<Button>() : Ref<Button>();
    // A press that is not taken leaves consentAnswered false, so the next frame tries again.
    if (!button || !button->press()) return;
    summary_.consentAnswered = true;
    out << "answered the advertising consent question: No\n";
}

void HeadlessDemo::startCareerLevel(std::ostream& out, const FrameStep& step) {
    if (levelStarted_ || SceneManager::activeSceneIndex() != kSplashIndex) return;
    // Set before the load, so a load that fails is reported once and not tried again on every
    // later frame.
    levelStarted_ = true;
    out << "the ad manager moved on to '" << SceneManager::activeSceneName() << "'; starting career level " << kLevel
        << " of mission mode " << kMissionMode << " in '" << kGamePlay << "' as the menu would\n";
    if (Result<> loaded = CareerAutoplay::loadLevel(kMissionMode, kLevel, kGamePlay, step); !loaded) {
        out << "cannot start it: " << loaded.why() << "\n";
        return;
    }
    if (Autopilot::answerSteeringQuestion())
        out << "answered the steering question: " << Constants::GetVehicleControl() << "\n";
}

void HeadlessDemo::driveCar(std::ostream& out) {
    if (car_) {
        Vec3 now = car_->position();
        // Adds up the distance of each frame: 3 m out and 3 m back count as 6 m, not 0.
        summary_.carMoved += groundDistance(now, lastPosition_);
        lastPosition_ = now;
        pilot_.steer();
        return;
    }
    if (!levelStarted_) return;
    car_ = Autopilot::playerCar();
    if (!car_) return;
    lastPosition_ = car_->position();
    Ref<LevelManager> manager = Object::findSingle<LevelManager>();
    levelLimoSimulator* level = manager ? manager->currlevel.get() : nullptr;
    SceneObject* pickup = level ? level->start.get() : nullptr;
    if (!pickup || !pilot_.begin(*car_, pickup->position())) {
        // Letting go of the car makes the next call look up the car, level and pick-up again.
        car_ = {};
        return;
    }
    out << "the autopilot drives the car toward the pick-up\n";
    pilot_.steer();
}
