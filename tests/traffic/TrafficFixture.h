#pragma once
// A traffic test scene of the test assets, loaded in a fresh run, with paths into it and a count of
// log lines.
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

struct TrafficFixture : ::testing::Test {
    FreshRun run;
    TestAssets assets;
    Engine engine;
    LogCapture log;

    void load(const char* scene) { ASSERT_TRUE(SceneManager::loadNow(scene)); }
    SceneObject& get(std::string_view path) const {
        Evaluation ev = ExpressionEvaluator::evaluate("/" + std::string(path));
        if (!ev.held() || ev.value.kind != ValueKind::Object || !ev.value.object) {
            ADD_FAILURE() << "no object " << path;
            std::abort();
        }
        return *ev.value.object;
    }
    // Lines that are exactly `text`.
    int count(std::string_view text) const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text == text;
        return n;
    }
};
