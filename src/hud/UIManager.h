#pragma once
// The HUD manager of a gameplay scene: owns the driving controls and the gameplay panels, stops and
// restarts game time for them, starts the gameplay music and the end jingles, asks for interstitials
// at pause and game over, hands the car back to the player after every interruption, and resets the
// counters of the level being played.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundController;
class VehicleCamera;

class UIManager : public Behaviour {
public:
    // Collisions with obstacles cost nothing while set (after a continue).
    static inline bool isInvinsible = false;
    // Set once the game over ran in this level.
    static inline bool isPlayerDieOnce = false;
    static inline bool isStarCollect = false;
    static inline int RingCrossingCounter = 0;

    // Panels and widgets, set in the scene.
    Ref<SceneObject> gameOver;
    Ref<SceneObject> levelComplete;
    Ref<SceneObject> pause;
    Ref<SceneObject> controlSettings;  // also the template copied on the first gameplay start ever
    Ref<SceneObject> controlsPanel;
    Ref<SceneObject> crashedImg;
    Ref<SceneObject> TimeImg;
    Ref<SceneObject> crashPopUp;
    Ref<SceneObject> vehiclesBtn;
    Ref<SceneObject> mainCam;
    Ref<SceneObject> storeUI;
    Ref<SceneObject> freemodeLevelSelection;
    Ref<SceneObject> freeModeSuccess;
    Ref<SceneObject> helpMenu;
    bool istasktimerStart = false;  // whether the skip button may be used

    // Run-time.
    Ref<SoundController> soundController;
    Ref<VehicleCamera> vehicleCamera;
    bool isGameOver = false;
    float localtasktimer = 0;

    void onCreate() override;
    void onStart() override;

    void EnableCarControlls();
    void TaskTimerShow();
    void GameOver();
    void LevelComplete();
    void GamePause();
    void MainCamStatus(bool val);
    void ShowHelp();
    void CloseHelp();
    void VideoPopUpDelay();
    void WatchVideoPopUpShow();
    void DelayPopUpShow(std::string val, float timeVal);
    void SkipToContinueClick();
    // The control scheme popup, on the first gameplay start after installation only.
    void ControlsSettingsPopUp();
};
