// The house ads on screen: each screen shows exactly while its ad does and survives scene loads, the
// close buttons are thumb-sized and shield the game below, the rewarded video counts down in real
// time and pays once at its end, and closing it early pays nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/ads/HouseAdScreens.h"
#include "platform/core/Time.h"
#include "platform/ui/UiFixture.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPointer.h"

namespace {
struct HouseAdScreensTest : ::testing::Test {
    UiFixture ui;  // a game canvas under the ads, and statics at their app-start values
    int rewards = 0, rewardedClosed = 0, interstitialClosed = 0;

    HouseAdScreensTest() {
        AdNetwork::settings() = {};
        AdNetwork::RewardedEvents rewarded;
        rewarded.rewarded = [this](const std::string&) { ++rewards; };
        rewarded.closed = [this] { ++rewardedClosed; };
        AdNetwork::subscribe(rewarded);
        AdNetwork::InterstitialEvents interstitial;
        interstitial.closed = [this] { ++interstitialClosed; };
        AdNetwork::subscribe(interstitial);
        AdNetwork::init("key");
    }

    static SceneObject* screen(const char* path) {
        Ref<SceneObject> root = HouseAdScreens::root();
        return root ? root->findChild(path) : nullptr;
    }
    static bool showing(const char* path) {
        SceneObject* o = screen(path);
        return o && o->activeInHierarchy();
    }
    static std::string countdown() { return screen("RewardedVideo/Countdown")->getComponent<Text>()->text; }
    // The way the console taps a widget: at its centre on the screen.
    static Ref<SceneObject> tapOn(const char* path) {
        Vec3 at = UiLayout::windowCentreOf(Ref<SceneObject>(screen(path)));
        return UiPointer::tap(at.x, at.y);
    }
    void startVideo() {
        AdNetwork::makeRewardedReady();
        ui.engine.runFrame();
        AdNetwork::showRewardedVideo();
    }
    void seconds(double s) { ui.engine.runFrames(static_cast<int>(s * 60 + 0.5)); }
};
}  // namespace

TEST_F(HouseAdScreensTest, ScreensComeAndGoWithTheAdsAndSurviveSceneLoads) {
    EXPECT_FALSE(HouseAdScreens::root());  // nothing on screen yet, so nothing built
    AdNetwork::loadBanner(AdNetwork::BannerPosition::Bottom);
    AdNetwork::displayBanner();
    EXPECT_FALSE(showing("Banner"));  // displayed before its load completes
    seconds(1);
    ASSERT_TRUE(showing("Banner"));
    const SceneObject* root = HouseAdScreens::root().get();
    EXPECT_EQ(root->getComponent<Canvas>()->sortOrder, HouseAdScreens::kSortOrder);

    ui.engine.installScene({}, "Next", 1);
    EXPECT_EQ(HouseAdScreens::root().get(), root);
    EXPECT_TRUE(showing("Banner"));

    AdNetwork::loadInterstitial();
    seconds(1);
    AdNetwork::showInterstitial();
    EXPECT_TRUE(showing("Interstitial"));  // with the state, in the show call
    EXPECT_FALSE(showing("RewardedVideo"));
    ui.engine.runFrame();
    ASSERT_TRUE(screen("Interstitial/Close")->getComponent<Button>()->press());
    EXPECT_FALSE(showing("Interstitial"));
    EXPECT_FALSE(AdNetwork::interstitialShowing);
    EXPECT_EQ(interstitialClosed, 0);  // the event follows in the next frame
    ui.engine.runFrame();
    EXPECT_EQ(interstitialClosed, 1);
    seconds(5);  // its timed close belonged to the one closed by hand
    EXPECT_EQ(interstitialClosed, 1);

    // Left alone, an interstitial closes after its length.
    AdNetwork::loadInterstitial();
    seconds(1);
    AdNetwork::showInterstitial();
    seconds(AdNetwork::settings().interstitialLengthSeconds);
    EXPECT_FALSE(showing("Interstitial"));
    EXPECT_EQ(interstitialClosed, 2);

    startVideo();
    EXPECT_TRUE(showing("RewardedVideo"));
    ASSERT_TRUE(AdNetwork::completeRewarded());  // `ads reward`
    EXPECT_FALSE(showing("RewardedVideo"));
    ui.engine.runFrame();
    EXPECT_EQ(rewards, 1);

    AdNetwork::reset();  // an app start takes them away
    EXPECT_FALSE(HouseAdScreens::root());
}

TEST_F(HouseAdScreensTest, TheVideoCountsDownInRealTimeWhileGameTimeStandsAndPaysOnceAtItsEnd) {
    Time::setTimeScale(0);  // a panel holds the game
    startVideo();
    EXPECT_EQ(countdown(), "Reward in 5");
    seconds(1);
    EXPECT_EQ(countdown(), "Reward in 4");
    seconds(3);
    EXPECT_EQ(countdown(), "Reward in 1");
    ui.engine.runFrames(59);
    EXPECT_TRUE(showing("RewardedVideo"));
    EXPECT_EQ(rewards, 0);
    ui.engine.runFrame();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardedClosed, 1);
    EXPECT_FALSE(showing("RewardedVideo"));
    seconds(10);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AdNetwork::rewardsGranted, 1);
}

TEST_F(HouseAdScreensTest, ClosingTheVideoEarlyPaysNothing) {
    startVideo();
    seconds(4.5);
    EXPECT_EQ(countdown(), "Reward in 1");
    Ref<SceneObject> took = tapOn("RewardedVideo/Close");
    EXPECT_EQ(took.get(), screen("RewardedVideo/Close"));
    EXPECT_FALSE(showing("RewardedVideo"));
    EXPECT_FALSE(AdNetwork::completeRewarded());  // nothing left for `ads reward` to complete
    seconds(10);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(rewardedClosed, 1);
    EXPECT_EQ(AdNetwork::rewardsGranted, 0);

    // The next video pays again; the first one's end never comes for it.
    startVideo();
    seconds(2);
    EXPECT_EQ(countdown(), "Reward in 3");
    seconds(3);
    EXPECT_EQ(rewards, 1);
}

TEST_F(HouseAdScreensTest, FullScreenAdsShieldTheGameAndTheirButtonsAreAThumbWide) {
    Button& game = ui.button("Under", {1, 1, 0}, {-64, -64, 0}, {96, 96, 0});  // where the close button goes
    AdNetwork::loadInterstitial();
    seconds(1);
    AdNetwork::showInterstitial();
    AdNetwork::makeRewardedReady();  // one full-screen ad at a time: this show fails
    ui.engine.runFrame();
    AdNetwork::showRewardedVideo();
    EXPECT_FALSE(AdNetwork::rewardedShowing);

    UiLayout layout;
    layout.update();
    ASSERT_FALSE(layout.canvases().empty());
    EXPECT_EQ(&layout.canvases().back()->object(), HouseAdScreens::root().get());  // drawn last, on top
    UiPointer::tap(640, 360);
    EXPECT_EQ(tapOn("Interstitial/Close").get(), screen("Interstitial/Close"));
    EXPECT_TRUE(ui.takeCalls().empty());
    EXPECT_FALSE(showing("Interstitial"));
    Vec3 at = UiLayout::windowCentreOf(Ref<SceneObject>(&game.object()));
    UiPointer::tap(at.x, at.y);
    EXPECT_EQ(ui.takeCalls(), Calls{"click Under"});

    // Opaque, so nothing of the screen under them shows through their words; and a finger holding
    // a pedal when one comes up lets go of it.
    HoldButton& pedal = ui.hold("Pedal", {0, 0, 0}, {100, 100, 0}, {120, 120, 0});
    at = UiLayout::windowCentreOf(Ref<SceneObject>(&pedal.object()));
    UiPointer::down(7, at.x, at.y);
    EXPECT_TRUE(pedal.held());
    AdNetwork::loadInterstitial();
    seconds(1);
    AdNetwork::showInterstitial();
    EXPECT_FALSE(pedal.held());
    UiPointer::up(7, at.x, at.y);
    ui.takeCalls();
    AdNetwork::makeRewardedReady();
    ui.engine.runFrame();
    AdNetwork::closeInterstitial();
    AdNetwork::showRewardedVideo();
    for (const char* ad : {"Interstitial", "RewardedVideo"})
        EXPECT_EQ(screen(ad)->getComponent<Image>()->colour.a, 1.0f) << ad;

    layout.updateShowingHidden(1280, 720);
    int buttons = 0;
    for (const UiNode& n : layout.nodes()) {
        if (!n.button || !n.object->isDescendantOf(*HouseAdScreens::root())) continue;
        ++buttons;
        EXPECT_GE(n.width, 88) << n.object->name;
        EXPECT_GE(n.height, 88) << n.object->name;
    }
    EXPECT_EQ(buttons, 2);
}
