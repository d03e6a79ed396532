/*
 * Turns the words of an `ads` console line into calls on AdNetwork or changes to its settings.
 * Wrong word counts get the usage error, while unknown actions and bad numbers get a message of
 * their own.
 */
#include "app/console/AdsCommands.h"

#include <charconv>

#include "platform/ads/AdNetwork.h"

namespace {
using Result = Console::Result;

Result cmdPacing(Console& console, const std::vector<ConsoleWord>& w);

Result cmdAds(Console& console, const std::vector<ConsoleWord>& w) {
    // Tested before the word count, since pacing takes three or four words and the other actions
    // exactly two.
    if (w.size() >= 2 && w[1].text == "pacing") return cmdPacing(console, w);
    if (w.size() != 2) return console.usageError(w[0].text);
    const std::string& what = w[1].text;
    if (what == "ready") {
        AdNetwork::makeRewardedReady();
        return Result::ok();
    }
    if (what == "reward" || what == "fail") {
        // False means no rewarded video was there to finish, which is reported as an error.
        bool done = what == "reward" ? AdNetwork::completeRewarded() : AdNetwork::failRewarded();
        if (!done) return Result::error("no rewarded video is showing to " + what);
        return Result::ok();
    }
    return Result::error("unknown ads action '" + what + "' (ready, reward, fail or pacing)");
}

// `ads pacing on|off`, or `ads pacing INTERVAL QUIET` (seconds): on with those times.
Result cmdPacing(Console& console, const std::vector<ConsoleWord>& w) {
    AdNetwork::Settings& s = AdNetwork::settings();
    if (w.size() == 3 && (w[2].text == "on" || w[2].text == "off")) {
        s.paceInterstitials = w[2].text == "on";
        return Result::ok();
    }
    if (w.size() == 4) {
        // Both numbers are parsed before any setting changes, so a bad second one leaves the
        // pacing as it was. `ads pacing 60 30` sets an interval of 60 and a quiet start of 30.
        double seconds[2] = {};
        for (int i = 0; i < 2; ++i) {
            const std::string& t = w[static_cast<std::size_t>(2 + i)].text;
            const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), seconds[i]);
            // The whole word must be used up: "30s" stops at the "s" and is refused.
            if (ec != std::errc() || end != t.data() + t.size() || seconds[i] < 0)
                return Result::error("ads pacing: '" + t + "' is not a number of seconds");
        }
        s.paceInterstitials = true;
        s.interstitialIntervalSeconds = seconds[0];
        s.quietStartSeconds = seconds[1];
        return Result::ok();
    }
    return console.usageError(w[0].text);
}
}  // namespace

void AdsCommands::add(Console& console) {
    console.addCommand("ads",
                       {"ads ready|reward|fail | ads pacing on|off|INTERVAL QUIET",
                        "the stand-in ad network: make a rewarded video available, complete the one showing, or "
                        "fail it; pace interstitials (at most one per INTERVAL seconds, none in the first QUIET "
                        "seconds of the run) or not"},
                       cmdAds);
}
