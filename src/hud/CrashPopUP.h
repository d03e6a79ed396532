#pragma once
// The popup that comes up after a wreck or a time-out: continue by a rewarded video, go back to
// roaming in the free modes, or give up to the game over panel.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LevelManager;
class Text;
class UIManager;
class VehicleCamera;

class CrashPopUP : public Behaviour {
public:
    static constexpr float kInvincibleSeconds = 2.0f;

    // Set in the scene.
    Ref<LevelManager> levelManager;
    Ref<Text> msg;
    Ref<SceneObject> FreeMode;
    Ref<SceneObject> freeModeBtns;
    Ref<SceneObject> CareerModeBtns;
    // Looked up when the player goes on.
    Ref<UIManager> uiManager;
    Ref<VehicleCamera> vehicleCamera;

    void onEnable() override;

    void RewardedVideo();
    void BackBtn();
    void btnHome();
    void MsgChange(std::string val);
    void makeMortal();
    // The continue step, run by the ad manager once the reward is earned.
    void RestartGame();
    // Spare buttons of the layout.
    void WatchVideoToContinue() {}
    void IncentivizedHeyApp() {}
    void showVideoAdRewarded() {}

private:
    // Hides the crash and time-out images and stops the camera orbiting the car.
    void clearCrashView();
};
