#pragma once
// The rate-us prompt: once at the start of every app run after the first, and on every fourth
// counted request, until the player has chosen to rate. It survives scene loads once created.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RateUS_Popup : public Behaviour {
public:
    static inline Ref<RateUS_Popup> instance;
    // Where the rate button leads (followed by the app's identifier); a setting of the build.
    static inline std::string storePagePrefix = "market://details?id=";

    std::string isRated = "isRated";
    std::string isPlayedOnce = "isPlayedOnce";
    int displayPopupAfter = 3;
    int rateUScount = 0;  // requests since the prompt last showed; a new run starts at 0
    // Set in the scene.
    Ref<SceneObject> popUp;         // shown by the counted requests
    Ref<SceneObject> popUpDefault;  // shown at the start of a run

    void onCreate() override;

    void Defaultpopup();
    void CheckRateUS();
    void SetGameAsRated();
    void btnRateClick();
    void btnNoClick();

private:
    void hidePrompts();
};
