/*
 * Runs the vehicle screen from the stored ownership keys: a car or colour whose key is missing or
 * 0 is locked. `Counter` is the car on show, and ShowVehicle redraws everything that depends on it
 * after each change. A purchase takes two steps: askToBuy opens the popup with the answer on the
 * price, then PurchaseActiveVehicle or PurchaseActiveColor writes ownership, takes the cash and
 * redraws the locks. The way on to the loading panel is the continue button or a rewarded video.
 */
#include "frontend/VehicleSelection.h"

#include "audio/SoundController.h"
#include "frontend/PurchasingPopUp.h"
#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/PrefKeys.h"

namespace {
bool owned(const std::string& key) { return Prefs::current().getInt(key, 0) != 0; }
}  // namespace

bool VehicleSelection::inList(int index, std::size_t size, const char* what) {
    if (index >= 0 && static_cast<std::size_t>(index) < size) return true;
    Log::errorf("VehicleSelection: {} {} is not in the list of {}", what, index, size);
    return false;
}

// This first ShowVehicle can run before InitVehicleLock has written any keys, when even car 0
// reads as locked. That is why onStart draws the centre lock and the colours again.
void VehicleSelection::onCreate() {
    ShowVehicle();
    soundController = Object::findSingle<SoundController>();
}

void VehicleSelection::onStart() {
    // Must come before the three redraws below, which read the keys it creates.
    InitVehicleLock();
    VehicleLowerLocksEnable();
    CenterLock();
    ColorEnable();
}

void VehicleSelection::clickSound() {
    if (soundController) soundController->ButtonSoundPlay();
}

void VehicleSelection::InitVehicleLock() {
    // Car 0's key stands for the whole set: once it exists nothing is written again, so cars
    // already bought stay bought.
    if (Prefs::current().hasKey(PrefKeys::vehicle(0))) return;
    Prefs::Transaction creating;
    // Car 0 starts owned and the others locked; the lower lock list, not `vehicleList`, sets how
    // many keys are made. Five locks give 1, 0, 0, 0, 0.
    for (std::size_t i = 0; i < vehicle_LowerLockList.size(); ++i)
        Prefs::current().setInt(PrefKeys::vehicle(static_cast<int>(i)), i == 0 ? 1 : 0);
}

void VehicleSelection::ShowVehicle() {
    if (vehicleList.empty()) {
        Log::error("VehicleSelection: no vehicles to show");
        return;
    }
    // Falling back to 0 is valid because the empty list has already returned above.
    if (!inList(Counter, vehicleList.size(), "vehicle")) Counter = 0;
    for (const Ref<SceneObject>& vehicle : vehicleList) setActiveIfSet(vehicle, false);
    setActiveIfSet(vehicleList[Counter], true);
    // The car is stored as chosen as soon as it is shown, owned or not; CenterLock below turns the
    // continue button off for a locked one.
    SetSelectedVehicle(Counter);
    StatsShow();
    CenterLock();
    ColorEnable();
}

void VehicleSelection::StatsShow() {
    for (const Ref<SceneObject>& stats : StatsList) setActiveIfSet(stats, false);
    // A car without a panel leaves them all hidden and logs an error.
    if (inList(Counter, StatsList.size(), "statistics panel of vehicle")) setActiveIfSet(StatsList[Counter], true);
}

void VehicleSelection::CenterLock() {
    // One flag drives both sides: the lock and buy button show exactly when the continue button is
    // off.
    const bool locked = !owned(PrefKeys::vehicle(Counter));
    setActiveIfSet(vehicle_CenterLock, locked);
    setActiveIfSet(buyBtn, locked);
    if (continueBtn) continueBtn->interactable = !locked;
    // The price is written for owned cars too, though their buy button is hidden. With no price in
    // the list the label keeps its former text.
    if (vehicleBuy_txt && inList(Counter, vehiclePriceList.size(), "price of vehicle"))
        vehicleBuy_txt->text = std::to_string(vehiclePriceList[Counter]);
}

void VehicleSelection::VehicleLowerLocksEnable() {
    for (std::size_t i = 0; i < vehicle_LowerLockList.size(); ++i)
        setActiveIfSet(vehicle_LowerLockList[i], !owned(PrefKeys::vehicle(static_cast<int>(i))));
}

void VehicleSelection::ColorEnable() {
    for (std::size_t i = 0; i < ColorBtnList.size(); ++i) {
        // The key holds only the colour's index and no car, so a colour bought once is unlocked
        // for every car.
        const bool locked = !owned(PrefKeys::color(static_cast<int>(i)));
        setActiveIfSet(ColorBtnList[i], locked);
        // The two lists are paired by index. `ColorBtnList` sets the length of the loop, so a
        // shorter `ColorList` or an unset entry is passed over.
        if (i < ColorList.size() && ColorList[i]) ColorList[i]->interactable = !locked;
    }
}

void VehicleSelection::ArrowBtnClicked(std::string arrowName) {
    // Browsing wraps at both ends. With five cars `last` is 4: "Left" from 0 goes to 4, and a step
    // right from 4 goes to 0. Any name other than "Left" steps right.
    const int last = static_cast<int>(vehicleList.size()) - 1;
    if (arrowName == "Left")
        Counter = Counter <= 0 ? last : Counter - 1;
    else
        Counter = Counter >= last ? 0 : Counter + 1;
    ShowVehicle();
    clickSound();
}

void VehicleSelection::DirectVehicleShow(int index) {
    // A bad index leaves the present car on show, but the click still sounds.
    if (inList(index, vehicleList.size(), "vehicle")) {
        Counter = index;
        ShowVehicle();
    }
    clickSound();
}

void VehicleSelection::ColorClicked(int index) {
    // A bad colour index ends here, with no sound and nothing stored.
    if (!inList(index, vehicleColorList.size(), "colour")) return;
    // A missing body or renderer only skips the painting; the colour is still stored below.
    if (inList(Counter, vehicleBodyList.size(), "body of vehicle") && vehicleBodyList[Counter])
        if (Ref<MeshRenderer> body = vehicleBodyList[Counter]->getComponent<MeshRenderer>())
            body->material().colour = vehicleColorList[index];
    clickSound();
    SetSelectedVehicleColor(index);
}

void VehicleSelection::askToBuy(int price, bool vehicle) {
    // A balance equal to the price is enough: 5000 cash buys a car at 5000.
    const bool affordable = price <= Constants::GetTotalCash();
    if (!vehicle) Log::debug(affordable ? "buy success" : "not buy");
    Ref<PurchasingPopUp> popup = purchasingPopUp ? purchasingPopUp->getComponent<PurchasingPopUp>() : nullptr;
    if (!popup) {
        Log::error("VehicleSelection: no purchase popup in the scene");
        return;
    }
    // Set before the popup is activated, so that the answer is already there when its onEnable
    // runs.
    popup->isPurchase = affordable;
    purchasingPopUp->setActive(true);
    popup->PurchasingType = vehicle;
}

void VehicleSelection::vehicleBuyBtnClicked() {
    if (!inList(Counter, vehiclePriceList.size(), "price of vehicle")) return;
    askToBuy(vehiclePriceList[Counter], true);
}

void VehicleSelection::ColorBuyBtnClicked(int index) {
    if (!inList(index, colorPriceList.size(), "price of colour")) return;
    // Remembered for PurchaseActiveColor, which takes no index of its own and so buys the colour
    // asked about last.
    ColorCounter = index;
    askToBuy(colorPriceList[index], false);
}

void VehicleSelection::refreshCashLabels() {
    // The menu is looked up at each call, and without one the labels are left as they are.
    if (Ref<UIController> menu = Object::findSingle<UIController>()) menu->UpdateTotalCashUI();
}

// Meant to follow askToBuy with an affordable price, since the balance is not compared again here.
// It buys the car in `Counter` at the time of the call.
void VehicleSelection::PurchaseActiveVehicle() {
    if (!inList(Counter, vehiclePriceList.size(), "price of vehicle")) return;
    {
        // Owned and paid for in one write: never a car for nothing, nor cash taken for none.
        Prefs::Transaction buying;
        Prefs::current().setInt(PrefKeys::vehicle(Counter), 1);
        Constants::ConsumeTotalCash(vehiclePriceList[Counter]);
    }
    // Both lock displays read the stored keys, so they are redrawn after the purchase is written.
    CenterLock();
    VehicleLowerLocksEnable();
    refreshCashLabels();
}

void VehicleSelection::PurchaseActiveColor() {
    if (!inList(ColorCounter, colorPriceList.size(), "price of colour")) return;
    {
        // Ownership and payment are grouped here for the same reason as in the car's purchase.
        Prefs::Transaction buying;
        Prefs::current().setInt(PrefKeys::color(ColorCounter), 1);
        Constants::ConsumeTotalCash(colorPriceList[ColorCounter]);
    }
    // Only unlocks the swatch; the chosen colour stays as it was until ColorClicked stores
    // another.
    ColorEnable();
    refreshCashLabels();
}

void VehicleSelection::goToLoading() {
    setActiveIfSet(loadingPanel, true);
    setActiveIfSet(vehicleSelection_UI, false);
}

void VehicleSelection::ContinueBtnClicked() {
    clickSound();
    // With no ad manager the screen goes straight on to loading.
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    goToLoading();
}

void VehicleSelection::WatchVideoGetEnergy() {
    clickSound();
    if (!AdsManager::Instance)
        Log::error("VehicleSelection.WatchVideoGetEnergy: no ad manager, so no rewarded video is ready");
    // No manager and no ready video end alike: the message is shown and the player stays on this
    // screen.
    if (!AdsManager::Instance || !AdsManager::Instance->HasRewardedVideo()) {
        if (EnergyMsg) EnergyMsg->text = kNoVideoText;
        return;
    }
    // The callback holds a Ref rather than a bare `this`, because the screen may be destroyed
    // before the video ends; get() then gives null and nothing happens.
    Ref<VehicleSelection> self(this);
    AdsManager::Instance->ShowRewardedVideo([self] {
        if (VehicleSelection* screen = self.get()) screen->Instance_OnRewardedVideoCallBack(0);
    });
}

// The reward is the passage to the loading panel itself, so the number is ignored and the caller
// above passes 0.
void VehicleSelection::Instance_OnRewardedVideoCallBack(int) { goToLoading(); }

void VehicleSelection::BackBtnClicked() {
    if (AdsManager::Instance) AdsManager::Instance->ShowInterstitial();
    clickSound();
    setActiveIfSet(vehicleSelection_UI, false);
    setActiveIfSet(mainCam, true);
    refreshCashLabels();
}

void VehicleSelection::BackBtnPopUp() {
    clickSound();
    setActiveIfSet(MsgPopUp, false);
}

void VehicleSelection::UnlimitedEnergyClicked() { clickSound(); }

// Stores the index as given; ShowVehicle passes one it has already checked against the list.
void VehicleSelection::SetSelectedVehicle(int index) { Prefs::current().setInt(PrefKeys::kSelectedVehicle, index); }

void VehicleSelection::SetSelectedVehicleColor(int index) {
    Prefs::current().setInt(PrefKeys::kSelectedVehicleColor, index);
}

// The quoted names are separate from the C++ ones, so renaming a member does not change the name
// it is registered under.
REGISTER_CLASS(VehicleSelection, Behaviour) {
    c.field("vehicleList", &VehicleSelection::vehicleList);
    c.field("vehicleBodyList", &VehicleSelection::vehicleBodyList);
    c.field("vehicleColorList", &VehicleSelection::vehicleColorList);
    c.field("Counter", &VehicleSelection::Counter);
    c.field("ColorCounter", &VehicleSelection::ColorCounter);
    c.field("soundController", &VehicleSelection::soundController);
    c.field("loadingPanel", &VehicleSelection::loadingPanel);
    c.field("vehicleSelection_UI", &VehicleSelection::vehicleSelection_UI);
    c.field("MsgPopUp", &VehicleSelection::MsgPopUp);
    c.field("mainCam", &VehicleSelection::mainCam);
    c.field("EnergyMsg", &VehicleSelection::EnergyMsg);
    c.field("vehicle_LowerLockList", &VehicleSelection::vehicle_LowerLockList);
    c.field("ColorBtnList", &VehicleSelection::ColorBtnList);
    c.field("ColorList", &VehicleSelection::ColorList);
    c.field("vehicle_CenterLock", &VehicleSelection::vehicle_CenterLock);
    c.field("buyBtn", &VehicleSelection::buyBtn);
    c.field("continueBtn", &VehicleSelection::continueBtn);
    c.field("vehicleBuy_txt", &VehicleSelection::vehicleBuy_txt);
    c.field("StatsList", &VehicleSelection::StatsList);
    c.field("vehiclePriceList", &VehicleSelection::vehiclePriceList);
    c.field("colorPriceList", &VehicleSelection::colorPriceList);
    c.field("purchasingPopUp", &VehicleSelection::purchasingPopUp);
    c.handler("ArrowBtnClicked", &VehicleSelection::ArrowBtnClicked);
    c.handler("DirectVehicleShow", &VehicleSelection::DirectVehicleShow);
    c.handler("vehicleBuyBtnClicked", &VehicleSelection::vehicleBuyBtnClicked);
    c.handler("ColorBuyBtnClicked", &VehicleSelection::ColorBuyBtnClicked);
    c.handler("ColorClicked", &VehicleSelection::ColorClicked);
    c.handler("PurchaseActiveVehicle", &VehicleSelection::PurchaseActiveVehicle);
    c.handler("PurchaseActiveColor", &VehicleSelection::PurchaseActiveColor);
    c.handler("ContinueBtnClicked", &VehicleSelection::ContinueBtnClicked);
    c.handler("WatchVideoGetEnergy", &VehicleSelection::WatchVideoGetEnergy);
    c.handler("Instance_OnRewardedVideoCallBack", &VehicleSelection::Instance_OnRewardedVideoCallBack);
    c.handler("BackBtnClicked", &VehicleSelection::BackBtnClicked);
    c.handler("BackBtnPopUp", &VehicleSelection::BackBtnPopUp);
    c.handler("UnlimitedEnergyClicked", &VehicleSelection::UnlimitedEnergyClicked);
    c.handler("SetSelectedVehicle", &VehicleSelection::SetSelectedVehicle);
    c.handler("SetSelectedVehicleColor", &VehicleSelection::SetSelectedVehicleColor);
    c.handler("ShowVehicle", &VehicleSelection::ShowVehicle);
    c.handler("InitVehicleLock", &VehicleSelection::InitVehicleLock);
    c.handler("VehicleLowerLocksEnable", &VehicleSelection::VehicleLowerLocksEnable);
    c.handler("CenterLock", &VehicleSelection::CenterLock);
    c.handler("ColorEnable", &VehicleSelection::ColorEnable);
    c.handler("StatsShow", &VehicleSelection::StatsShow);
    c.handler("HideBanner", &VehicleSelection::HideBanner);
    c.handler("IncentivizedHeyApp", &VehicleSelection::IncentivizedHeyApp);
}
