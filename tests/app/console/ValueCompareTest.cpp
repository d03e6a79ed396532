// Comparison rules: numbers across types, float tolerance on == and != only, component-wise
// vectors, rotations within 0.01 degree, enums by name or number, references against none.
#include <gtest/gtest.h>

#include "app/console/ValueCompare.h"
#include "app/testkit/ConsoleProbe.h"
#include "platform/core/Engine.h"

namespace {
// Answers whether the comparison is true, and fails the test if it cannot be made at all. So
// EXPECT_FALSE(holds(...)) means compared and found false, never refused.
bool holds(const Value& a, const char* op, const Value& b) {
    CompareOp o{};
    EXPECT_TRUE(ValueCompare::parseOp(op, o)) << op;
    Result<bool> result = ValueCompare::compare(a, o, b);
    EXPECT_TRUE(result.ok()) << ValueCompare::opText(o) << ": " << result.why();
    return result.ok() && *result;
}
// The counterpart of holds(): true when compare gives an error instead of an answer, which is how
// meaningless pairs are told from unequal ones.
bool refused(const Value& a, const char* op, const Value& b) {
    CompareOp o{};
    ValueCompare::parseOp(op, o);
    return !ValueCompare::compare(a, o, b).ok();
}
Value f(float x) { return Value::of(x); }
Value i(int x) { return Value::of(x); }
}  // namespace

TEST(ValueCompare, NumbersCompareAcrossTypesWithToleranceOnlyForEquality) {
    struct Case {
        Value a;
        const char* op;
        Value b;
        bool expected;
    };
    // The tolerance is 1e-4 of the larger number, but never less than 1e-4 itself. Near 100000
    // that is about 10, so 100009 is equal and 100011 is not; near 0 it stays 0.0001, so 0.00001
    // equals 0.00009 while 0 and 0.0002 differ. As orderings use no tolerance, 2.5 is both == and
    // < 2.50001.
    const Case cases[] = {
        {i(3), "==", f(3.0f), true},
        {i(3), "==", i(4), false},
        {i(3), "!=", i(4), true},
        {f(2.5f), "==", f(2.50001f), true},  // within 1e-4 relative
        {f(2.5f), "==", f(2.501f), false},
        {f(0.00001f), "==", f(0.00009f), true},  // absolute below 1
        {f(0.0f), "==", f(0.0002f), false},
        {f(100000.0f), "==", f(100009.0f), true},
        {f(100000.0f), "==", f(100011.0f), false},
        {f(2.5f), "!=", f(2.50001f), false},
        {f(2.5f), "<", f(2.50001f), true},  // orderings are exact
        {f(2.5f), ">=", f(2.50001f), false},
        {i(2), "<=", f(2.0f), true},
        {i(-1), "<", i(0), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(holds(c.a, c.op, c.b), c.expected) << c.a.number() << " " << c.op << " " << c.b.number();
}

TEST(ValueCompare, VectorsColoursAndRotations) {
    Value v = Value::of(Vec3{1, 2, 3});
    EXPECT_TRUE(holds(v, "==", Value::of(Vec3{1, 2.00001f, 3})));
    EXPECT_FALSE(holds(v, "==", Value::of(Vec3{1, 2, 3.01f})));
    EXPECT_TRUE(holds(v, "!=", Value::of(Vec3{1, 2, 3.01f})));
    EXPECT_TRUE(holds(v, "<", Value::of(Vec3{2, 3, 4})));
    // An ordering must hold in each component: x and z are smaller here, but y is 2 against 1, so
    // the whole is false.
    EXPECT_FALSE(holds(v, "<", Value::of(Vec3{2, 1, 4})));
    EXPECT_TRUE(holds(Value::of(Colour{1, 0.5f, 0, 1}), "==", Value::of(Colour{1, 0.5f, 0, 1})));
    // Alpha counts like the other channels.
    EXPECT_FALSE(holds(Value::of(Colour{1, 0.5f, 0, 1}), "==", Value::of(Colour{1, 0.5f, 0, 0.9f})));

    // A rotation is compared with a vector by reading the vector as Euler degrees, and what counts
    // is the angle between the two turns, not their components. So 90.009 is within the 0.01
    // degree and 90.02 is not.
    Value yaw = Value::of(Quat::euler(0, 90, 0));
    EXPECT_TRUE(holds(yaw, "==", Value::of(Vec3{0, 90.009f, 0})));
    EXPECT_FALSE(holds(yaw, "==", Value::of(Vec3{0, 90.02f, 0})));
    EXPECT_TRUE(holds(yaw, "==", Value::of(Vec3{0, -270, 0})));  // the same turn written another way
    EXPECT_TRUE(holds(yaw, "==", Value::of(Quat::euler(0, 90, 0))));
    // 359.995 degrees is only 0.005 short of a full turn, so it equals no rotation although the
    // numbers are far apart.
    EXPECT_TRUE(holds(Value::of(Quat{}), "==", Value::of(Vec3{0, 359.995f, 0})));
    // Rotations have no order, so < is an error and not false.
    EXPECT_TRUE(refused(yaw, "<", Value::of(Vec3{0, 0, 0})));
}

TEST(ValueCompare, EnumsBoolsStringsAndReferences) {
    const EnumInfo* modes = &Reflect::enumInfo<ProbeMode>();
    Value running = Value::ofEnum(modes, 1);
    EXPECT_TRUE(holds(running, "==", i(1)));
    EXPECT_TRUE(holds(running, "==", Value::of(std::string("Running"))));
    // Enums are ordered by number, 1 before 2. As text "Running" would come after "Done", so this
    // fails if the names are compared.
    EXPECT_TRUE(holds(running, "<", Value::of(std::string("Done"))));
    // A name the enum does not have is an error; answering false would let a misspelt expectation
    // look like an honest mismatch.
    EXPECT_TRUE(refused(running, "==", Value::of(std::string("Nope"))));

    // A word without quotes has no type until the left side gives it one: against an enum it
    // becomes the number 2, against a string its own text, and against an int it cannot be
    // resolved.
    ConsoleOperand bare;
    bare.bareWord = true;
    bare.word = "Done";
    Result<Value> resolved = ValueCompare::resolve(running, bare);
    ASSERT_TRUE(resolved.ok()) << resolved.why();
    EXPECT_EQ(resolved->i, 2);
    resolved = ValueCompare::resolve(Value::of(std::string("x")), bare);
    ASSERT_TRUE(resolved.ok()) << resolved.why();
    EXPECT_EQ(resolved->s, "Done");
    EXPECT_FALSE(ValueCompare::resolve(i(3), bare).ok());

    EXPECT_TRUE(holds(Value::of(true), "!=", Value::of(false)));
    EXPECT_TRUE(refused(Value::of(true), "<", Value::of(false)));
    EXPECT_TRUE(holds(Value::of(std::string("abc")), "<", Value::of(std::string("abd"))));
    // Text is not converted to a number, even when it looks like one.
    EXPECT_TRUE(refused(Value::of(std::string("3")), "==", i(3)));

    Engine engine;
    SceneObject& a = engine.createObject("A");
    auto& probe = a.addComponent<ConsoleProbe>();
    // A reference to a component counts as its object when compared with an object reference, so
    // both kinds can be mixed in one expression.
    EXPECT_TRUE(holds(Value::of(Ref<SceneObject>(&a)), "==", Value::ofComponent(Ref<Component>(&probe))));
    // An empty reference of either kind equals none.
    EXPECT_TRUE(holds(Value::of(Ref<SceneObject>{}), "==", Value::none()));
    EXPECT_TRUE(holds(Value::ofComponent({}), "==", Value::none()));
    EXPECT_TRUE(holds(Value::of(Ref<SceneObject>(&a)), "!=", Value::none()));
    EXPECT_TRUE(holds(Value::none(), "!=", i(0)));  // an absent key is no number
    EXPECT_TRUE(refused(Value::of(Ref<SceneObject>(&a)), ">", Value::none()));
}
