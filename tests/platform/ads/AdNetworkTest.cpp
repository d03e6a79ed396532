// The house-ad network: delays of real time, events in later frames, rewarded videos that complete
// or fail.
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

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
