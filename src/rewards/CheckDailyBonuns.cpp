/*
 * Decides when the menu starts whether a daily reward is due, and pays it once it is collected.
 * The decision rests on two stored values: whether HasLogin exists, and the time in LoginDayTime.
 * A due reward schedules the panel and then its button through delayed calls. RewardCollected
 * later advances the day, adds the cash and restarts the wait in one transaction, which is what
 * makes the next check answer no until the wait has passed.
 */
#include "rewards/CheckDailyBonuns.h"

#include <string>

#include "frontend/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "rewards/DailyBonusUiController.h"
#include "state/Constants.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

void CheckDailyBonuns::onCreate() {
    if (DailyBonus) refDailyBonusUIController = DailyBonus->getComponent<DailyBonusUiController>();
}

void CheckDailyBonuns::onStart() {
    if (rewardDue()) {
        // Delayed calls are named by string, and the strings match the handler names registered at
        // the end, so a renamed method needs both changed.
        invoke("ShowDailyBonusPopUp", 1);
        invoke("ShowRewardButton", 1);
    }
    uiController = Object::findSingle<UIController>();
}

bool CheckDailyBonuns::rewardDue() {
    Prefs& prefs = Prefs::current();
    const LocalDateTime now = Clock::localNow();
    // Until a reward has been collected HasLogin is missing, so each start offers the bonus again.
    // The time written here starts no wait by itself, as this branch returns before reading it.
    if (!prefs.hasKey(PrefKeys::kHasLogin)) {
        Log::debug("user has login first time");
        prefs.setString(PrefKeys::kLoginDayTime, DateCodec::toCultureText(now));
        Log::debug("use is login first time . give reward");
        return true;
    }
    const std::string stored = prefs.getString(PrefKeys::kLoginDayTime);
    const std::optional<LocalDateTime> previous = DateCodec::fromCultureText(stored);
    if (!previous) {
        // A reference time that no longer reads (a damaged store) must not lock the player out of
        // the bonus for good: it is offered, and collecting it writes a fresh time.
        Log::errorf("CheckDailyBonuns: the stored LoginDayTime \"{}\" is not a date; the bonus is offered", stored);
        return true;
    }
    Log::debugf("pprevious time is :  {}", DateCodec::toCultureText(*previous));
    const double elapsedMs = static_cast<double>(Clock::fromDateTime(now) - Clock::fromDateTime(*previous));
    const double totalHours = elapsedMs / 3'600'000.0;
    const double totalDays = totalHours / 24.0;
    const long long hoursComponent = static_cast<long long>(totalHours) % 24;
    Log::debugf("time difference is : {} dfsd{}days : {}", hoursComponent, totalHours, totalDays);
    // Both tests are strict and draw the same line: exactly 24.0 hours is not due, 25 hours (about
    // 1.04 days) is. Raising kHoursBetweenRewards alone would not lengthen the wait, because the
    // day test still passes after 24 hours. A clock set back gives a negative difference, which is
    // not due.
    if (totalHours > kHoursBetweenRewards || totalDays > 1.0) {
        Log::debug("it is login after 24 hours");
        return true;
    }
    return false;
}

int CheckDailyBonuns::CurrentGiftStatus() {
    const int gift = Prefs::current().getInt(PrefKeys::kCurrentGiftCollected);
    Log::debugf("current gift status is : {}", gift);
    return gift;
}

void CheckDailyBonuns::RewardCollected(int reward) {
    Prefs& prefs = Prefs::current();
    {
        // The day used up, its cash and the new wait land together: a day is never spent unpaid.
        Prefs::Transaction paying(prefs);
        // rewardDue asks whether this key exists, not what it holds, so storing 0 is enough to end
        // the first-run case.
        prefs.setInt(PrefKeys::kHasLogin, 0);
        const int gift = prefs.getInt(PrefKeys::kCurrentGiftCollected);
        // One write: a stored 7 waiting for its wrap to 0 would leave no day to offer.
        prefs.setInt(PrefKeys::kCurrentGiftCollected, gift > 5 ? 0 : gift + 1);
        Constants::SetTotalCash(reward);
        ResetTime();
    }
    if (uiController) uiController->UpdateTotalCashUI();
}

void CheckDailyBonuns::ResetTime() {
    Prefs::current().setString(PrefKeys::kLoginDayTime, DateCodec::toCultureText(Clock::localNow()));
}

void CheckDailyBonuns::ShowDailyBonusPopUp() { setActiveIfSet(DailyBonus, true); }

void CheckDailyBonuns::ShowRewardButton() {
    if (refDailyBonusUIController) refDailyBonusUIController->ActiveRewardImage();
}

REGISTER_CLASS(CheckDailyBonuns, Behaviour) {
    c.field("DailyBonus", &CheckDailyBonuns::DailyBonus);
    c.field("refDailyBonusUIController", &CheckDailyBonuns::refDailyBonusUIController);
    c.field("uiController", &CheckDailyBonuns::uiController);
    c.handler("CurrentGiftStatus", &CheckDailyBonuns::CurrentGiftStatus);
    c.handler("RewardCollected", &CheckDailyBonuns::RewardCollected);
    c.handler("ResetTime", &CheckDailyBonuns::ResetTime);
    c.handler("ShowDailyBonusPopUp", &CheckDailyBonuns::ShowDailyBonusPopUp);
    c.handler("ShowRewardButton", &CheckDailyBonuns::ShowRewardButton);
}
