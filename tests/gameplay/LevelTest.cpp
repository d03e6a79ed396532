// A level's tasks, shown one at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/Level.h"
#include "platform/core/Engine.h"

// Three child objects serve as tasks, and AssignNextTask is called once more than there are tasks
// to show. With TotalNoTask at 1 the list counts from 0, so T0 and T1 get their turn and T2 stays
// hidden.
TEST(Level, AssignNextTaskShowsOneTaskAtATimeUpToTheLast) {
    Engine engine;
    auto& host = engine.createObject("Level");
    auto& level = host.addComponent<Level>();
    std::vector<SceneObject*> tasks;
    for (int i = 0; i < 3; ++i) {
        tasks.push_back(&engine.createObject("T" + std::to_string(i), &host));
        level.TaskList.emplace_back(tasks.back());
    }
    level.TotalNoTask = 1;
    level.AssignNextTask();
    EXPECT_TRUE(tasks[0]->activeSelf());
    EXPECT_FALSE(tasks[1]->activeSelf());
    EXPECT_FALSE(tasks[2]->activeSelf());
    level.AssignNextTask();
    EXPECT_FALSE(tasks[0]->activeSelf());
    EXPECT_TRUE(tasks[1]->activeSelf());
    // localActiveTaskNo already stands at 2, above TotalNoTask, and must not grow further.
    level.AssignNextTask();  // past the last task: nothing changes
    EXPECT_TRUE(tasks[1]->activeSelf());
    EXPECT_EQ(level.localActiveTaskNo, 2);
}
