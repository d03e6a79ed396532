// The house-ad network: delays of real time, events in later frames, rewarded videos that complete
// or fail.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace {
// Drives AdNetwork through an Engine frame by frame and checks in which frame an ad's state flips
// and its events arrive. A test subscribes handlers that count events, asks for an ad, then runs
// frames up to the expected one. The network's state is static, so the fixture resets it before
// and after a test and starts from default settings.
struct AdNetworkTest : ::testing::Test {
    Engine engine;
    AdNetworkTest() {
        AdNetwork::reset();
        AdNetwork::settings() = {};
    }
    ~AdNetworkTest() override { AdNetwork::reset(); }
};
}  // namespace

TEST_F(AdNetworkTest, InterstitialLoadsAfterItsDelayEvenWhileGameTimeStands) {
    int readyEvents = 0;
    AdNetwork::InterstitialEvents ev;
    ev.ready = [&] { ++readyEvents; };
    AdNetwork::subscribe(ev);
    AdNetwork::init("key");
    AdNetwork::loadInterstitial();
    Time::setTimeScale(0);
    // The load becomes ready on the 60th frame, not the 59th: one second at 60 frames a second,
    // whatever the time scale.
    engine.runFrames(59);
    EXPECT_FALSE(AdNetwork::isInterstitialReady());
    engine.runFrame();
    EXPECT_TRUE(AdNetwork::isInterstitialReady());
    EXPECT_EQ(readyEvents, 1);
    AdNetwork::showInterstitial();
    EXPECT_EQ(AdNetwork::interstitialsShown, 1);
    EXPECT_FALSE(AdNetwork::isInterstitialReady());
}

TEST_F(AdNetworkTest, RewardedVideoCompletesAfterItsLengthNeverInsideTheShowCall) {
    int rewards = 0;
    std::vector<bool> availability;
    AdNetwork::RewardedEvents ev;
    ev.rewarded = [&](const std::string&) { ++rewards; };
    ev.availabilityChanged = [&](bool on) { availability.push_back(on); };
    AdNetwork::subscribe(ev);
    AdNetwork::init("key");
    AdNetwork::makeRewardedReady();
    EXPECT_FALSE(AdNetwork::rewardedAvailable);  // reported in the next frame
    engine.runFrame();
    EXPECT_TRUE(AdNetwork::rewardedAvailable);
    AdNetwork::showRewardedVideo();
    EXPECT_EQ(rewards, 0);
    // 299 frames leave the video one short of its five seconds, and the 300th pays.
    engine.runFrames(5 * 60 - 1);
    EXPECT_EQ(rewards, 0);
    engine.runFrame();
    EXPECT_EQ(rewards, 1);
    // True comes in the frame after makeRewardedReady, false once that one video has been used,
    // with no repeats between them.
    EXPECT_EQ(availability, (std::vector<bool>{true, false}));
}

TEST_F(AdNetworkTest, ConsoleCanCompleteOrFailTheVideoShowing) {
    int rewards = 0, failures = 0;
    AdNetwork::RewardedEvents ev;
    ev.rewarded = [&](const std::string&) { ++rewards; };
    ev.showFailed = [&](const std::string&) { ++failures; };
    AdNetwork::subscribe(ev);
    AdNetwork::init("key");
    EXPECT_FALSE(AdNetwork::completeRewarded());  // nothing showing
    AdNetwork::makeRewardedReady();
    engine.runFrame();
    AdNetwork::showRewardedVideo();
    engine.runFrame();
    EXPECT_TRUE(AdNetwork::failRewarded());
    engine.runFrames(600);  // the timed completion of the failed video never comes
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(failures, 1);

    AdNetwork::makeRewardedReady();
    engine.runFrame();
    AdNetwork::showRewardedVideo();
    engine.runFrame();
    EXPECT_TRUE(AdNetwork::completeRewarded());
    // The first call used up the show, so the second finds nothing to complete and the reward is
    // paid once.
    EXPECT_FALSE(AdNetwork::completeRewarded());
    engine.runFrames(600);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdNetworkTest, ShowingWithoutAVideoFailsInALaterFrame) {
    int failures = 0;
    AdNetwork::RewardedEvents ev;
    ev.showFailed = [&](const std::string&) { ++failures; };
    AdNetwork::subscribe(ev);
    AdNetwork::showRewardedVideo();
    EXPECT_EQ(failures, 0);
    engine.runFrame();
    EXPECT_EQ(failures, 1);
}

// Under a full-screen ad the game stands: no game time passes (the scale the game set is kept for
// afterwards) and no key or touch reaches it, while the ad's own clock runs on real time.
TEST_F(AdNetworkTest, AFullScreenAdHoldsGameTimeAndTheGamesInputUntilItCloses) {
    AdNetwork::init("key");
    AdNetwork::loadInterstitial();
    AdNetwork::makeRewardedReady();
    engine.runFrames(60);
    Time::setTimeScale(0.5f);
    struct Case {
        const char* ad;
        bool (*show)();
        double closesAfter;  // real seconds
    };
    const Case cases[] = {
        {"interstitial", [] { AdNetwork::showInterstitial(); return AdNetwork::interstitialShowing; }, 3},
        {"rewarded video", [] { AdNetwork::showRewardedVideo(); return AdNetwork::rewardedShowing; }, 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.show()) << c.ad;
        EXPECT_TRUE(Time::held()) << c.ad;
        const std::int64_t ticks = Time::ticks();
        const double real = Time::realTime();
        Input::pressKey("C");
        Input::addTouch(100, 100, 5, 0);
        Input::beginFrame();
        engine.runFrame();
        EXPECT_FALSE(Input::getKeyDown("C")) << c.ad;
        EXPECT_EQ(Input::touchCount(), 0) << c.ad;
        Input::endFrame();
        engine.runFrames(static_cast<int>(c.closesAfter * 60) - 2);
        EXPECT_EQ(Time::ticks(), ticks) << c.ad;
        EXPECT_NEAR(Time::realTime() - real, c.closesAfter - 1.0 / 60, 1e-6) << c.ad;
        EXPECT_EQ(Time::timeScale(), 0.5f) << c.ad;
        engine.runFrame();  // it closes by itself after its length
        EXPECT_FALSE(AdNetwork::fullScreenShowing()) << c.ad;
        EXPECT_FALSE(Time::held()) << c.ad;
        engine.runFrame();
        EXPECT_EQ(Time::ticks(), ticks + Time::kTicksPerSecond / 120) << c.ad << ": half speed again";
        Input::pressKey("C");
        Input::beginFrame();
        EXPECT_TRUE(Input::getKeyDown("C")) << c.ad;
        Input::endFrame();
    }
}

// Paced as real networks cap them: nothing in the first minute of a run, then at most one
// interstitial per two minutes. A request inside those is answered in the next frame as a failed
// show, nothing shown and the loaded ad kept; every request is counted. Rewarded videos, which the
// player asks for, are never paced.
TEST_F(AdNetworkTest, PacedInterstitialsComeAtMostOncePerIntervalAndNoneInTheQuietStart) {
    AdNetwork::settings().paceInterstitials = true;
    ASSERT_EQ(AdNetwork::settings().interstitialIntervalSeconds, 120);
    ASSERT_EQ(AdNetwork::settings().quietStartSeconds, 60);
    int failedShows = 0;
    AdNetwork::InterstitialEvents ev;
    ev.showFailed = [&] { ++failedShows; };
    AdNetwork::subscribe(ev);
    AdNetwork::init("key");
    AdNetwork::loadInterstitial();
    auto until = [&](double seconds) {
        while (Time::realTime() < seconds - 1e-9) engine.runFrame();
    };
    struct Request {
        double at;  // real seconds since the app started
        bool shows;
    };
    const Request requests[] = {{1.5, false}, {59.5, false}, {60, true}, {100, false}, {179.5, false}, {180, true}};
    int paced = 0;
    for (const Request& r : requests) {
        until(r.at);
        ASSERT_TRUE(AdNetwork::isInterstitialReady()) << r.at;
        AdNetwork::showInterstitial();
        EXPECT_EQ(AdNetwork::interstitialShowing, r.shows) << r.at;
        if (r.shows) {
            until(r.at + 3.5);  // closed by itself; the next one loads
            AdNetwork::loadInterstitial();
            continue;
        }
        ++paced;
        EXPECT_TRUE(AdNetwork::isInterstitialReady()) << r.at << ": the loaded ad is kept";
        engine.runFrame();
        EXPECT_EQ(failedShows, paced) << r.at << ": answered in the next frame";
        if (r.at == 100) {
            AdNetwork::makeRewardedReady();
            engine.runFrame();
            AdNetwork::showRewardedVideo();
            EXPECT_TRUE(AdNetwork::rewardedShowing) << "a video the player asks for is never paced";
            EXPECT_TRUE(AdNetwork::closeRewarded());
        }
    }
    EXPECT_EQ(AdNetwork::interstitialRequests, 6);
    EXPECT_EQ(AdNetwork::interstitialsPaced, 4);
    EXPECT_EQ(AdNetwork::interstitialsShown, 2);
}
