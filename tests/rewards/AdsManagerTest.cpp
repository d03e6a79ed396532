// Consent, start-up, interstitials and rewarded videos through the stand-in network.
#include <gtest/gtest.h>

#include "FreshRun.h"

#include <cstdlib>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/scene/SceneManager.h"
#include "rewards/AdsManager.h"

namespace {
struct AdsManagerTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    SceneObject* canvas = nullptr;
    // The settings are not part of the fixture, so they are put back to defaults before each test.
    AdsManagerTest() { AdNetwork::settings() = {}; }
    AdsManager& make(bool loadScene = true, bool useBanner = true) {
        auto& o = engine.createObject("Ads");
        o.setActive(false);
        canvas = &engine.createObject("Consent");
        canvas->setActive(false);
        auto& m = o.addComponent<AdsManager>();
        m.loadScene = loadScene;
        m.useBanner = useBanner;
        m.consentCanvas = Ref<SceneObject>(canvas);
        // Activation runs the start-up at once, with the fields above already set. Tests read
        // Instance and the canvas straight after make, without a frame in between.
        o.setActive(true);
        return m;
    }
};
}  // namespace

TEST_F(AdsManagerTest, FirstStartAsksForConsentAndWaits) {
    auto& m = make();
    EXPECT_EQ(AdsManager::Instance.get(), &m);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(AdNetwork::initialised);
    // Start-up alone sends one notification, and it says not paused.
    EXPECT_EQ(AdNetwork::pauseNotifications, 1);
    EXPECT_FALSE(AdNetwork::paused);
    // Ten seconds is well past the three-second load delay, so a timer that ran without an answer
    // would show here.
    engine.runFrames(600);
    EXPECT_EQ(engine.sceneIndex(), -1);  // nothing loaded while the question waits
}

TEST_F(AdsManagerTest, AnsweringNoStoresItStartsTheNetworkAndLoadsBuildIndexOneThreeSecondsLater) {
    auto& m = make();
    m.OnClickNoConsent();
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(Prefs::current().getString("ConsentSet"), "true");
    EXPECT_EQ(Prefs::current().getString("ConsentValue"), "false");
    EXPECT_TRUE(AdNetwork::consentKnown);
    EXPECT_FALSE(AdNetwork::consentGiven);
    EXPECT_TRUE(AdNetwork::initialised);
    EXPECT_TRUE(AdNetwork::appKeySet);
    // Three seconds is 180 frames: the scene must still be unloaded after 179 and loaded after the
    // next.
    engine.runFrames(179);
    EXPECT_EQ(engine.sceneIndex(), -1);
    engine.runFrame();
    EXPECT_EQ(engine.sceneIndex(), 1);
    EXPECT_EQ(engine.sceneName(), "Splash");
    // The manager survived the load; the banner shows six seconds after start-up.
    EXPECT_TRUE(AdsManager::Instance);
    EXPECT_FALSE(AdNetwork::bannerVisible);
    // The frames before the load count too: 180 + 180 is 360, or six seconds.
    engine.runFrames(180);
    EXPECT_TRUE(AdNetwork::bannerVisible);
}

TEST_F(AdsManagerTest, AStoredAnswerSkipsTheQuestionAndAnythingButTrueAsksAgain) {
    // The answer is kept as text under two keys: ConsentSet says that the question was answered,
    // ConsentValue what the answer was. A stored refusal still starts the network.
    Prefs::current().setString("ConsentSet", "true");
    Prefs::current().setString("ConsentValue", "false");
    make(false);
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_TRUE(AdNetwork::initialised);
    EXPECT_FALSE(AdNetwork::consentGiven);

    // Drops the first manager and clears the network's flags, or the checks below would read what
    // the first half left behind.
    engine.clearAll();
    AdNetwork::reset();
    Prefs::current().setString("ConsentSet", "");
    make(false);
    EXPECT_TRUE(canvas->activeSelf());
    EXPECT_FALSE(AdNetwork::initialised);
}

TEST_F(AdsManagerTest, AppKeyComesFromTheEnvironmentAndIsNeverLogged) {
    // Set before the manager exists and removed only after its frames, so the key is there
    // whenever start-up reads it and does not stay for later tests.
    setenv("CURBSIDE_AD_APP_KEY", "s3cret-key-123", 1);
    LogCapture log;
    auto& m = make();
    m.OnClickYesConsent();
    engine.runFrames(400);
    unsetenv("CURBSIDE_AD_APP_KEY");
    EXPECT_EQ(m.appKey, "s3cret-key-123");
    // Looks for the start of the key only, so a line that printed it cut short would fail too.
    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
    EXPECT_TRUE(m.classInfo().findField("appKey")->secret);
}

TEST_F(AdsManagerTest, InterstitialIsShownWhenReadyElseLoaded) {
    auto& m = make(false, false);
    m.OnClickYesConsent();
    int requests = AdNetwork::interstitialLoadRequests;  // start-up asked for one
    EXPECT_EQ(requests, 1);
    m.ShowInterstitial();  // not loaded yet: asks for another load, shows nothing
    EXPECT_EQ(AdNetwork::interstitialLoadRequests, 2);
    EXPECT_EQ(AdNetwork::interstitialsShown, 0);
    engine.runFrames(60);
    m.ShowInterstitial();
    EXPECT_EQ(AdNetwork::interstitialsShown, 1);
    EXPECT_EQ(AdNetwork::interstitialLoadRequests, 2);  // no request after a show
}

TEST_F(AdsManagerTest, RewardRunsOnlyTheLatestRequestsActionAndAvailabilityFollowsTheNetwork) {
    auto& m = make(false, false);
    m.OnClickYesConsent();
    EXPECT_FALSE(m.HasRewardedVideo());
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    EXPECT_TRUE(m.HasRewardedVideo());
    int first = 0, second = 0;
    m.ShowRewardedVideo([&] { ++first; });
    // Replaces the first action before the video completes, so a single completion runs this one
    // alone.
    m.ShowRewardedVideo([&] { ++second; });
    engine.runFrame();
    ASSERT_TRUE(AdNetwork::completeRewarded());
    engine.runFrame();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A failed video leaves the action unrun.
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    m.ShowRewardedVideo([&] { ++first; });
    engine.runFrame();
    ASSERT_TRUE(AdNetwork::failRewarded());
    // A long wait, so that an action run late would be caught as well.
    engine.runFrames(600);
    EXPECT_EQ(first, 0);
}

TEST_F(AdsManagerTest, PauseIsPassedToTheNetwork) {
    make();
    engine.appPause(true);
    EXPECT_TRUE(AdNetwork::paused);
    engine.appPause(false);
    EXPECT_FALSE(AdNetwork::paused);
}
