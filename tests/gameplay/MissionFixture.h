#pragma once
// The one-level mission scene of the test assets, loaded in a fresh run, with paths into it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "FreshRun.h"
#include "TestAssets.h"
#include "app/console/ExpressionEvaluator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/scene/SceneManager.h"
#include "state/Constants.h"

struct MissionFixture : ::testing::Test {
    FreshRun run;
    TestAssets assets;
    Engine engine;
    LogCapture log;

    // Loads the scene in `mode` and runs its first frame, so every onStart has run.
    void load(Constants::GameMode mode = Constants::GameMode::Career) {
        Constants::gameMode = mode;
        ASSERT_TRUE(SceneManager::loadNow("mission_level"));
        engine.runFrame();
    }
    // An object by a path of names from a root, as the console writes it without the leading slash:
    // "World/Level_01/Start".
    SceneObject* at(std::string_view path) const {
        Evaluation ev = ExpressionEvaluator::evaluate("/" + std::string(path));
        return ev.held() && ev.value.kind == ValueKind::Object ? ev.value.object.get() : nullptr;
    }
    SceneObject& get(std::string_view path) const {
        SceneObject* o = at(path);
        if (!o) {
            ADD_FAILURE() << "no object " << path;
            std::abort();
        }
        return *o;
    }
};
