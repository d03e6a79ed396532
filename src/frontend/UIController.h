#pragma once
// The main menu controller. It holds the run-wide selection (mission mode, level and the star count
// handed to level completion), shows the balances, sets the game mode, opens the store and
// free-cash popups and the menu's questions, and pays the menu's rewarded video.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LevelSelection;
class SoundController;
class Text;

class UIController : public Behaviour {
public:
    static constexpr int kVideoReward = 100;

    // Run-wide selection; 1, 1 and 1 at app start, never reset by a scene change, never persisted.
    static inline int SelectedMissionMode = 1;  // 1 to 3
    static inline int SelectedLevel = 1;        // 1 to 10
    static inline int LevelStar = 1;

    // The menu's direct links; settings of the build, apart from the dialog's own.
    static inline std::string developerPageUrl = "https://curbside.example.com/developer";
    static inline std::string privacyPolicyUrl = "https://curbside.example.com/privacy-policy";
    static inline std::string storePagePrefix = "market://details?id=";

    // Set in the scene.
    Ref<Text> totalCash;
    Ref<Text> totalScore;
    Ref<Text> CarCash;
    Ref<SceneObject> storeUI;   // template of the store popup
    Ref<SceneObject> freeCash;  // template of the free-cash popup
    Ref<SceneObject> moreGames;
    // Looked up before the first frame.
    Ref<LevelSelection> levelSelection;
    Ref<SoundController> soundController;
    // The popup open from a template; a destroyed or hidden one counts as none.
    Ref<SceneObject> PopUpObj;
    bool isClicked = false;

    void onEnable() override;
    void onStart() override;

    // Stores 0 to 3 as the game mode; any other number leaves it as it was.
    void modeSelection(int selectedMode);
    void PressedMissionMode(int val);
    // Writes the cash balance into both cash labels; the rewards call it after they pay.
    void UpdateTotalCashUI();
    void TotalScoreUIUpdate();
    void StoreBtnClicked();
    void FreeCashBtnClicked();
    void PopUpShow(Ref<SceneObject> freeCash);
    void SettingBtnClicked();
    void ExitBtnClicked();
    void Exit();
    void Exit_yes();
    void DailyBonusBtnClicked();
    void MoreGameBtnClicked();
    void PrivcyPolicy();
    void MoreGames();
    void Rateus();
    // A button's counted request for the rate-us prompt, passed to the prompt kept from the first
    // visit (this scene's own copy is gone by the time a button is pressed).
    void CheckRateUS();
    void WatchVideo();
    void watchvideo_yes();
    void Instance_OnRewardedVideoCallBack(int _valueOfReward);
    void MoreGames_yes();
    void PrivcyPolicy_yes();
    void RateUs_yes();
    // Spare buttons of the layout.
    void ConsentButton() {}
    void PlayTweenAnim(int /*animMode*/) {}
    void HideBanner_LateShow() {}

    // Whether a store or free-cash popup is open now.
    bool popUpOpen() const;

private:
    void clickSound();
    void interstitial();
};
