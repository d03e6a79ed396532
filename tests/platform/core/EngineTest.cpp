// The engine's own bookkeeping: how much work replacing and clearing scenes takes.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace {
std::vector<std::unique_ptr<SceneObject>> flatRoots(int n) {
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (int i = 0; i < n; ++i) roots.push_back(std::make_unique<SceneObject>("O"));
    return roots;
}
}  // namespace

// Tearing a scene down finds each root at once, however many there are: a search from the front of
// the list made a scene of 100,000 top-level objects take seconds to replace.
TEST(Engine, ReplacingAndClearingAFlatSceneLooksAtEachRootOnce) {
    Engine engine;
    constexpr int kRoots = 2000;
    engine.installScene(flatRoots(kRoots), "Flat", 0);
    std::uint64_t before = engine.listSearchSteps();
    engine.installScene(flatRoots(kRoots), "Again", 0);
    EXPECT_EQ(engine.listSearchSteps() - before, static_cast<std::uint64_t>(kRoots));
    Object::keepAcrossLoads(*engine.rootAt(0));
    before = engine.listSearchSteps();
    engine.clearAll();
    EXPECT_LE(engine.listSearchSteps() - before, static_cast<std::uint64_t>(2 * kRoots));
    EXPECT_TRUE(engine.sceneRoots().empty());
    EXPECT_TRUE(engine.keptRoots().empty());
}
