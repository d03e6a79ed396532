/*
 * Asks the player for a rating through two separate prompts, one per app run and one per count of
 * requests. The first instance keeps itself across scene loads and later copies destroy
 * themselves, so the count and the once-per-run prompt belong to a single object. Both paths stop
 * for good once the rated key in Prefs is non-zero, which the rate button sets.
 */
#include "frontend/RateUS_Popup.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AppServices.h"

void RateUS_Popup::onCreate() {
    if (!instance) {
        instance = Ref<RateUS_Popup>(this);
        // Keeping an object keeps its whole tree: a prompt inside the menu would drag the menu along.
        if (object().parent()) {
            Log::errorf("RateUS_Popup: '{}' is not a root; it leaves its parent to be kept across loads",
                        object().name);
            object().setParent(nullptr, true);
        }
        Object::keepAcrossLoads(object());
    } else if (instance.get() != this) {
        // A later copy must return here, before the invoke below, or each menu visit would
        // schedule another start prompt.
        Object::destroy(object());
        return;
    }
    invoke("Defaultpopup", 1);
}

// The first run only records that it happened; later runs find 1 and show the prompt unless rated.
void RateUS_Popup::Defaultpopup() {
    Prefs& prefs = Prefs::current();
    if (prefs.getInt(isPlayedOnce, 0) != 1) {
        prefs.setInt(isPlayedOnce, 1);
        return;
    }
    if (prefs.getInt(isRated, 0) == 0) setActiveIfSet(popUpDefault, true);
}

// With displayPopupAfter at 3, requests 1 to 3 only count; the fourth makes 4 > 3, resets to 0 and
// shows the prompt.
void RateUS_Popup::CheckRateUS() {
    if (Prefs::current().getInt(isRated, 0) != 0) return;
    if (++rateUScount > displayPopupAfter) {
        rateUScount = 0;
        setActiveIfSet(popUp, true);
    }
}

void RateUS_Popup::SetGameAsRated() { Prefs::current().setInt(isRated, 1); }

void RateUS_Popup::hidePrompts() {
    setActiveIfSet(popUp, false);
    setActiveIfSet(popUpDefault, false);
}

// Pressing the button counts as having rated, whatever the player does on the store page.
void RateUS_Popup::btnRateClick() {
    AppServices::openUrl(storePagePrefix + AppServices::appIdentifier());
    hidePrompts();
    SetGameAsRated();
}

void RateUS_Popup::btnNoClick() { hidePrompts(); }

REGISTER_CLASS(RateUS_Popup, Behaviour) {
    c.staticField("instance", &RateUS_Popup::instance);
    c.staticField("storePagePrefix", &RateUS_Popup::storePagePrefix);
    c.field("isRated", &RateUS_Popup::isRated);
    c.field("isPlayedOnce", &RateUS_Popup::isPlayedOnce);
    c.field("displayPopupAfter", &RateUS_Popup::displayPopupAfter);
    c.field("rateUScount", &RateUS_Popup::rateUScount);
    c.field("popUp", &RateUS_Popup::popUp);
    c.field("popUpDefault", &RateUS_Popup::popUpDefault);
    c.handler("Defaultpopup", &RateUS_Popup::Defaultpopup);
    c.handler("CheckRateUS", &RateUS_Popup::CheckRateUS);
    c.handler("SetGameAsRated", &RateUS_Popup::SetGameAsRated);
    c.handler("btnRateClick", &RateUS_Popup::btnRateClick);
    c.handler("btnNoClick", &RateUS_Popup::btnNoClick);
}
