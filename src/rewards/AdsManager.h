#pragma once
// The game's one gateway to the ad network: asks once for advertising consent, starts the network
// with the app key, prepares a banner, interstitials and rewarded videos, and moves the app on to
// build index 1 a few seconds after start-up when so configured.
#include <functional>
#include <string>

#include "platform/ads/AdNetwork.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AdsManager : public Behaviour {
public:
    using Action = std::function<void()>;

    static inline Ref<AdsManager> Instance;

    // A secret: taken from the environment (CURBSIDE_AD_APP_KEY) when created, never from a scene
    // file or the command line, never printed or logged.
    std::string appKey;
    bool useBanner = false;
    AdNetwork::BannerPosition bannerPosition = AdNetwork::BannerPosition::Bottom;
    bool loadScene = false;
    Ref<SceneObject> consentCanvas;

    // The completion action of the latest rewarded video request; kept after it ran.
    Action success;
    bool rewardedAvailable = false;

    void onCreate() override;
    void onAppPause(bool paused) override;

    void ShowInterstitial();
    bool HasRewardedVideo() const { return rewardedAvailable; }
    void ShowRewardedVideo(Action onSuccess);
    void OnClickYesConsent();
    void OnClickNoConsent();
    // A later change of the answer (the options panel): stored the same way and passed on to the
    // running network.
    void ChangeConsent(bool granted);
    // Writes the answer under the consent keys, read at the next start.
    static void storeConsent(bool granted);

    // Delayed calls.
    void LoadScene();
    void ShowBanner();

    // The placeholder key used when the environment sets none.
    static constexpr const char* kPlaceholderAppKey = "curbside-house-ads";

private:
    void answerConsent(bool granted);
    void startNetwork();
};
