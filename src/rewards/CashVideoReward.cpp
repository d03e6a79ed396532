/*
 * Pays cash for watched videos, at most perHour times within an hour that begins with its first
 * payout rather than on the clock hour. The start time and the payout count live in Prefs, so the
 * limit outlasts this object. WatchVideo checks the limit before asking for a video and Paid
 * checks it again when the reward arrives, since other payouts may have come in between.
 */
#include "rewards/CashVideoReward.h"

#include <algorithm>
#include <optional>
#include <string>

#include "frontend/UIController.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "rewards/AdsManager.h"
#include "state/Constants.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
// When the hour of the stored payouts began; none when no hour is under way (never paid, the hour
// over, a clock set back before it, or a damaged value).
std::optional<std::int64_t> hourUnderWay() {
    const std::optional<std::int64_t> start =
        DateCodec::fromBinaryText(Prefs::current().getString(PrefKeys::kCashVideoHour));
    const std::int64_t now = Clock::utcMillis();
    // The end is exclusive: exactly kHourMillis after the start the hour is over. The test for a
    // missing start comes first, as the others dereference it.
    if (!start || now < *start || now - *start >= CashVideoReward::kHourMillis) return std::nullopt;
    return start;
}
}  // namespace

void CashVideoReward::onEnable() { refresh(); }

int CashVideoReward::leftThisHour() const {
    // Without a current hour the stored count belongs to an old one and is ignored.
    if (!hourUnderWay()) return perHour;
    // The floor matters when perHour is lowered mid-hour: 5 paid against a limit of 3 gives 0, not
    // -2.
    return std::max(0, perHour - Prefs::current().getInt(PrefKeys::kCashVideoCount, 0));
}

int CashVideoReward::minutesToNextHour() const {
    const std::optional<std::int64_t> start = hourUnderWay();
    if (!start) return 0;
    const std::int64_t left = kHourMillis - (Clock::utcMillis() - *start);
    // Rounds up to whole minutes: 60000 ms left gives 1, 60001 gives 2, so a wait of a few seconds
    // does not read as 0.
    return static_cast<int>((left + 59999) / 60000);
}

void CashVideoReward::WatchVideo() {
    if (leftThisHour() <= 0) {
        refresh();
        return;
    }
    if (!AdsManager::Instance) {
        Log::error("CashVideoReward.WatchVideo: no ad manager, no video requested");
        return;
    }
    Ref<CashVideoReward> self(this);
    // The callback holds this object weakly: if it is destroyed before the reward arrives, nothing
    // is paid or counted.
    AdsManager::Instance->ShowRewardedVideo([self] {
        if (CashVideoReward* r = self.get()) r->Paid();
    });
}

void CashVideoReward::Paid() {
    // A video finished after the hour's last payout (two requests close together) pays nothing.
    if (leftThisHour() <= 0) {
        refresh();
        return;
    }
    Prefs& prefs = Prefs::current();
    // The first payout opens the hour. The count must be reset along with it, or the increment
    // below would continue from the old hour's total.
    if (!hourUnderWay()) {
        prefs.setString(PrefKeys::kCashVideoHour, DateCodec::toBinaryText(Clock::utcMillis()));
        prefs.setInt(PrefKeys::kCashVideoCount, 0);
    }
    prefs.setInt(PrefKeys::kCashVideoCount, prefs.getInt(PrefKeys::kCashVideoCount, 0) + 1);
    Constants::SetTotalCash(reward);
    // The cash display is optional: without a UIController the payout still stands.
    if (Ref<UIController> ui = Object::findSingle<UIController>()) ui->UpdateTotalCashUI();
    refresh();
}

// Runs after the count is written in Paid, so the label shows what is left after that payout.
// Without a label it does nothing.
void CashVideoReward::refresh() {
    Text* label = status.get();
    if (!label) return;
    const int left = leftThisHour();
    if (left > 0)
        label->text = "Watch a video for " + std::to_string(reward) + " Cash (" + std::to_string(left) +
                      " left this hour)";
    else
        label->text = "More videos in " + std::to_string(minutesToNextHour()) + " min";
}

REGISTER_CLASS(CashVideoReward, Behaviour) {
    c.field("reward", &CashVideoReward::reward);
    c.field("perHour", &CashVideoReward::perHour);
    c.field("status", &CashVideoReward::status);
    c.handler("WatchVideo", &CashVideoReward::WatchVideo);
    c.handler("Paid", &CashVideoReward::Paid);
    c.handler("leftThisHour", &CashVideoReward::leftThisHour);
    c.handler("minutesToNextHour", &CashVideoReward::minutesToNextHour);
}
