/*
 * Gives code that uses the preferences store a shared spelling of its keys, either as fixed text
 * or composed from numbers. Values are found by this text, so changing a string leaves what
 * players have already stored under the old name unread.
 */
#pragma once
// Every key the game keeps in the preferences store, and the composed ones.
#include <string>

struct PrefKeys {
    static constexpr const char* kSound = "sound";
    static constexpr const char* kMusic = "music";
    static constexpr const char* kTotalCash = "TotalCash";
    static constexpr const char* kTotalScore = "TotalScore";
    static constexpr const char* kVehicleControl = "VehicleControl";
    static constexpr const char* kSelectedVehicle = "SelectedVehicle";
    static constexpr const char* kSelectedVehicleColor = "SelectedVehicleColor";
    static constexpr const char* kIsPlayerDieOnce = "isPlayerDieOnce";
    static constexpr const char* kControlsPopUpOnceShow = "ControlsPopUpOnceShow";
    static constexpr const char* kIsPlayedOnce = "isPlayedOnce";
    static constexpr const char* kIsRated = "isRated";
    // Its presence is what counts: the daily bonus stores 0 here at the first collection.
    static constexpr const char* kHasLogin = "HasLogin";
    static constexpr const char* kLoginDayTime = "LoginDayTime";
    static constexpr const char* kCurrentGiftCollected = "CurrentGiftCollected";
    // Seconds left of the free-cash wait, true at the moment kLastGameTime holds; write the two
    // together.
    static constexpr const char* kRewardTimer = "RewardTimer";
    static constexpr const char* kLastGameTime = "LastGameTime";
    static constexpr const char* kConsentSet = "ConsentSet";
    static constexpr const char* kConsentValue = "ConsentValue";
    // The cash videos of the store: when the hour of the latest payouts began, and how many it paid.
    static constexpr const char* kCashVideoHour = "CashVideoHour";
    static constexpr const char* kCashVideoCount = "CashVideoCount";

    static constexpr const char* kVehicleControlDefault = "buttons";

    // "MissionMode_2"
    static std::string missionMode(int missionMode) { return "MissionMode_" + std::to_string(missionMode); }
    // "MissionModeStars_1_4"
    static std::string missionModeStars(int missionMode, int level) {
        // The second underscore keeps pairs apart: mode 1, level 14 gives "1_14" and mode 11,
        // level 4 gives "11_4".
        return "MissionModeStars_" + std::to_string(missionMode) + "_" + std::to_string(level);
    }
    static std::string vehicle(int index) { return "Vehicle_" + std::to_string(index); }
    static std::string color(int index) { return "Color_" + std::to_string(index); }
    // The slot is a position in the panel's luckyLevels list, not a level number, so reordering
    // that list would attach stored claims to other levels.
    static std::string luckyLevelStatus(int slot) { return "luckyLevelStatus" + std::to_string(slot); }
};
