#pragma once
// The scenes the game loads by name, and the build indexes it loads by number.

struct SceneNames {
    static constexpr const char* kStartup = "Startup";
    static constexpr const char* kSplash = "Splash";
    static constexpr const char* kOffroadGamePlay = "Offroad GamePlay";
    static constexpr const char* kVillageGamePlay = "Village GamePlay";
    static constexpr const char* kMainMenu = "MainMenu";
    static constexpr const char* kGamePlay = "GamePlay";

    static constexpr int kAfterAdSetupIndex = 1;
    static constexpr int kOffroadIndex = 2;
    static constexpr int kVillageIndex = 3;
};
