// The build indexes the game loads scenes by are those of the scenes named for them in the shipped
// scene list.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "platform/scene/SceneManager.h"
#include "state/SceneNames.h"

TEST(SceneNames, EachNamedIndexIsThatOfItsSceneInTheBuildList) {
    FreshRun fresh;
    EXPECT_EQ(SceneManager::buildIndexOf(SceneNames::kSplash), SceneNames::kAfterAdSetupIndex);
    EXPECT_EQ(SceneManager::buildIndexOf(SceneNames::kOffroadGamePlay), SceneNames::kOffroadIndex);
    EXPECT_EQ(SceneManager::buildIndexOf(SceneNames::kVillageGamePlay), SceneNames::kVillageIndex);
}
