#pragma once
// What the whole-game benchmarks share: a run as the app starts it on the shipped assets, and the
// process's peak memory.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/SceneManager.h"

// The process's peak resident set (VmHWM), in megabytes; 0 when it cannot be read.
inline double peakMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) != 0) continue;
        std::istringstream in(line.substr(6));
        double kilobytes = 0;
        in >> kilobytes;
        return kilobytes / 1024.0;
    }
    return 0;
}

struct GameSetUp {
    GameSetUp() {
        Reflect::resetStatics();
        Log::setEcho(false, false);
        Prefs::setCurrent(std::make_unique<MemoryPrefs>());
        SceneManager::clearExtraAssetRoots();
        SceneManager::addAssetRoot(CURBSIDE_SOURCE_DIR "/assets");
        Random::seed(1);
    }
};
