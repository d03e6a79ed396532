/*
 * Connects the main menu's buttons to the balances, popups, adverts and links. The store and
 * free-cash buttons share one popup slot, PopUpObj, so at most one of the two is open at a time.
 * Policy, more-games and rate questions are passed to MainMenuPopUp, while the methods ending in
 * _yes carry out the action itself. A rewarded video goes from WatchVideo through the dialog to
 * watchvideo_yes and ends in the reward callback, which redraws the cash. Helpers that may be
 * missing from the scene are tested before use, so a menu without them still runs.
 */
#include "frontend/UIController.h"

#include "audio/SoundController.h"
#include "frontend/LevelSelection.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/RateUS_Popup.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

void UIController::onEnable() { Log::debugf("total cash :{}", Constants::GetTotalCash()); }

void UIController::onStart() {
    UpdateTotalCashUI();
    levelSelection = Object::findSingle<LevelSelection>();
    soundController = Object::findSingle<SoundController>();
    if (soundController) soundController->MenuMusicPlay();
    TotalScoreUIUpdate();
    // Goes back to 0 each time the menu starts, whatever the last level stored.
    Prefs::current().setInt(PrefKeys::kIsPlayerDieOnce, 0);
}

void UIController::clickSound() {
    if (soundController) soundController->ButtonSoundPlay();
}

void UIController::interstitial() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
}

// The range test comes before the cast because the number arrives as a plain int from a button. A
// call with 5 changes no mode but still clicks.
void UIController::modeSelection(int selectedMode) {
    if (selectedMode >= 0 && selectedMode <= 3) {
        Constants::gameMode = static_cast<Constants::GameMode>(selectedMode);
        bool village = Constants::gameMode == Constants::GameMode::Village;
        Log::debugf("{}{}", village ? " Village " : " Name ", Constants::modeText(Constants::gameMode));
    }
    clickSound();
}

// The value is stored unchecked, so the button has to pass a valid mission mode. It is static and
// therefore still holds after this menu is destroyed.
void UIController::PressedMissionMode(int val) {
    SelectedMissionMode = val;
    clickSound();
    Log::debugf("SelectedMissionMode {}", val);
}

// Reads the balance afresh, so call it after the cash has changed, not before. Either label may be
// unset. VehicleSelection also calls this after a purchase and on its way back.
void UIController::UpdateTotalCashUI() {
    const std::string cash = std::to_string(Constants::GetTotalCash());
    if (totalCash) totalCash->text = cash;
    if (CarCash) CarCash->text = cash;
}

void UIController::TotalScoreUIUpdate() {
    if (totalScore) totalScore->text = std::to_string(Constants::GetTotalScore());
}

// The null test must come first, since activeSelf is called through the reference. A copy hidden
// by its back button gives false, which lets the next button press replace it.
bool UIController::popUpOpen() const { return PopUpObj && PopUpObj->activeSelf(); }

// The click sounds even when a popup is already open; only the opening is skipped.
void UIController::StoreBtnClicked() {
    clickSound();
    if (!popUpOpen()) PopUpShow(storeUI);
}

void UIController::FreeCashBtnClicked() {
    clickSound();
    if (!popUpOpen()) PopUpShow(freeCash);
}

// The parameter hides the member of the same name. When StoreBtnClicked calls this, freeCash here
// is the store template, not the free-cash one. The copy becomes a child of this object, so it
// goes away with the menu, and the template itself stays untouched.
void UIController::PopUpShow(Ref<SceneObject> freeCash) {
    if (!freeCash) {
        Log::error("UIController.PopUpShow: no popup template set in the scene");
        return;
    }
    // A copy hidden by its own back button would otherwise stay for the rest of the visit.
    if (PopUpObj) Object::destroy(*PopUpObj);
    PopUpObj = Object::instantiate(*freeCash, &object(), false);
}

// Only the sound and the advert happen here; no panel is opened by this method.
void UIController::SettingBtnClicked() {
    clickSound();
    interstitial();
}

void UIController::ExitBtnClicked() {
    clickSound();
    interstitial();
}

// Shows the advert without a click sound and does not quit; Exit_yes does that.
void UIController::Exit() { interstitial(); }

void UIController::Exit_yes() { AppServices::quit(); }

void UIController::DailyBonusBtnClicked() { clickSound(); }

void UIController::MoreGameBtnClicked() { setActiveIfSet(moreGames, true); }

// Asks through the dialog, whereas PrivcyPolicy_yes opens the page straight away. MoreGames and
// Rateus are split from their _yes methods in the same way.
void UIController::PrivcyPolicy() {
    if (MainMenuPopUp::instance)
        MainMenuPopUp::instance->PrivcyPolicy();
    else
        Log::error("UIController.PrivcyPolicy: no menu dialog in the scene");
}

void UIController::MoreGames() {
    if (MainMenuPopUp::instance)
        MainMenuPopUp::instance->MoreGames();
    else
        Log::error("UIController.MoreGames: no menu dialog in the scene");
}

void UIController::Rateus() {
    if (MainMenuPopUp::instance)
        MainMenuPopUp::instance->Rateus();
    else
        Log::error("UIController.Rateus: no menu dialog in the scene");
}

// Only adds one to the prompt's count and may show nothing; Rateus, in contrast, goes to the menu
// dialog.
void UIController::CheckRateUS() {
    if (RateUS_Popup::instance)
        RateUS_Popup::instance->CheckRateUS();
    else
        Log::error("UIController.CheckRateUS: no rate-us prompt in the game");
}

void UIController::WatchVideo() {
    if (!MainMenuPopUp::instance) {
        Log::error("UIController.WatchVideo: no menu dialog in the scene");
        return;
    }
    // The dialog keeps this callback, so it captures a Ref instead of a bare this; get() gives
    // null once the menu is destroyed and the answer is then dropped.
    Ref<UIController> self(this);
    MainMenuPopUp::instance->WatchVideo([self] {
        if (UIController* menu = self.get()) menu->watchvideo_yes();
    });
}

void UIController::watchvideo_yes() {
    if (!AdsManager::Instance) {
        Log::error("UIController.watchvideo_yes: no ad manager, so no rewarded video is ready");
        return;
    }
    // isClicked blocks a second request while one is pending, so a double press cannot ask for two
    // rewards. It is set only after a video is known to be ready, which leaves the button usable
    // when there is none.
    if (!AdsManager::Instance->HasRewardedVideo() || isClicked) return;
    isClicked = true;
    Ref<UIController> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        // The reward may arrive after the menu that asked for it is gone.
        if (UIController* menu = self.get()) menu->Instance_OnRewardedVideoCallBack(kVideoReward);
    });
}

// Reopens the way for another video and redraws the labels last, because they show the balance as
// it stands at that moment.
void UIController::Instance_OnRewardedVideoCallBack(int _valueOfReward) {
    Constants::SetTotalCash(_valueOfReward);
    isClicked = false;
    UpdateTotalCashUI();
}

void UIController::MoreGames_yes() { AppServices::openUrl(developerPageUrl); }
void UIController::PrivcyPolicy_yes() { AppServices::openUrl(privacyPolicyUrl); }
// Opens the page without going through RateUS_Popup, so that prompt's rated flag stays as it was.
void UIController::RateUs_yes() { AppServices::openUrl(storePagePrefix + AppServices::appIdentifier()); }

// The selection and link members are static and need staticField; they hold one value for the
// whole run, while the fields belong to one menu object.
REGISTER_CLASS(UIController, Behaviour) {
    c.staticField("SelectedMissionMode", &UIController::SelectedMissionMode);
    c.staticField("SelectedLevel", &UIController::SelectedLevel);
    c.staticField("LevelStar", &UIController::LevelStar);
    c.staticField("developerPageUrl", &UIController::developerPageUrl);
    c.staticField("privacyPolicyUrl", &UIController::privacyPolicyUrl);
    c.staticField("storePagePrefix", &UIController::storePagePrefix);
    c.field("totalCash", &UIController::totalCash);
    c.field("totalScore", &UIController::totalScore);
    c.field("CarCash", &UIController::CarCash);
    c.field("storeUI", &UIController::storeUI);
    c.field("freeCash", &UIController::freeCash);
    c.field("moreGames", &UIController::moreGames);
    c.field("levelSelection", &UIController::levelSelection);
    c.field("soundController", &UIController::soundController);
    c.field("PopUpObj", &UIController::PopUpObj);
    c.field("isClicked", &UIController::isClicked);
    c.handler("modeSelection", &UIController::modeSelection);
    c.handler("PressedMissionMode", &UIController::PressedMissionMode);
    c.handler("UpdateTotalCashUI", &UIController::UpdateTotalCashUI);
    c.handler("TotalScoreUIUpdate", &UIController::TotalScoreUIUpdate);
    c.handler("StoreBtnClicked", &UIController::StoreBtnClicked);
    c.handler("FreeCashBtnClicked", &UIController::FreeCashBtnClicked);
    c.handler("PopUpShow", &UIController::PopUpShow);
    c.handler("SettingBtnClicked", &UIController::SettingBtnClicked);
    c.handler("ExitBtnClicked", &UIController::ExitBtnClicked);
    c.handler("Exit", &UIController::Exit);
    c.handler("Exit_yes", &UIController::Exit_yes);
    c.handler("DailyBonusBtnClicked", &UIController::DailyBonusBtnClicked);
    c.handler("MoreGameBtnClicked", &UIController::MoreGameBtnClicked);
    c.handler("PrivcyPolicy", &UIController::PrivcyPolicy);
    c.handler("MoreGames", &UIController::MoreGames);
    c.handler("Rateus", &UIController::Rateus);
    c.handler("CheckRateUS", &UIController::CheckRateUS);
    c.handler("WatchVideo", &UIController::WatchVideo);
    c.handler("watchvideo_yes", &UIController::watchvideo_yes);
    c.handler("Instance_OnRewardedVideoCallBack", &UIController::Instance_OnRewardedVideoCallBack);
    c.handler("MoreGames_yes", &UIController::MoreGames_yes);
    c.handler("PrivcyPolicy_yes", &UIController::PrivcyPolicy_yes);
    c.handler("RateUs_yes", &UIController::RateUs_yes);
    c.handler("ConsentButton", &UIController::ConsentButton);
    c.handler("PlayTweenAnim", &UIController::PlayTweenAnim);
    c.handler("HideBanner_LateShow", &UIController::HideBanner_LateShow);
    c.handler("popUpOpen", &UIController::popUpOpen);
}
