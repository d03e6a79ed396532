#pragma once
// The vehicle screen's confirmation popup: "Are You Sure ?" with yes and no when the player can pay,
// a warning with the way to the store when not.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class PurchasingPopUp : public Behaviour {
public:
    bool isPurchase = false;      // set by the vehicle screen before it shows the popup
    bool PurchasingType = false;  // true: a vehicle, false: a colour
    // Set in the scene.
    Ref<Text> msg;
    Ref<Text> title;
    Ref<SceneObject> noBtn;
    Ref<SceneObject> yesBtn;
    Ref<SceneObject> backBtn;
    Ref<SceneObject> storeBtn;
    Ref<SceneObject> storePop;

    void onEnable() override;

    void PopUpInit();
    void YesBtnClicked();
    void NoBtnClicked();
    void BackBtnClicked();
    void StoreBtnClicked();
};
