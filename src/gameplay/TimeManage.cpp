#include "gameplay/TimeManage.h"

#include "gameplay/PlayerController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Text.h"

namespace {
// A continue with less than this many seconds left gets the limit minus kResumeCut instead.
constexpr float kResumeThreshold = 10;
constexpr float kResumeCut = 20;
}  // namespace

void TimeManage::onCreate() {
    instance = Ref<TimeManage>(this);
    fetchLabel();
}

void TimeManage::onStart() { pl = Object::findSingle<PlayerController>(); }

void TimeManage::StartTime(float limit) {
    if (limit != 0) {
        totalTime = limit;
        remainingTime = limit;
    }
    setActiveIfSet(timeObject, true);
    // A level activated while the scene was still being built may start us before our onCreate.
    if (!timeCounterText) fetchLabel();
    updateUI();
    startRoutine(TimeCount());
}

void TimeManage::PauseTime() { stopAllRoutines(); }

void TimeManage::ResumeTime() {
    // Not guarded: with a short limit the bonus can leave nothing, and the next tick times out again.
    if (remainingTime < kResumeThreshold) remainingTime = totalTime - kResumeCut;
    StartTime(0);
}

void TimeManage::RestTime(float newTime) {
    remainingTime = newTime;
    StartTime(0);
}

void TimeManage::StopTime() {
    stopAllRoutines();
    setActiveIfSet(timeObject, false);
}

void TimeManage::updateUI() {
    if (timeCounterText) timeCounterText->text = formatGeneral(remainingTime);
}

Routine TimeManage::TimeCount() {
    do {
        co_await seconds(1);
        remainingTime -= 1;
        updateUI();
    } while (remainingTime > 0);
    // The game over pauses this very timer; the routine only ends after this call returns.
    if (pl)
        pl->GameOver(true);
    else
        Log::error("TimeManage: time is up but the scene has no PlayerController");
}

void TimeManage::fetchLabel() {
    if (!timeObject) return;
    SceneObject* labelObject = timeObject->child(1);
    if (!labelObject) {
        Log::errorf("TimeManage: timeObject '{}' has no second child for the seconds label", timeObject->name);
        return;
    }
    timeCounterText = labelObject->getComponent<Text>();
}

REGISTER_CLASS(TimeManage, Behaviour) {
    c.field("totalTime", &TimeManage::totalTime);
    c.field("remainingTime", &TimeManage::remainingTime);
    c.field("timeObject", &TimeManage::timeObject);
    c.staticField("instance", &TimeManage::instance);
    c.field("pl", &TimeManage::pl);
    c.field("timeCounterText", &TimeManage::timeCounterText);
    c.handler("StartTime", &TimeManage::StartTime);
    c.handler("PauseTime", &TimeManage::PauseTime);
    c.handler("ResumeTime", &TimeManage::ResumeTime);
    c.handler("RestTime", &TimeManage::RestTime);
    c.handler("StopTime", &TimeManage::StopTime);
    c.handler("updateUI", &TimeManage::updateUI);
}
