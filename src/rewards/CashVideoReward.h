#pragma once
// Cash for a rewarded video, where the game sells nothing for money: the store's and the free-cash
// popup's own buttons. Payouts are capped per hour of the device's clock, and the count is stored,
// so a short video cannot buy a car in minutes and a restart does not start the count again.
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class CashVideoReward : public Behaviour {
public:
    static constexpr std::int64_t kHourMillis = 3600 * 1000;

    int reward = 100;  // cash a watched video pays
    int perHour = 3;   // videos paid within one hour
    Ref<Text> status;  // what the next video pays, or when the next one may be watched

    void onEnable() override;

    // Asks the ad network for a video; it pays when watched to its end, unless the hour's payouts
    // are used up (then only the status says when to come back).
    void WatchVideo();
    // The video watched: the cash paid and counted against the hour.
    void Paid();
    // Payouts left in the hour under way, and the minutes until it ends (0 when none is under way).
    int leftThisHour() const;
    int minutesToNextHour() const;

private:
    void refresh();
};
