#pragma once
// Stand-in scene files under a scratch asset root searched first, so a test can follow a load by
// name ("GamePlay", "MainMenu") without building the real scene; removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/SceneManager.h"

struct ScratchScenes {
    std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / ("curbside_frontend_" + std::to_string(::getpid()));

    explicit ScratchScenes(std::initializer_list<const char*> names) {
        std::filesystem::create_directories(root / "scenes");
        for (const char* name : names)
            std::ofstream(root / "scenes" / (std::string(name) + ".json"))
                << R"({"name": ")" << name << R"(", "objects": [{"name": "StandIn"}]})";
        SceneManager::addAssetRoot(root);
    }
    ~ScratchScenes() {
        SceneManager::clearExtraAssetRoots();
        SceneManager::reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchScenes(const ScratchScenes&) = delete;
    ScratchScenes& operator=(const ScratchScenes&) = delete;
};
