/*
 * Registers the console's `ads` command, whose handler turns its one argument into a call on
 * AdNetwork and returns the outcome as a console Result.
 */
#include "app/AdsCommands.h"

#include "platform/ads/AdNetwork.h"

namespace {
using Result = Console::Result;

Result cmdAds(Console& console, const std::vector<ConsoleWord>& w) {
    // The command's own name counts as a word, so `ads` alone (1) and `ads reward now` (3) both
    // get the usage error.
    if (w.size() != 2) return console.usageError(w[0].text);
    const std::string& what = w[1].text;
    if (what == "ready") {
        AdNetwork::makeRewardedReady();
        return Result::ok();
    }
    if (what == "reward" || what == "fail") {
        // False becomes an error naming the action, whereas `ready` reports success
        // unconditionally.
        bool done = what == "reward" ? AdNetwork::completeRewarded() : AdNetwork::failRewarded();
        if (!done) return Result::error("no rewarded video is showing to " + what);
        return Result::ok();
    }
    return Result::error("unknown ads action '" + what + "' (ready, reward or fail)");
}
}  // namespace

void AdsCommands::add(Console& console) {
    console.addCommand("ads",
                       {"ads ready|reward|fail",
                        "the stand-in ad network: make a rewarded video available, complete the one showing, or "
                        "fail it"},
                       cmdAds);
}
