// The gameplay HUD laid out in the window (Xvfb and software GL in the suite), at 16:9 and at 4:3:
// the driving controls and every panel's buttons each on the window, big enough for a thumb, clear
// of one another and of the gauges and labels beside them, and on top where they are drawn, so a
// touch at a button's middle presses it and nothing under it. CURBSIDE_TEST_PICTURES=DIR keeps each picture.
#include "WindowFixture.h"

#include <cmath>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/autoplay/CareerAutoplay.h"
#include "app/autoplay/FreeRoamAutoplay.h"
#include "freemode/FreeModeLevelActivation.h"
#include "hud/BaseUI.h"
#include "hud/CrashPopUP.h"
#include "hud/UIManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdScreens.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "state/PrefKeys.h"
#include "vehicle/RefillPopUp.h"
#include "vehicle/RefillTank_Manager.h"
#include "vehicle/VehicleSettings.h"

namespace {
struct Aspect {
    const char* name;
    int width, height;
};
constexpr Aspect kAspects[] = {{"16x9", 1280, 720}, {"4x3", 960, 720}};

// The smallest side of a touch target, in reference pixels.
constexpr float kThumb = 88;

bool under(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent())
        if (o == &root) return true;
    return false;
}

class HudLayoutWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        skipSteeringQuestion();
    }
    void loadCareer() {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::loadCareer(1, 1));
        hud = Object::findSingle<UIManager>();
        ASSERT_TRUE(hud);
    }
    void loadFreeRoam() {
        ASSERT_NO_FATAL_FAILURE(WindowFixture::loadFreeRoam("GamePlay"));
        hud = Object::findSingle<UIManager>();
        ASSERT_TRUE(hud);
    }
    // The window at that aspect, a few frames drawn, the picture read back and the UI laid out.
    void shape(const Aspect& a, const std::string& state) {
        host->window().resize(a.width, a.height);
        frames(2, 1000);  // the resize taken in, undrawn: the picture draws
        picture((state + "_" + a.name).c_str());
        ASSERT_EQ(w, a.width);
        ASSERT_EQ(h, a.height);
    }
    // The drawn buttons and held controls under `root`.
    std::vector<int> controls(const SceneObject& root) const {
        std::vector<int> found;
        for (std::size_t i = 0; i < layout.nodes().size(); ++i) {
            const UiNode& n = layout.nodes()[i];
            if ((n.button || n.holdButton) && under(n.object, root)) found.push_back(static_cast<int>(i));
        }
        return found;
    }
    // Every control under `root` lies wholly on the window, is a thumb wide and high, is clear of
    // the others and is what a touch at its middle presses; no control drawn outside `root` (under a
    // panel) takes a touch at its middle.
    void expectUsable(const SceneObject& root, const std::string& state) {
        const std::vector<int> found = controls(root);
        ASSERT_FALSE(found.empty()) << state << ": no control drawn under " << root.name;
        const float scale = layout.canvasFit(0).scale;
        std::vector<Box> boxes;
        for (int i : found) {
            const UiNode& n = layout.nodes()[static_cast<std::size_t>(i)];
            const std::string what = state + ": " + n.object->name;
            const auto k = n.corners();
            for (UiAffine::Point p : k) {
                EXPECT_GE(p.x, -0.5f) << what << " runs off the left";
                EXPECT_LE(p.x, w + 0.5f) << what << " runs off the right";
                EXPECT_GE(p.y, -0.5f) << what << " runs off the top";
                EXPECT_LE(p.y, h + 0.5f) << what << " runs off the bottom";
            }
            const float across = std::hypot(k[3].x - k[0].x, k[3].y - k[0].y) / scale;
            const float up = std::hypot(k[1].x - k[0].x, k[1].y - k[0].y) / scale;
            EXPECT_GE(std::min(across, up), kThumb - 0.5f) << what << " is too small to touch";
            const int pressed = pressedAtMiddle(i);
            EXPECT_EQ(pressed, i) << what << " is under " << nameOf(pressed);
            boxes.push_back(box(n));
        }
        for (std::size_t a = 0; a < boxes.size(); ++a)
            for (std::size_t b = a + 1; b < boxes.size(); ++b)
                EXPECT_FALSE(overlap(boxes[a], boxes[b]))
                    << state << ": " << nameOf(found[a]) << " overlaps " << nameOf(found[b]);
        // Nor does one sit on a gauge, a label or a picture of its own screen (what holds it aside),
        // unless it is locked: a locked button wears its lock on top.
        for (std::size_t g = 0; g < layout.nodes().size(); ++g) {
            const UiNode& n = layout.nodes()[g];
            const UiCanvasFit& screen = layout.canvasFit(n.canvas);
            const bool backdrop = n.width * n.height >= 0.9f * screen.width * screen.height;
            if (!(n.image || n.text) || backdrop || !under(n.object, root)) continue;
            if (layout.handlerOf(static_cast<int>(g)) >= 0) continue;  // a control's own face or label
            for (std::size_t c = 0; c < found.size(); ++c) {
                const UiNode& control = layout.nodes()[static_cast<std::size_t>(found[c])];
                if (control.button && !control.button->interactable) continue;
                if (under(control.object, *n.object)) continue;
                EXPECT_FALSE(overlap(boxes[c], box(n))) << state << ": " << nameOf(found[c]) << " overlaps "
                                                        << n.object->parent()->name << "/" << n.object->name;
            }
        }
        for (int i : controls(hud->object())) {
            if (under(layout.nodes()[static_cast<std::size_t>(i)].object, root)) continue;
            EXPECT_NE(pressedAtMiddle(i), i) << state << ": " << nameOf(i) << " takes touches through " << root.name;
        }
    }
    int pressedAtMiddle(int i) const {
        const UiAffine::Point c = layout.nodes()[static_cast<std::size_t>(i)].centre();
        return layout.handlerAt(c.x, c.y);
    }
    std::string nameOf(int i) const {
        return i < 0 ? std::string("nothing") : layout.nodes()[static_cast<std::size_t>(i)].object->name;
    }

    // A panel as each case opens it, in turn, checked at each aspect.
    struct Case {
        const char* state;
        std::function<SceneObject&()> open;
    };
    void expectEachUsable(std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            SceneObject& panel = c.open();
            ASSERT_TRUE(panel.activeInHierarchy()) << c.state;
            for (const Aspect& a : kAspects) {
                shape(a, c.state);
                expectUsable(panel, std::string(c.state) + " " + a.name);
                expectLettersApart(std::string(c.state) + " " + a.name);
            }
        }
    }

    // Whether any of the last drawing's letters belong to `label`.
    bool lettersOf(const SceneObject& label) const {
        const UiDrawBuilder* ui = host->uiBuilder();
        for (const UiDrawBuilder::Ink& k : ui->inks())
            if (ui->layout().nodes()[static_cast<std::size_t>(k.node)].object == &label) return true;
        return false;
    }
    static void press(SceneObject& panel, const char* buttonName) {
        SceneObject* b = panel.findChild(buttonName);
        ASSERT_TRUE(b) << buttonName;
        ASSERT_TRUE(b->getComponent<Button>()->press()) << buttonName;
    }

    Ref<UIManager> hud;
};
}  // namespace

// With the steering buttons, and with tilt, which moves the brake pedal to where they were.
TEST_F(HudLayoutWindowTest, TheDrivingControlsAndThePausePanelAreEachClearOfOneAnother) {
    loadCareer();
    for (const char* scheme : {"buttons", "tilt"}) {
        hud->controlSettings->setActive(true);
        hud->controlSettings->getComponent<VehicleSettings>()->ControlSelection(scheme);
        for (const Aspect& a : kAspects) {
            const std::string state = std::string(scheme) + " " + a.name;
            shape(a, std::string("driving_") + scheme);
            expectUsable(hud->object(), "driving " + state);
            expectLettersApart("driving " + state);

            hud->GamePause();
            shape(a, std::string("paused_") + scheme);
            expectUsable(*hud->pause, "paused " + state);
            expectLettersApart("paused " + state);
            hud->pause->getComponent<BaseUI>()->Resume();
        }
    }
}

// Each panel opened the way the game opens it, over what the game leaves up beneath it.
TEST_F(HudLayoutWindowTest, EveryCareerPanelsButtonsAreClearOfOneAnother) {
    loadCareer();
    expectEachUsable({
        {"help",
         [&]() -> SceneObject& {
             hud->ShowHelp();
             return *hud->helpMenu;
         }},
        {"crash_popup",
         [&]() -> SceneObject& {
             hud->CloseHelp();
             hud->TaskTimerShow();
             hud->crashedImg->setActive(true);
             hud->WatchVideoPopUpShow();
             return *hud->crashPopUp;
         }},
        // The popup's home button leaves the popup up behind the game over panel.
        {"game_over",
         [&]() -> SceneObject& {
             hud->crashPopUp->getComponent<CrashPopUP>()->btnHome();
             return *hud->gameOver;
         }},
        {"level_complete",
         [&]() -> SceneObject& {
             for (SceneObject* o : {hud->gameOver.get(), hud->crashPopUp.get(), hud->crashedImg.get()})
                 o->setActive(false);
             hud->LevelComplete();
             return *hud->levelComplete;
         }},
        {"control_settings",
         [&]() -> SceneObject& {
             hud->levelComplete->setActive(false);
             hud->GamePause();
             hud->pause->getComponent<BaseUI>()->VehicleSettingsClicked();
             return *hud->controlSettings;
         }},
    });
}

TEST_F(HudLayoutWindowTest, EveryFreeRoamPanelsButtonsAreClearOfOneAnother) {
    loadFreeRoam();
    // With a call coming in: its notice and answer button under the fuel gauge.
    ASSERT_TRUE(FreeModeLevelActivation::instance && FreeModeLevelActivation::instance->message);
    FreeModeLevelActivation::instance->message->setActive(true);
    for (const Aspect& a : kAspects) {
        shape(a, "roaming");
        expectUsable(hud->object(), std::string("roaming ") + a.name);
        expectLettersApart(std::string("roaming ") + a.name);
    }
    FreeModeLevelActivation::instance->message->setActive(false);
    SceneObject* refillPanel = hud->object().findChild("RefillPopUp");
    ASSERT_TRUE(refillPanel);
    Ref<RefillPopUp> refill = refillPanel->getComponent<RefillPopUp>();
    ASSERT_TRUE(refill);
    expectEachUsable({
        {"refuel_offer",
         [&]() -> SceneObject& {
             refill->FuelFinish();
             return refill->object();
         }},
        {"ride_offer",
         [&]() -> SceneObject& {
             refill->Cancel();
             hud->freemodeLevelSelection->setActive(true);
             return *hud->freemodeLevelSelection;
         }},
        {"ride_result",
         [&]() -> SceneObject& {
             hud->freemodeLevelSelection->setActive(false);
             hud->freeModeSuccess->setActive(true);
             return *hud->freeModeSuccess;
         }},
        {"free_crash_popup",
         [&]() -> SceneObject& {
             hud->freeModeSuccess->setActive(false);
             hud->TaskTimerShow();
             hud->WatchVideoPopUpShow();
             return *hud->crashPopUp;
         }},
    });
}

// The ad banner drawn in the strip the HUD keeps for it along the bottom edge: under the dashboard,
// between the steering arrows and the pedals, covering neither the speedometer nor a control.
TEST_F(HudLayoutWindowTest, TheBannerSitsInItsStripUnderTheDashboard) {
    loadCareer();
    AdNetwork::bannerPosition = static_cast<int>(AdNetwork::BannerPosition::Bottom);
    AdNetwork::bannerLoaded = AdNetwork::bannerVisible = true;
    HouseAdScreens::refresh();
    SceneObject& bannerObject = *HouseAdScreens::root()->findChild("Banner");
    for (const Aspect& a : kAspects) {
        shape(a, "hud_banner");
        const int b = layout.find(bannerObject);
        ASSERT_GE(b, 0) << a.name;
        const Box banner = box(layout.nodes()[static_cast<std::size_t>(b)]);
        int checked = 0;
        for (const UiNode& n : layout.nodes()) {
            if (!under(n.object, hud->object()) || !(n.image || n.text || n.button || n.holdButton)) continue;
            ++checked;
            EXPECT_FALSE(overlap(banner, box(n))) << a.name << ": the banner covers " << n.object->name;
        }
        EXPECT_GT(checked, 15) << a.name;
        // Drawn on top: its own colour at its middle.
        const Rgb c = pixel((banner.x0 + banner.x1) / 2, (banner.y0 + banner.y1) / 2 + 18);
        EXPECT_GT(c.b, c.r + 0.3f) << a.name << ": the banner's blue is not what shows";
    }
}

// A call stays up until it is answered, so the panels that open over it hide its words; the refuel
// offer's "Not enough cash" closes with it.
TEST_F(HudLayoutWindowTest, APanelOverTheCallHidesItsWordsAndTheCashNoticeClosesWithTheOffer) {
    loadFreeRoam();
    ASSERT_TRUE(FreeModeLevelActivation::instance && FreeModeLevelActivation::instance->message);
    SceneObject& call = *FreeModeLevelActivation::instance->message;
    SceneObject* callWords = call.findChild("Message");
    ASSERT_TRUE(callWords);
    call.setActive(true);
    Ref<RefillPopUp> refill = hud->object().findChild("RefillPopUp")->getComponent<RefillPopUp>();
    ASSERT_TRUE(refill);
    struct Over {
        const char* state;
        std::function<void()> open, close;
    };
    const Over overs[] = {
        {"call_under_ride_offer", [&] { hud->freemodeLevelSelection->setActive(true); },
         [&] { hud->freemodeLevelSelection->setActive(false); }},
        {"call_under_refuel_offer", [&] { refill->FuelFinish(); }, [&] { refill->Cancel(); }},
        {"call_under_pause", [&] { hud->GamePause(); }, [&] { hud->pause->getComponent<BaseUI>()->Resume(); }},
    };
    for (const Over& o : overs) {
        o.open();
        for (const Aspect& a : kAspects) {
            const std::string state = std::string(o.state) + " " + a.name;
            shape(a, o.state);
            EXPECT_TRUE(call.activeInHierarchy()) << state;
            EXPECT_FALSE(lettersOf(*callWords)) << state << ": the call's words show through";
            expectLettersApart(state);
        }
        o.close();
        call.setActive(true);
    }

    call.setActive(false);
    Prefs::current().setInt(PrefKeys::kTotalCash, 0);
    ASSERT_TRUE(RefillTank_Manager::instance);
    RefillTank_Manager::instance->remainingFuel = 0;  // a 100 cash offer
    refill->FuelFinish();
    ASSERT_NO_FATAL_FAILURE(press(refill->object(), "BuyBtn"));
    ASSERT_TRUE(refill->notEnoughCoinPopUp->activeSelf());
    shape(kAspects[0], "refuel_not_enough_cash");
    expectLettersApart("refuel not enough cash");
    ASSERT_NO_FATAL_FAILURE(press(refill->object(), "CancelBtn"));
    refill->FuelFinish();
    EXPECT_FALSE(refill->notEnoughCoinPopUp->activeSelf()) << "the notice greets the next offer";
    for (const Aspect& a : kAspects) {
        shape(a, "refuel_after_not_enough_cash");
        expectUsable(refill->object(), std::string("refuel after not enough cash ") + a.name);
        expectLettersApart(std::string("refuel after not enough cash ") + a.name);
    }
}

TEST_F(HudLayoutWindowTest, GameOverHidesTheCrashPopupsWordsUnderIt) {
    loadCareer();
    hud->TaskTimerShow();
    hud->crashedImg->setActive(true);
    hud->WatchVideoPopUpShow();
    SceneObject* msg = hud->crashPopUp->findChild("Msg");
    ASSERT_TRUE(msg);
    hud->crashPopUp->getComponent<CrashPopUP>()->btnHome();
    ASSERT_TRUE(hud->crashPopUp->activeSelf()) << "the popup stays up under game over";
    for (const Aspect& a : kAspects) {
        shape(a, "crash_popup_under_game_over");
        EXPECT_FALSE(lettersOf(*msg)) << a.name << ": the popup's words show through";
        expectLettersApart(std::string("crash popup under game over ") + a.name);
    }
}
