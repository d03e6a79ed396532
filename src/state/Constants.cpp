/*
 * Reads and changes the player's persisted settings and totals through the current Prefs, keeping
 * no copy of them in memory. Cash and score changes read the stored total, work out the new one in
 * 64 bits and bring it back into int range before storing it. The registration at the end exposes
 * the same static functions and the game mode by name.
 */
#include "state/Constants.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/core/Reflect.h"
#include "platform/prefs/Prefs.h"
#include "state/PrefKeys.h"

namespace {
// Cash and score stop at the 32-bit limits rather than wrap round to the other end of the range.
int saturated(std::int64_t value) {
    // The clamp must come before the cast: 2147483600 + 100 is 2147483700 in 64 bits and is stored
    // as 2147483647.
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

const char* Constants::modeText(GameMode mode) {
    switch (mode) {
        case GameMode::Career: return "Career";
        case GameMode::Free: return "Free";
        case GameMode::Offroad: return "Offroad";
        case GameMode::Village: return "Village";
    }
    // Reached only by a value outside the four enumerators, such as one cast from a number.
    return "";
}

// The stored value works the other way round from what one might expect: 0 means on and anything
// else off. A player who has never set it therefore has sound, and setSound(1) silences it.
bool Constants::isSoundOn() { return Prefs::current().getInt(PrefKeys::kSound, 0) == 0; }
bool Constants::isMusicOn() { return Prefs::current().getInt(PrefKeys::kMusic, 0) == 0; }
void Constants::setSound(int val) { Prefs::current().setInt(PrefKeys::kSound, val); }
void Constants::setMusic(int val) { Prefs::current().setInt(PrefKeys::kMusic, val); }

int Constants::GetTotalCash() { return Prefs::current().getInt(PrefKeys::kTotalCash, 0); }

void Constants::SetTotalCash(int newVal) {
    Prefs::current().setInt(PrefKeys::kTotalCash, saturated(std::int64_t{GetTotalCash()} + newVal));
}

void Constants::ConsumeTotalCash(int consumeCash) {
    // Spending 500 from a total of 300 leaves 0, not -200, so a caller that must refuse such a
    // purchase has to compare with GetTotalCash first.
    Prefs::current().setInt(PrefKeys::kTotalCash, std::max(0, saturated(std::int64_t{GetTotalCash()} - consumeCash)));
}

int Constants::GetTotalScore() { return Prefs::current().getInt(PrefKeys::kTotalScore, 0); }

void Constants::SetTotalScore(int newVal) {
    Prefs::current().setInt(PrefKeys::kTotalScore, saturated(std::int64_t{GetTotalScore()} + newVal));
}

std::string Constants::GetVehicleControl() {
    // Falls back to the default scheme until a choice has been stored.
    return Prefs::current().getString(PrefKeys::kVehicleControl, PrefKeys::kVehicleControlDefault);
}

void Constants::SetVehicleControl(std::string newVal) { Prefs::current().setString(PrefKeys::kVehicleControl, newVal); }

REGISTER_CLASS(Constants, void) {
    // These numbers repeat the values given in the header, and the two must be changed together.
    Reflect::defineEnum<Constants::GameMode>("Constants::GameMode",
                                             {{"Career", 0}, {"Free", 1}, {"Offroad", 2}, {"Village", 3}});
    c.staticField("gameMode", &Constants::gameMode);
    c.staticOp("isSoundOn", &Constants::isSoundOn);
    c.staticOp("isMusicOn", &Constants::isMusicOn);
    c.staticOp("setSound", &Constants::setSound);
    c.staticOp("setMusic", &Constants::setMusic);
    c.staticOp("GetTotalCash", &Constants::GetTotalCash);
    c.staticOp("SetTotalCash", &Constants::SetTotalCash);
    c.staticOp("ConsumeTotalCash", &Constants::ConsumeTotalCash);
    c.staticOp("GetTotalScore", &Constants::GetTotalScore);
    c.staticOp("SetTotalScore", &Constants::SetTotalScore);
    c.staticOp("GetVehicleControl", &Constants::GetVehicleControl);
    c.staticOp("SetVehicleControl", &Constants::SetVehicleControl);
}
