#pragma once
// For one test: the test asset root searched before the game's own, and the log kept off the
// terminal (tests read it through LogCapture); both put back afterwards.
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

struct TestAssets {
    TestAssets() {
        SceneManager::clearExtraAssetRoots();
        SceneManager::addAssetRoot(CURBSIDE_TEST_ASSETS);
        Log::setEcho(false, false);
    }
    ~TestAssets() {
        SceneManager::clearExtraAssetRoots();
        Log::setEcho(true, false);
    }
    TestAssets(const TestAssets&) = delete;
    TestAssets& operator=(const TestAssets&) = delete;
};
