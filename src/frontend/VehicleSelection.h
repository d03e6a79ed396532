#pragma once
// The vehicle screen of the main menu: browses the cars one at a time, sells locked cars and body
// colours for cash after a confirmation, applies and stores the chosen car and colour, and goes on
// to the loading panel.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"

class Button;
class SoundController;
class Text;

class VehicleSelection : public Behaviour {
public:
    static constexpr const char* kNoVideoText = "Video Not Available Check Your Internet Connection!";

    // Set in the scene.
    std::vector<Ref<SceneObject>> vehicleList;
    std::vector<Ref<SceneObject>> vehicleBodyList;  // per vehicle: the object whose renderer takes the colour
    std::vector<Colour> vehicleColorList;
    int Counter = 0;       // the vehicle on show
    int ColorCounter = 0;  // the colour whose purchase is being confirmed
    Ref<SceneObject> loadingPanel;
    Ref<SceneObject> vehicleSelection_UI;
    Ref<SceneObject> MsgPopUp;
    Ref<SceneObject> mainCam;
    Ref<Text> EnergyMsg;
    std::vector<Ref<SceneObject>> vehicle_LowerLockList;
    std::vector<Ref<SceneObject>> ColorBtnList;
    std::vector<Ref<Button>> ColorList;
    Ref<SceneObject> vehicle_CenterLock;
    Ref<SceneObject> buyBtn;
    Ref<Button> continueBtn;
    Ref<Text> vehicleBuy_txt;
    std::vector<Ref<SceneObject>> StatsList;
    std::vector<int> vehiclePriceList{5000, 6000, 7000, 8000, 10000};
    std::vector<int> colorPriceList{1000, 1500, 2000, 2500, 3000};
    Ref<SceneObject> purchasingPopUp;
    // Looked up when created.
    Ref<SoundController> soundController;

    void onCreate() override;
    void onStart() override;

    void ArrowBtnClicked(std::string arrowName);
    void DirectVehicleShow(int index);
    void vehicleBuyBtnClicked();
    void ColorBuyBtnClicked(int index);
    void ColorClicked(int index);
    void PurchaseActiveVehicle();
    void PurchaseActiveColor();
    void ContinueBtnClicked();
    void WatchVideoGetEnergy();
    void Instance_OnRewardedVideoCallBack(int _valueOfReward);
    void BackBtnClicked();
    void BackBtnPopUp();
    void UnlimitedEnergyClicked();
    void SetSelectedVehicle(int index);
    void SetSelectedVehicleColor(int index);
    void ShowVehicle();
    void InitVehicleLock();
    void VehicleLowerLocksEnable();
    void CenterLock();
    void ColorEnable();
    void StatsShow();
    // Spare buttons of the layout.
    void HideBanner() {}
    void IncentivizedHeyApp() {}

private:
    void clickSound();
    // Whether `index` names an entry of a list of `size`; an error line naming `what` when not.
    static bool inList(int index, std::size_t size, const char* what);
    void askToBuy(int price, bool vehicle);
    void refreshCashLabels();
    void goToLoading();
};
