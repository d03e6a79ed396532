/*
 * Holds the ad network back until a consent answer exists, either stored from an earlier run or
 * given by a click. Both routes pass the answer on first and then go through startNetwork, which
 * loads the ads, subscribes to their events and schedules the delayed calls. A rewarded video pays
 * through the single success slot, filled by the request and run by the network's reward event.
 */
#include "rewards/AdsManager.h"

#include <cstdlib>

#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "state/PrefKeys.h"
#include "state/SceneNames.h"

void AdsManager::onCreate() {
    const char* key = std::getenv("CURBSIDE_AD_APP_KEY");
    // An unset variable and an empty one both fall back to the placeholder.
    appKey = key && *key ? key : kPlaceholderAppKey;

    Instance = Ref<AdsManager>(this);
    // The object has to outlive LoadScene, since Instance and the rewarded handlers refer to this
    // manager.
    Object::keepAcrossLoads(object());
    AdNetwork::onPause(false);
    // Anything but "true", a missing entry included, counts as unanswered and brings up the
    // consent canvas.
    if (Prefs::current().getString(PrefKeys::kConsentSet) == "true") {
        bool granted = Prefs::current().getString(PrefKeys::kConsentValue) == "true";
        setActiveIfSet(consentCanvas, false);
        AdNetwork::setConsent(granted);
        startNetwork();
        return;
    }
    setActiveIfSet(consentCanvas, true);
}

void AdsManager::onAppPause(bool paused) { AdNetwork::onPause(paused); }

void AdsManager::OnClickYesConsent() { answerConsent(true); }
void AdsManager::OnClickNoConsent() { answerConsent(false); }

void AdsManager::storeConsent(bool granted) {
    // Answered and the answer in one write: a half-kept answer would read as a refusal.
    Prefs::Transaction answering;
    Prefs::current().setString(PrefKeys::kConsentSet, "true");
    Prefs::current().setString(PrefKeys::kConsentValue, granted ? "true" : "false");
}

// The first answer, from either button. The choice is stored and handed to the network before
// startNetwork, so init never runs ahead of it.
void AdsManager::answerConsent(bool granted) {
    setActiveIfSet(consentCanvas, false);
    storeConsent(granted);
    AdNetwork::setConsent(granted);
    startNetwork();
}

// Leaves startNetwork out, so a changed answer repeats no init, subscription or delayed call.
void AdsManager::ChangeConsent(bool granted) {
    storeConsent(granted);
    AdNetwork::setConsent(granted);
}

void AdsManager::startNetwork() {
    AdNetwork::init(appKey);

    AdNetwork::loadBanner(bannerPosition);
    // Banner events, like the interstitial ones below, change no state here.
    AdNetwork::subscribe(AdNetwork::BannerEvents{[] {}, [] {}, [] {}, [] {}, [] {}, [] {}});

    AdNetwork::loadInterstitial();
    AdNetwork::subscribe(AdNetwork::InterstitialEvents{[] {}, [] {}, [] {}, [] {}, [] {}, [] {}, [] {}});

    // The handlers hold the manager weakly: a manager gone since hears nothing.
    Ref<AdsManager> self(this);
    AdNetwork::RewardedEvents rewarded;
    rewarded.opened = [] {};
    rewarded.closed = [] {};
    rewarded.started = [] {};
    rewarded.ended = [] {};
    rewarded.showFailed = [](const std::string&) {};
    // Keeps the latest availability, which HasRewardedVideo returns without asking the network.
    rewarded.availabilityChanged = [self](bool available) {
        if (AdsManager* m = self.get()) m->rewardedAvailable = available;
    };
    rewarded.rewarded = [self](const std::string&) {
        if (AdsManager* m = self.get(); m && m->success) {
            // Runs a copy, because a new request made inside the action assigns success and would
            // destroy the function while it executes.
            Action run = m->success;  // the action may ask for the next video
            run();
        }
    };
    AdNetwork::subscribe(std::move(rewarded));

    // Both names match handlers registered below. With both flags set, the scene load comes three
    // seconds ahead of the banner.
    if (useBanner) invoke("ShowBanner", 6.0f);
    if (loadScene) invoke("LoadScene", 3.0f);
}

// When no interstitial is ready this call shows nothing and only starts loading one for a later
// call.
void AdsManager::ShowInterstitial() {
    if (AdNetwork::isInterstitialReady())
        AdNetwork::showInterstitial();
    else
        AdNetwork::loadInterstitial();
}

// There is one slot for the action: a second request before the reward arrives replaces the first
// one's action.
void AdsManager::ShowRewardedVideo(Action onSuccess) {
    AdNetwork::showRewardedVideo();
    success = std::move(onSuccess);
}

void AdsManager::LoadScene() { SceneManager::loadScene(SceneNames::kAfterAdSetupIndex); }

void AdsManager::ShowBanner() { AdNetwork::displayBanner(); }

REGISTER_CLASS(AdsManager, Behaviour) {
    Reflect::defineEnum<AdNetwork::BannerPosition>("AdNetwork::BannerPosition", {{"Top", 1}, {"Bottom", 2}});
    // Registered as a secret field, unlike its neighbours, because the key must not be printed or
    // logged.
    c.secretField("appKey", &AdsManager::appKey);
    c.field("useBanner", &AdsManager::useBanner);
    c.field("bannerPosition", &AdsManager::bannerPosition);
    c.field("loadScene", &AdsManager::loadScene);
    c.field("consentCanvas", &AdsManager::consentCanvas);
    c.field("rewardedAvailable", &AdsManager::rewardedAvailable);
    c.staticField("Instance", &AdsManager::Instance);
    c.handler("ShowInterstitial", &AdsManager::ShowInterstitial);
    c.handler("HasRewardedVideo", &AdsManager::HasRewardedVideo);
    c.handler("OnClickYesConsent", &AdsManager::OnClickYesConsent);
    c.handler("OnClickNoConsent", &AdsManager::OnClickNoConsent);
    c.handler("ChangeConsent", &AdsManager::ChangeConsent);
    c.handler("LoadScene", &AdsManager::LoadScene);
    c.handler("ShowBanner", &AdsManager::ShowBanner);
}
