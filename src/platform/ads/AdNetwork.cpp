/*
 * Imitates an ad network on a clock of its own. A request changes the static flags at once and
 * queues its events as timed calls in one shared State; tick() advances the clock, runs the calls
 * that are due and then brings the game hold and the ad screens in line with the flags. A video or
 * interstitial can end by its timer or by hand, and a show id tells a queued timer whether the ad
 * it was set for is still the current one.
 */
#include "platform/ads/AdNetwork.h"

#include <algorithm>

#include "platform/ads/HouseAdScreens.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiPointer.h"

namespace {
// A queued call. `due` is on the State::now clock and `seq` breaks ties: two calls queued with
// delay 0 in one frame share a due time, and the lower number runs first.
struct Pending {
    double due;
    std::uint64_t seq;
    std::function<void()> run;
};

// Everything reset() throws away in one assignment, with the settings carried over. The public
// flags and counters are statics of AdNetwork and have to be cleared separately.
struct State {
    AdNetwork::Settings settings;
    std::vector<AdNetwork::BannerEvents> banner;
    std::vector<AdNetwork::InterstitialEvents> interstitial;
    std::vector<AdNetwork::RewardedEvents> rewarded;
    std::vector<Pending> pending;
    // The sum of the seconds given to tick() since the last reset; every due time and the pacing
    // are measured on it.
    double now = 0;
    std::uint64_t seq = 0;
    std::uint64_t rewardedShowId = 0;      // the video a timed completion belongs to
    std::uint64_t interstitialShowId = 0;  // likewise the interstitial a timed close belongs to
    // Read only for the countdown; the payout itself hangs on the call queued by
    // showRewardedVideo().
    double rewardedEndsAt = 0;
    // Without this, the 0 in lastInterstitialAt would read as an ad shown at time 0 and stretch
    // the first wait from 60 to 120 seconds at the default settings.
    bool interstitialEverShown = false;
    double lastInterstitialAt = 0;  // when the latest interstitial came up
    // The hold last passed on to Time and Input, so that only a change is acted on.
    bool gameHeld = false;
};

State& st() {
    static State s;
    return s;
}

// Uses unscaled time because the hold stops game time, and an ad timed on that would never end.
// With no Engine nothing is hooked, and the queue moves only when tick() is called directly.
void hookIntoFrames() {
    if (Engine::exists()) Engine::get().addFrameHook("ads", [] { AdNetwork::tick(Time::unscaledDeltaTime()); });
}

// Events are delivered by tick(), never inside the call that caused them.
void later(double delay, std::function<void()> run) {
    hookIntoFrames();
    State& s = st();
    s.pending.push_back({s.now + delay, s.seq++, std::move(run)});
}

// Walks a copy, since a push into the original could reallocate it in mid-loop. A subscriber added
// by a handler therefore hears only later events.
template <class List, class F>
void emit(const List& list, F f) {
    auto copy = list;  // a handler may subscribe more
    for (const auto& e : copy) f(e);
}

// The game under a full-screen ad stands and hears nothing; fingers on it when the ad comes up are
// let go (a held pedal stays held no longer than the finger that held it).
void holdGameUnderAds() {
    const bool on = AdNetwork::fullScreenShowing();
    State& s = st();
    // screensChanged() runs every tick; without this return the pointers would be cancelled on
    // each frame of an ad.
    if (on == s.gameHeld) return;
    s.gameHeld = on;
    Time::setHeld(on);
    Input::shielded = on;
    if (on) UiPointer::cancelAll();
}

// After the network changed what is on screen.
void screensChanged() {
    holdGameUnderAds();
    HouseAdScreens::refresh();
}

// Reports transitions only, so two fills that come due one after the other raise a single
// availabilityChanged(true).
void setRewardedAvailable(bool on) {
    if (AdNetwork::rewardedAvailable == on) return;
    AdNetwork::rewardedAvailable = on;
    emit(st().rewarded, [on](const AdNetwork::RewardedEvents& e) {
        if (e.availabilityChanged) e.availabilityChanged(on);
    });
}

enum class VideoEnd { Watched, Failed, ClosedEarly };

// Reached from the video's own timer or from the call stopRewarded() queues, in both cases out of
// tick(), so it may emit directly. The timer arrives with the video still flagged as showing,
// hence the flag drops before any handler runs.
void finishRewarded(VideoEnd how) {
    AdNetwork::rewardedShowing = false;
    State& s = st();
    switch (how) {
        case VideoEnd::Watched:
            // Counted once per video, outside emit(), however many subscribers there are.
            ++AdNetwork::rewardsGranted;
            emit(s.rewarded, [](const AdNetwork::RewardedEvents& e) {
                if (e.ended) e.ended();
                if (e.rewarded) e.rewarded("DefaultRewardedVideo");
                if (e.closed) e.closed();
            });
            break;
        case VideoEnd::Failed:
            emit(s.rewarded, [](const AdNetwork::RewardedEvents& e) {
                if (e.showFailed) e.showFailed("house ad failed to play");
            });
            break;
        case VideoEnd::ClosedEarly:
            emit(s.rewarded, [](const AdNetwork::RewardedEvents& e) {
                if (e.closed) e.closed();
            });
            break;
    }
    // Opening the video made it unavailable, so a refill is queued: with a 1 second load delay, a
    // video finished at 20 is followed by a new one at 21.
    if (s.settings.autoFillRewarded) later(s.settings.loadDelaySeconds, [] { setRewardedAvailable(true); });
}

// For the timer inside tick(), which may emit at once; closeInterstitial() is called from outside
// and queues the event instead.
void closeInterstitialNow() {
    AdNetwork::interstitialShowing = false;
    emit(st().interstitial, [](const AdNetwork::InterstitialEvents& e) {
        if (e.closed) e.closed();
    });
}

// The video showing stops now (so nothing timed belongs to it any more); its events follow in the
// next frame like every other.
bool stopRewarded(VideoEnd how) {
    if (!AdNetwork::rewardedShowing) return false;
    // The timer compares ids: a video shown as 3 and stopped here leaves the id at 4, so its
    // completion, still queued with 3, does nothing and pays nothing.
    ++st().rewardedShowId;
    AdNetwork::rewardedShowing = false;
    later(0, [how] { finishRewarded(how); });
    screensChanged();
    return true;
}
}  // namespace

// Loads and shows do not check `initialised`; apart from the flags, the one effect here is the
// first automatic fill.
void AdNetwork::init(const std::string& appKey) {
    appKeySet = !appKey.empty();
    initialised = true;
    Log::debug("ad network initialised");
    if (st().settings.autoFillRewarded) later(st().settings.loadDelaySeconds, [] { setRewardedAvailable(true); });
}

void AdNetwork::setConsent(bool granted) {
    consentKnown = true;
    consentGiven = granted;
}

// Only recorded: neither the clock nor the queue looks at `paused`.
void AdNetwork::onPause(bool p) {
    paused = p;
    ++pauseNotifications;
}

// The position counts at once, so a banner already up moves at the next refresh, while `loaded`
// waits for the delay.
void AdNetwork::loadBanner(BannerPosition position) {
    bannerPosition = static_cast<int>(position);
    later(st().settings.loadDelaySeconds, [] {
        bannerLoaded = true;
        emit(st().banner, [](const BannerEvents& e) {
            if (e.loaded) e.loaded();
        });
    });
}

void AdNetwork::displayBanner() {
    // A banner displayed before its load completes shows once loaded.
    bannerVisible = true;
    HouseAdScreens::refresh();
}

void AdNetwork::loadInterstitial() {
    ++interstitialLoadRequests;
    later(st().settings.loadDelaySeconds, [] {
        // Two loads requested within one delay are both counted, but the second finds the ad ready
        // and raises no event.
        if (interstitialReady) return;
        interstitialReady = true;
        emit(st().interstitial, [](const InterstitialEvents& e) {
            if (e.ready) e.ready();
        });
    });
}

bool AdNetwork::isInterstitialReady() { return interstitialReady; }

// Takes the later of the quiet start and the last show plus the interval. At the defaults, 10
// seconds into a run gives 60 - 10 = 50; after a show at 70, asking at 100 gives 190 - 100 = 90.
float AdNetwork::secondsUntilInterstitialAllowed() {
    const State& s = st();
    if (!s.settings.paceInterstitials) return 0;
    double allowedAt = s.settings.quietStartSeconds;
    if (s.interstitialEverShown)
        allowedAt = std::max(allowedAt, s.lastInterstitialAt + s.settings.interstitialIntervalSeconds);
    const double left = allowedAt - s.now;
    return left > 1e-9 ? static_cast<float>(left) : 0.0f;  // the clock is a sum of frame times
}

void AdNetwork::showInterstitial() {
    ++interstitialRequests;
    // Pacing is tested only when the ad could otherwise show, so interstitialsPaced leaves out
    // requests that fail for want of a loaded ad or because another ad is up.
    if (interstitialReady && !fullScreenShowing() && secondsUntilInterstitialAllowed() > 0) {
        ++interstitialsPaced;
        later(0, [] {
            emit(st().interstitial, [](const InterstitialEvents& e) {
                if (e.showFailed) e.showFailed();
            });
        });
        return;
    }
    // One full-screen ad at a time, as a real network would have it.
    if (!interstitialReady || interstitialShowing || rewardedShowing) {
        later(0, [] {
            emit(st().interstitial, [](const InterstitialEvents& e) {
                if (e.showFailed) e.showFailed();
            });
        });
        return;
    }
    interstitialReady = false;
    interstitialShowing = true;
    ++interstitialsShown;
    st().interstitialEverShown = true;
    // The interval runs from the moment the ad comes up, not from its close.
    st().lastInterstitialAt = st().now;
    std::uint64_t id = ++st().interstitialShowId;
    later(0, [] {
        emit(st().interstitial, [](const InterstitialEvents& e) {
            if (e.opened) e.opened();
            if (e.showSucceeded) e.showSucceeded();
        });
    });
    // With pacing off and a length of 3: shown at 10 with id 1, closed by hand at 11 (id 2), the
    // next shown at 12 with id 3. The first timer, at 13, holds id 1 and leaves the new ad up
    // until 15.
    later(st().settings.interstitialLengthSeconds, [id] {
        if (interstitialShowing && st().interstitialShowId == id) closeInterstitialNow();
    });
    screensChanged();
}

bool AdNetwork::closeInterstitial() {
    if (!interstitialShowing) return false;
    ++st().interstitialShowId;
    interstitialShowing = false;
    later(0, [] {
        emit(st().interstitial, [](const InterstitialEvents& e) {
            if (e.closed) e.closed();
        });
    });
    screensChanged();
    return true;
}

void AdNetwork::showRewardedVideo() {
    State& s = st();
    if (!rewardedAvailable || rewardedShowing || interstitialShowing) {
        later(0, [] {
            emit(st().rewarded, [](const RewardedEvents& e) {
                if (e.showFailed) e.showFailed("no rewarded video available");
            });
        });
        return;
    }
    rewardedShowing = true;
    ++rewardedShown;
    std::uint64_t id = ++s.rewardedShowId;
    s.rewardedEndsAt = s.now + s.settings.rewardedLengthSeconds;
    // Availability changes in the tick because it raises an event of its own. Until then
    // rewardedShowing is what refuses a second request.
    later(0, [] {
        setRewardedAvailable(false);
        emit(st().rewarded, [](const RewardedEvents& e) {
            if (e.opened) e.opened();
            if (e.started) e.started();
        });
    });
    later(s.settings.rewardedLengthSeconds, [id] {
        if (rewardedShowing && st().rewardedShowId == id) finishRewarded(VideoEnd::Watched);
    });
    screensChanged();
}

// Handlers stay subscribed until reset(), so whatever they capture has to live that long.
void AdNetwork::subscribe(BannerEvents events) { st().banner.push_back(std::move(events)); }
void AdNetwork::subscribe(InterstitialEvents events) { st().interstitial.push_back(std::move(events)); }
void AdNetwork::subscribe(RewardedEvents events) { st().rewarded.push_back(std::move(events)); }

void AdNetwork::makeRewardedReady() {
    later(0, [] { setRewardedAvailable(true); });
}

bool AdNetwork::completeRewarded() { return stopRewarded(VideoEnd::Watched); }
bool AdNetwork::failRewarded() { return stopRewarded(VideoEnd::Failed); }
bool AdNetwork::closeRewarded() { return stopRewarded(VideoEnd::ClosedEarly); }

float AdNetwork::rewardedSecondsLeft() {
    // rewardedEndsAt keeps its old value after a video is stopped, so the flag decides first.
    if (!rewardedShowing) return 0;
    double left = st().rewardedEndsAt - st().now;
    return left > 0 ? static_cast<float>(left) : 0;
}

// Delays and lengths are read when a call is queued; changing them does not move calls already
// waiting.
AdNetwork::Settings& AdNetwork::settings() { return st().settings; }

void AdNetwork::reset() {
    State& s = st();
    Settings keep = s.settings;
    s = State{};
    s.settings = keep;
    initialised = appKeySet = consentGiven = consentKnown = paused = false;
    pauseNotifications = 0;
    bannerLoaded = bannerVisible = false;
    bannerPosition = 0;
    interstitialReady = false;
    interstitialLoadRequests = interstitialRequests = interstitialsPaced = interstitialsShown = 0;
    interstitialShowing = false;
    rewardedAvailable = rewardedShowing = false;
    rewardedShown = rewardsGranted = 0;
    // Released directly: the fresh State says nothing is held, so holdGameUnderAds() would see no
    // change and leave the game standing.
    Time::setHeld(false);
    Input::shielded = false;
    HouseAdScreens::forget();
}

void AdNetwork::tick(double seconds) {
    State& s = st();
    s.now += seconds;
    // Deliver in order of due time, ties in order of request; events may queue more.
    for (;;) {
        // Searched anew each round, as the call just run may have queued more or reset the state.
        auto it = std::min_element(s.pending.begin(), s.pending.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        // The slack absorbs rounding in the summed frame times, which could otherwise put a call
        // off by a frame.
        if (it == s.pending.end() || it->due > s.now + 1e-9) break;
        // Taken out and erased before it runs, because a push from inside the call would
        // invalidate `it`.
        auto run = std::move(it->run);
        s.pending.erase(it);
        run();
    }
    // Covers ads that ended by timer in the loop, which do not refresh the screens themselves, and
    // keeps the countdown moving.
    screensChanged();
}

// Registers the flags, counters and operations under string names, which have to be kept in step
// by hand when a member is renamed.
REGISTER_CLASS(AdNetwork, void) {
    c.onAppStart(&AdNetwork::reset);
    c.staticField("initialised", &AdNetwork::initialised);
    c.staticField("appKeySet", &AdNetwork::appKeySet);
    c.staticField("consentGiven", &AdNetwork::consentGiven);
    c.staticField("consentKnown", &AdNetwork::consentKnown);
    c.staticField("paused", &AdNetwork::paused);
    c.staticField("pauseNotifications", &AdNetwork::pauseNotifications);
    c.staticField("bannerLoaded", &AdNetwork::bannerLoaded);
    c.staticField("bannerVisible", &AdNetwork::bannerVisible);
    c.staticField("bannerPosition", &AdNetwork::bannerPosition);
    c.staticField("interstitialReady", &AdNetwork::interstitialReady);
    c.staticField("interstitialLoadRequests", &AdNetwork::interstitialLoadRequests);
    c.staticField("interstitialRequests", &AdNetwork::interstitialRequests);
    c.staticField("interstitialsPaced", &AdNetwork::interstitialsPaced);
    c.staticField("interstitialsShown", &AdNetwork::interstitialsShown);
    c.staticField("interstitialShowing", &AdNetwork::interstitialShowing);
    c.staticField("rewardedAvailable", &AdNetwork::rewardedAvailable);
    c.staticField("rewardedShowing", &AdNetwork::rewardedShowing);
    c.staticField("rewardedShown", &AdNetwork::rewardedShown);
    c.staticField("rewardsGranted", &AdNetwork::rewardsGranted);
    c.staticOp("showInterstitial", &AdNetwork::showInterstitial);
    c.staticOp("showRewardedVideo", &AdNetwork::showRewardedVideo);
    c.staticOp("closeInterstitial", &AdNetwork::closeInterstitial);
    c.staticOp("closeRewarded", &AdNetwork::closeRewarded);
    c.staticOp("rewardedSecondsLeft", &AdNetwork::rewardedSecondsLeft);
    c.staticOp("fullScreenShowing", &AdNetwork::fullScreenShowing);
    c.staticOp("secondsUntilInterstitialAllowed", &AdNetwork::secondsUntilInterstitialAllowed);
}
