// Animator parameters: booleans by name, triggers that stay set until reset, the fired record.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/media/Animator.h"

TEST(Animator, BoolsAndTriggersAsTheGameSetsThem) {
    Engine engine;
    auto& anim = engine.createObject("Male_01").addComponent<Animator>();
    EXPECT_FALSE(anim.getBool("CanWalk"));  // never set
    anim.setBool("CanWalk", true);
    anim.setBool("Sit", false);
    anim.setBool("CanWalk", false);
    anim.setBool("Sit", true);
    EXPECT_FALSE(anim.getBool("CanWalk"));
    EXPECT_TRUE(anim.getBool("Sit"));

    anim.setTrigger("Wave");
    anim.setTrigger("Jump");
    anim.setTrigger("Wave");
    EXPECT_TRUE(anim.isTriggerSet("Wave"));
    anim.resetTrigger("Wave");
    EXPECT_FALSE(anim.isTriggerSet("Wave"));
    EXPECT_TRUE(anim.isTriggerSet("Jump"));
    EXPECT_EQ(anim.firedTriggers, (std::vector<std::string>{"Wave", "Jump", "Wave"}));  // resetting keeps the record

    // The console's way in.
    const ClassInfo& cls = anim.classInfo();
    cls.findHandler("setBool", 2)->call(&anim, std::vector<Value>{Value::of("Run"), Value::of(true)});
    EXPECT_TRUE(cls.findHandler("getBool", 1)->call(&anim, std::vector<Value>{Value::of("Run")}).b);
    EXPECT_TRUE(cls.findField("enabled"));  // switched on and off by the game
}
