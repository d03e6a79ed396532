#pragma once
// The current game mode and the shared accessors of the persisted settings: sound, music, cash,
// score and the control scheme. Every accessor reads or writes the store at once.
#include <string>

class Constants {
public:
    enum class GameMode { Career = 0, Free = 1, Offroad = 2, Village = 3 };

    // Career when the app starts; only the main menu's mode choice writes it.
    static inline GameMode gameMode = GameMode::Career;

    static bool isFreeMode(GameMode mode) { return mode != GameMode::Career; }
    // "Career", "Free", "Offroad", "Village": the mode's text in log lines.
    static const char* modeText(GameMode mode);

    static bool isSoundOn();
    static bool isMusicOn();
    static void setSound(int val);
    static void setMusic(int val);
    static int GetTotalCash();
    // An adder: a negative amount subtracts with no lower bound but the 32-bit one (the sum stops at
    // either limit instead of wrapping).
    static void SetTotalCash(int newVal);
    // Subtracts, never below 0.
    static void ConsumeTotalCash(int consumeCash);
    static int GetTotalScore();
    static void SetTotalScore(int newVal);  // an adder, stopping at the 32-bit limits
    static std::string GetVehicleControl();
    static void SetVehicleControl(std::string newVal);
};
