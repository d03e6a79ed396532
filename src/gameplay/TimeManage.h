#pragma once
// Counts a mission down on the HUD and ends the run as a time-out when nothing is left; pauses at a
// game over and resumes with a bonus when the player continues.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

class PlayerController;
class Text;

class TimeManage : public Behaviour {
public:
    static inline Ref<TimeManage> instance;

    float totalTime = 0;      // seconds the current mission started with
    float remainingTime = 0;  // seconds left, counted down in whole seconds
    // The HUD countdown widget; its second child carries the label with the seconds.
    Ref<SceneObject> timeObject;
    Ref<PlayerController> pl;
    Ref<Text> timeCounterText;

    void onCreate() override;
    void onStart() override;

    // Begins (or, with 0, continues) a countdown; it never stops one that is already running.
    void StartTime(float totalTime);
    void PauseTime();
    void ResumeTime();
    void RestTime(float newTime);
    void StopTime();
    void updateUI();

private:
    Routine TimeCount();
    void fetchLabel();
};
