/*
 * Drives one popup with two uses: confirming a purchase, or warning that the gold is short and
 * leading to the store. `isPurchase` picks the use and must be set before the object is enabled,
 * since enabling it lays out the buttons and texts. A confirmed purchase is carried out by the
 * vehicle screen, not here.
 */
#include "frontend/PurchasingPopUp.h"

#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Text.h"

void PurchasingPopUp::onEnable() {
    PopUpInit();
    Log::debugf("isPurchasing {}", isPurchase ? "True" : "False");
}

// Each use shows its own pair of buttons and hides the other. If `isPurchase` changes while the
// popup is open, this has to be called again.
void PurchasingPopUp::PopUpInit() {
    setActiveIfSet(noBtn, isPurchase);
    setActiveIfSet(yesBtn, isPurchase);
    setActiveIfSet(backBtn, !isPurchase);
    setActiveIfSet(storeBtn, !isPurchase);
    if (msg) msg->text = isPurchase ? "Are You Sure ?" : "Not Enough Gold To Buy This \n Go To Store";
    if (title) title->text = isPurchase ? "Confirmation" : "Warning";
}

void PurchasingPopUp::YesBtnClicked() {
    if (Ref<VehicleSelection> screen = Object::findSingle<VehicleSelection>()) {
        // True buys the active vehicle, false the active colour.
        if (PurchasingType)
            screen->PurchaseActiveVehicle();
        else
            screen->PurchaseActiveColor();
    } else {
        Log::error("PurchasingPopUp.YesBtnClicked: no vehicle screen to buy from");
    }
    // The popup closes even when no vehicle screen was found.
    object().setActive(false);
}

void PurchasingPopUp::NoBtnClicked() { object().setActive(false); }
void PurchasingPopUp::BackBtnClicked() { object().setActive(false); }

void PurchasingPopUp::StoreBtnClicked() {
    // An object marked for destruction can still be reached through the reference, so without the
    // second test a store about to vanish would be shown.
    if (storePop && !storePop->pendingDestroy()) {
        storePop->setActive(true);
        return;
    }
    // In the main menu the store's back button destroys it; the menu opens a fresh one instead.
    Ref<UIController> menu = Object::findSingle<UIController>();
    if (!menu) {
        Log::error("PurchasingPopUp.StoreBtnClicked: the store is gone and no menu can open another");
        return;
    }
    menu->StoreBtnClicked();
    // Read after the call, so that it picks up the store just opened; the next press can then
    // reuse it.
    storePop = menu->PopUpObj;
}

REGISTER_CLASS(PurchasingPopUp, Behaviour) {
    c.field("isPurchase", &PurchasingPopUp::isPurchase);
    c.field("PurchasingType", &PurchasingPopUp::PurchasingType);
    c.field("msg", &PurchasingPopUp::msg);
    c.field("title", &PurchasingPopUp::title);
    c.field("noBtn", &PurchasingPopUp::noBtn);
    c.field("yesBtn", &PurchasingPopUp::yesBtn);
    c.field("backBtn", &PurchasingPopUp::backBtn);
    c.field("storeBtn", &PurchasingPopUp::storeBtn);
    c.field("storePop", &PurchasingPopUp::storePop);
    c.handler("PopUpInit", &PurchasingPopUp::PopUpInit);
    c.handler("YesBtnClicked", &PurchasingPopUp::YesBtnClicked);
    c.handler("NoBtnClicked", &PurchasingPopUp::NoBtnClicked);
    c.handler("BackBtnClicked", &PurchasingPopUp::BackBtnClicked);
    c.handler("StoreBtnClicked", &PurchasingPopUp::StoreBtnClicked);
}
