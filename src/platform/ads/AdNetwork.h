#pragma once
// The local stand-in for the ad mediation SDK. It serves house ads: loads complete after a
// configurable delay of real (unscaled) time, an interstitial closes after its length or by its close
// button, a rewarded video pays when it has played its length (closed early or failed, it pays
// nothing), and every event arrives on the game thread in a later frame, never inside the call that
// caused it. The ads are on screen through HouseAdScreens. Its clock is real time, as a video plays
// on while a panel holds the game's time at 0. While a full-screen ad (an interstitial or a rewarded
// video) is up, the game under it stands: game time is held and the game reads no input (Time::held,
// Input::shielded), as an app does that a real network's ad screen has covered.
//
// Paced, it shows interstitials as real networks cap them: none in the first quiet seconds of a run
// and at most one per interval after that; a request inside those is answered in the next frame as a
// failed show, nothing shown, the loaded ad kept. Rewarded videos, which the player asks for, are
// never paced. The window's player runs pace; tests, scripts and the autoplays do not.
//
// The app key is kept only as "set or not": it is never stored in the clear or logged.
#include <functional>
#include <string>
#include <vector>

class AdNetwork {
public:
    enum class BannerPosition { Top = 1, Bottom = 2 };

    struct Settings {
        double loadDelaySeconds = 1.0;           // banner and interstitial loads
        double rewardedLengthSeconds = 5.0;      // a rewarded video completes after this
        double interstitialLengthSeconds = 3.0;  // an interstitial not closed by hand closes after this
        bool autoFillRewarded = false;           // make rewarded videos available on their own after a load
        bool paceInterstitials = false;          // cap interstitials as below
        double interstitialIntervalSeconds = 120;  // paced: at most one interstitial per this
        double quietStartSeconds = 60;             // paced: none this long after the app starts
    };

    // Events, by the SDK's names. Handlers run on the game thread.
    struct BannerEvents {
        std::function<void()> loaded, loadFailed, clicked, screenPresented, screenDismissed, leftApplication;
    };
    struct InterstitialEvents {
        std::function<void()> ready, loadFailed, showSucceeded, showFailed, clicked, opened, closed;
    };
    struct RewardedEvents {
        std::function<void()> opened, closed, started, ended;
        std::function<void(bool)> availabilityChanged;
        std::function<void(const std::string& placement)> rewarded;
        std::function<void(const std::string& error)> showFailed;
    };

    static void init(const std::string& appKey);
    static void setConsent(bool granted);
    static void onPause(bool paused);
    static void loadBanner(BannerPosition position);
    static void displayBanner();
    static void loadInterstitial();
    static bool isInterstitialReady();
    // Every call is a request the game made (counted); pacing may answer it with nothing shown.
    static void showInterstitial();
    // An interstitial or a rewarded video is on screen.
    static bool fullScreenShowing() { return interstitialShowing || rewardedShowing; }
    // Real seconds until pacing lets the next interstitial show; 0 when one may show now.
    static float secondsUntilInterstitialAllowed();
    static void showRewardedVideo();
    static void subscribe(BannerEvents events);
    static void subscribe(InterstitialEvents events);
    static void subscribe(RewardedEvents events);

    // The console's and tests' hands on the network.
    static void makeRewardedReady();  // `ads ready`
    static bool completeRewarded();   // `ads reward`: false when no video is showing
    static bool failRewarded();       // `ads fail`: false when no video is showing
    // The close buttons: an interstitial, or a rewarded video before its end (which then pays
    // nothing). False when none is showing.
    static bool closeInterstitial();
    static bool closeRewarded();
    // Real seconds until the rewarded video showing pays; 0 when none is showing.
    static float rewardedSecondsLeft();
    static Settings& settings();
    // As at app start: nothing initialised, nothing loaded, no subscribers.
    static void reset();
    // Advances the network by `seconds` of real time and delivers due events.
    static void tick(double seconds);

    // What happened, for tests and the console (registered as statics).
    static inline bool initialised = false;
    static inline bool appKeySet = false;
    static inline bool consentGiven = false;
    static inline bool consentKnown = false;
    static inline bool paused = false;
    static inline int pauseNotifications = 0;
    static inline bool bannerLoaded = false;
    static inline bool bannerVisible = false;
    static inline int bannerPosition = 0;
    static inline bool interstitialReady = false;
    static inline int interstitialLoadRequests = 0;
    static inline int interstitialRequests = 0;  // show requests, shown or not
    static inline int interstitialsPaced = 0;    // requests answered with nothing shown by pacing
    static inline int interstitialsShown = 0;
    static inline bool interstitialShowing = false;
    static inline bool rewardedAvailable = false;
    static inline bool rewardedShowing = false;
    static inline int rewardedShown = 0;
    static inline int rewardsGranted = 0;
};
