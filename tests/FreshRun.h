#pragma once
// Test helpers for game code: a run as if the app had just started, and an ad manager that is up.
#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "rewards/AdsManager.h"
#include "state/PrefKeys.h"

// An empty memory store and every static at its app-start value (the ad network, input and the scene
// caches through their reset hooks); both put back afterwards. Declare it before the test's Engine,
// so the engine (and every object's onDestroy) is gone before the statics are reset.
struct FreshRun {
    FreshRun() {
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
        Reflect::resetStatics();
    }
    ~FreshRun() {
        Reflect::resetStatics();
        Prefs::setCurrent(nullptr);
    }
    // An app start again between the cases of one test, once their engine has been cleared.
    void again() {
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
        Reflect::resetStatics();
    }
    FreshRun(const FreshRun&) = delete;
    FreshRun& operator=(const FreshRun&) = delete;
};

// The player chose the steering on an earlier start: the first start's question, which stops game
// time until it is answered, does not come up over the next gameplay scene.
inline void steeringChosenBefore() { Prefs::current().setInt(PrefKeys::kControlsPopUpOnceShow, 1); }

// A child object of `parent`, shown or hidden: a panel or widget of a scene built in code.
inline Ref<SceneObject> childObject(Engine& engine, SceneObject& parent, const char* name, bool active = false) {
    auto& o = engine.createObject(name, &parent);
    o.setActive(active);
    return Ref<SceneObject>(&o);
}

// An ad manager on its own object, with the consent question answered yes: the network is started.
inline AdsManager& startAdsManager(Engine& engine) {
    auto& o = engine.createObject("Ads");
    o.setActive(false);
    auto& ads = o.addComponent<AdsManager>();
    o.setActive(true);
    ads.OnClickYesConsent();
    return ads;
}
