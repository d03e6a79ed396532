// The vehicle screen and its purchase popup: first-run ownership, browsing, buying cars and colours
// for cash, the colour choice, the ways on to the loading panel, and lists that do not fit.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "frontend/PurchasingPopUp.h"
#include "frontend/UIController.h"
#include "frontend/VehicleSelection.h"
#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/MeshRenderer.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"

namespace {
// make() builds a menu and a vehicle screen with its purchase popup, then runs a frame so that
// first-run ownership is stored. The tests then press buttons by calling methods. A buy button on
// the screen only opens the popup with a question or a warning; the popup's yes button makes the
// purchase, which changes the store, the locks and the menu's cash label. Cash is set straight in
// the preferences, so the label follows only when the code under test refreshes it. Car and colour
// ownership are kept as Vehicle_ and Color_ keys followed by the index.
struct VehicleSelectionTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    VehicleSelection* screen = nullptr;
    PurchasingPopUp* popup = nullptr;
    UIController* menu = nullptr;

    // The menu (for its cash label) and the vehicle screen with `vehicles` cars and five colours.
    void make(int vehicles = 5, bool withStore = true) {
        auto& menuObject = engine.createObject("Menu");
        menu = &menuObject.addComponent<UIController>();
        // Purchases made on the vehicle screen are checked against this label, so the menu has to
        // exist beside it.
        menu->totalCash = Ref<Text>(&engine.createObject("Cash", &menuObject).addComponent<Text>());

        auto& o = engine.createObject("VehicleScreen");
        // Held inactive until every list and reference is filled, because the screen reads them
        // when it starts.
        o.setActive(false);
        screen = &o.addComponent<VehicleSelection>();
        // One pass adds one entry to each of the four lists, so index i means the same car in all
        // of them.
        for (int i = 0; i < vehicles; ++i) {
            auto car = childObject(engine, o, "Car", true);
            screen->vehicleList.push_back(car);
            auto body = childObject(engine, *car, "Body", true);
            body->addComponent<MeshRenderer>();
            screen->vehicleBodyList.push_back(body);
            screen->vehicle_LowerLockList.push_back(childObject(engine, o, "Lock", false));
            screen->StatsList.push_back(childObject(engine, o, "Stats", false));
        }
        for (int i = 0; i < 5; ++i) {
            // Only the red part differs, from 0 to 0.4, so a painted body shows which colour was
            // applied: index 2 has red 0.2.
            screen->vehicleColorList.push_back({0.1f * i, 0.5f, 1, 1});
            screen->ColorBtnList.push_back(childObject(engine, o, "ColourBuy", false));
            screen->ColorList.emplace_back(&childObject(engine, o, "Swatch", true)->addComponent<Button>());
        }
        screen->vehicle_CenterLock = childObject(engine, o, "CenterLock", false);
        screen->buyBtn = childObject(engine, o, "Buy", false);
        screen->continueBtn = Ref<Button>(&childObject(engine, o, "Continue", true)->addComponent<Button>());
        screen->vehicleBuy_txt = Ref<Text>(&engine.createObject("Price", &o).addComponent<Text>());
        screen->EnergyMsg = Ref<Text>(&engine.createObject("Energy", &o).addComponent<Text>());
        screen->loadingPanel = engine.createObject("Loading");
        screen->loadingPanel->setActive(false);
        screen->vehicleSelection_UI = childObject(engine, o, "UI", true);
        screen->mainCam = childObject(engine, o, "MainCam", false);

        auto& p = engine.createObject("Purchase", &o);
        // The popup is inactive in its own right, so activating the screen below does not show it.
        p.setActive(false);
        popup = &p.addComponent<PurchasingPopUp>();
        popup->msg = Ref<Text>(&engine.createObject("Msg", &p).addComponent<Text>());
        popup->title = Ref<Text>(&engine.createObject("Title", &p).addComponent<Text>());
        popup->noBtn = childObject(engine, p, "No", true);
        popup->yesBtn = childObject(engine, p, "Yes", true);
        popup->backBtn = childObject(engine, p, "Back", true);
        popup->storeBtn = childObject(engine, p, "StoreBtn", true);
        // Without this, storePop stays empty and the store button has to get a store from the
        // menu.
        if (withStore) popup->storePop = childObject(engine, o, "Store", false);
        screen->purchasingPopUp = Ref<SceneObject>(&p);
        o.setActive(true);
        engine.runFrame();
    }
    // The -1 default separates a key that was never written from one stored as 0, which here means
    // not owned.
    static int stored(const std::string& key) { return Prefs::current().getInt(key, -1); }
};
}  // namespace

TEST_F(VehicleSelectionTest, FirstRunOwnsVehicleZeroOnlyAndEveryColourIsForSale) {
    make();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(stored("Vehicle_" + std::to_string(i)), i == 0 ? 1 : 0);
        EXPECT_EQ(screen->vehicle_LowerLockList[i]->activeSelf(), i != 0);
        EXPECT_TRUE(screen->ColorBtnList[i]->activeSelf());
        // An unowned colour has its buy button showing and its swatch disabled; buying it swaps
        // the two.
        EXPECT_FALSE(screen->ColorList[i]->interactable);
    }
    EXPECT_TRUE(screen->vehicleList[0]->activeSelf());
    EXPECT_TRUE(screen->StatsList[0]->activeSelf());
    EXPECT_TRUE(screen->continueBtn->interactable);
    EXPECT_EQ(screen->vehicleBuy_txt->text, "5000");
    // A second start keeps what was bought.
    Prefs::current().setInt("Vehicle_3", 1);
    // Run again by hand as on a later start: it may fill in missing keys but must not put a stored
    // 1 back to 0.
    screen->InitVehicleLock();
    EXPECT_EQ(stored("Vehicle_3"), 1);
}

TEST_F(VehicleSelectionTest, BrowsingWrapsAndALockedCarIsSelectedButCannotContinue) {
    make();
    // Left from car 0 wraps to 4, the last of five, and Right from 4 wraps to 0 again.
    screen->ArrowBtnClicked("Left");
    EXPECT_EQ(screen->Counter, 4);
    EXPECT_TRUE(screen->vehicleList[4]->activeSelf());
    EXPECT_FALSE(screen->vehicleList[0]->activeSelf());
    // The selection is stored even for a locked car; the disabled continue button is what keeps
    // the player from driving it.
    EXPECT_EQ(stored("SelectedVehicle"), 4);
    EXPECT_FALSE(screen->continueBtn->interactable);
    EXPECT_TRUE(screen->vehicle_CenterLock->activeSelf());
    EXPECT_TRUE(screen->buyBtn->activeSelf());
    EXPECT_EQ(screen->vehicleBuy_txt->text, "10000");
    screen->ArrowBtnClicked("Right");
    EXPECT_EQ(screen->Counter, 0);
    screen->DirectVehicleShow(2);
    EXPECT_TRUE(screen->StatsList[2]->activeSelf());
    EXPECT_FALSE(screen->StatsList[0]->activeSelf());
}

TEST_F(VehicleSelectionTest, BuyingACarAtItsPriceLeavesNothingAndOneCashShortWarns) {
    make();
    screen->DirectVehicleShow(1);
    // Car 1 costs 6000, so 5999 is one short and gets the warning, while exactly 6000 further down
    // is enough and leaves 0.
    Prefs::current().setInt("TotalCash", 5999);
    screen->vehicleBuyBtnClicked();
    EXPECT_TRUE(popup->object().activeSelf());
    EXPECT_EQ(popup->title->text, "Warning");
    EXPECT_EQ(popup->msg->text, "Not Enough Gold To Buy This \n Go To Store");
    EXPECT_TRUE(popup->storeBtn->activeSelf());
    EXPECT_FALSE(popup->yesBtn->activeSelf());
    popup->StoreBtnClicked();
    EXPECT_TRUE(popup->storePop->activeSelf());
    popup->BackBtnClicked();
    // Going through the warning and the store and back must leave the car unowned.
    EXPECT_EQ(stored("Vehicle_1"), 0);

    Prefs::current().setInt("TotalCash", 6000);
    screen->vehicleBuyBtnClicked();
    EXPECT_EQ(popup->title->text, "Confirmation");
    EXPECT_EQ(popup->msg->text, "Are You Sure ?");
    // True marks a car purchase and false a colour, which tells the yes button what to buy.
    EXPECT_TRUE(popup->PurchasingType);
    popup->YesBtnClicked();
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_EQ(stored("Vehicle_1"), 1);
    EXPECT_EQ(Constants::GetTotalCash(), 0);
    EXPECT_TRUE(screen->continueBtn->interactable);
    EXPECT_FALSE(screen->vehicle_LowerLockList[1]->activeSelf());
    EXPECT_EQ(menu->totalCash->text, "0");  // the balance shown follows the purchase
}

TEST_F(VehicleSelectionTest, ABoughtColourIsNotChosenUntilItsSwatchIsTapped) {
    make();
    // The colour costs 2000, so 500 is left after the purchase.
    Prefs::current().setInt("TotalCash", 2500);
    LogCapture log;
    screen->ColorBuyBtnClicked(2);
    EXPECT_TRUE(log.contains("buy success"));
    EXPECT_FALSE(popup->PurchasingType);
    popup->YesBtnClicked();
    EXPECT_EQ(stored("Color_2"), 1);
    EXPECT_EQ(Constants::GetTotalCash(), 500);
    EXPECT_EQ(menu->totalCash->text, "500");
    // Still -1: buying stores ownership only, and the key is first written when the swatch is
    // tapped.
    EXPECT_EQ(stored("SelectedVehicleColor"), -1);
    EXPECT_FALSE(screen->ColorBtnList[2]->activeSelf());
    EXPECT_TRUE(screen->ColorList[2]->interactable);

    screen->ColorClicked(2);
    EXPECT_EQ(stored("SelectedVehicleColor"), 2);
    // Car 0 is the one on show, so its body takes the chosen colour.
    EXPECT_EQ(screen->vehicleBodyList[0]->getComponent<MeshRenderer>()->colour(), screen->vehicleColorList[2]);
    // The 500 left does not cover another colour, so the other log line is written.
    screen->ColorBuyBtnClicked(4);
    EXPECT_TRUE(log.contains("not buy"));
}

TEST_F(VehicleSelectionTest, IndicesOutsideTheListsAreRefusedWithAnError) {
    make(3);
    LogCapture log;
    // Counter is set by hand beyond the three cars; ShowVehicle falls back to car 0 instead of
    // indexing with 7.
    screen->Counter = 7;
    screen->ShowVehicle();
    EXPECT_EQ(screen->Counter, 0);
    screen->DirectVehicleShow(-1);
    EXPECT_EQ(screen->Counter, 0);
    screen->ColorClicked(9);
    EXPECT_EQ(stored("SelectedVehicleColor"), -1);
    screen->ColorBuyBtnClicked(5);
    EXPECT_FALSE(popup->object().activeSelf());
    // A price list shorter than the showroom: that car cannot be bought.
    screen->vehiclePriceList = {5000, 6000};
    // Enough cash for either listed price, so the refusals below come from car 2 having no price
    // and not from a lack of money.
    Prefs::current().setInt("TotalCash", 9000);
    screen->DirectVehicleShow(2);
    screen->vehicleBuyBtnClicked();
    EXPECT_FALSE(popup->object().activeSelf());
    // Called directly, past the popup, to show that the purchase itself also checks for a price
    // and takes no cash.
    screen->PurchaseActiveVehicle();
    EXPECT_EQ(stored("Vehicle_2"), 0);
    EXPECT_EQ(Constants::GetTotalCash(), 9000);
    // A lower bound, so a refusal may log more than one line.
    EXPECT_GE(log.errorCount(), 5);
}

TEST_F(VehicleSelectionTest, ContinueAndTheVideoLeadToTheLoadingPanelAndBackToTheMenu) {
    make();
    screen->ContinueBtnClicked();
    EXPECT_TRUE(screen->loadingPanel->activeSelf());
    EXPECT_FALSE(screen->vehicleSelection_UI->activeSelf());

    // Puts back what Continue changed, so the panel can only appear again because of the video.
    screen->loadingPanel->setActive(false);
    screen->vehicleSelection_UI->setActive(true);
    LogCapture log;
    screen->WatchVideoGetEnergy();  // no ad manager: no video, the message instead
    EXPECT_EQ(screen->EnergyMsg->text, "Video Not Available Check Your Internet Connection!");
    EXPECT_TRUE(log.containsError("no ad manager"));
    EXPECT_FALSE(screen->loadingPanel->activeSelf());

    startAdsManager(engine);
    // The video needs a frame after becoming ready, one after the press, and two after completion
    // before the reward opens the loading panel.
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    screen->WatchVideoGetEnergy();
    engine.runFrame();
    ASSERT_TRUE(AdNetwork::completeRewarded());
    engine.runFrames(2);
    EXPECT_TRUE(screen->loadingPanel->activeSelf());

    // Written behind the label's back, so 77 appears there only if going back refreshes it from
    // the store.
    Prefs::current().setInt("TotalCash", 77);
    screen->BackBtnClicked();
    EXPECT_TRUE(screen->mainCam->activeSelf());
    EXPECT_EQ(menu->totalCash->text, "77");
}

TEST_F(VehicleSelectionTest, GoToStoreNeverShowsADestroyedStore) {
    make(5, false);
    auto storeTemplate = std::make_unique<SceneObject>("StoreCopy");
    storeTemplate->markTemplateAsset();
    menu->storeUI = Ref<SceneObject>(storeTemplate.get());
    screen->DirectVehicleShow(4);
    screen->vehicleBuyBtnClicked();
    popup->StoreBtnClicked();  // none set: the menu opens one
    ASSERT_TRUE(popup->storePop);
    EXPECT_EQ(popup->storePop->name, "StoreCopy");
    Object::destroy(*popup->storePop);  // its back button in the menu
    // The frame completes the destruction, which empties storePop; the next press must then open a
    // new store rather than use the old one.
    engine.runFrame();
    EXPECT_FALSE(popup->storePop);
    popup->StoreBtnClicked();
    ASSERT_TRUE(popup->storePop);
    // Stricter than activeSelf: the parents must be active as well, so the store is really on
    // show.
    EXPECT_TRUE(popup->storePop->activeInHierarchy());
}
