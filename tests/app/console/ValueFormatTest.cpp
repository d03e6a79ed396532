// Values print in the forms the console reads back: shortest floats that show they are floats,
// escaped strings, enum names, Euler degrees, and paths that find the same object again.
#include <gtest/gtest.h>

#include "app/console/ExpressionEvaluator.h"
#include "app/console/ValueFormat.h"
#include "app/testkit/ConsoleProbe.h"
#include "platform/core/Engine.h"

TEST(ValueFormat, PrintsScalarsInShortestReadableForms) {
    struct Case {
        Value value;
        const char* text;
    };
    // A whole float keeps ".0" and others have a point or an exponent, so the text reads back as a
    // float and not an int. Rotations print as degrees counted upward from 0, which turns -90 into
    // 270. An enum number without a name, 9 here, prints as the number.
    const Case cases[] = {
        {Value::of(5), "5"},
        {Value::ofInt(-12), "-12"},
        {Value::of(5.0f), "5.0"},
        {Value::of(37.5f), "37.5"},
        {Value::of(0.1f), "0.1"},
        {Value::of(1e-05f), "1e-05"},
        {Value::of(1e21f), "1e+21"},
        {Value::of(-0.0f), "-0.0"},
        {Value::of(true), "true"},
        {Value::none(), "none"},
        {Value::of(std::string("a \"b\"\n\t\\")), R"("a \"b\"\n\t\\")"},
        {Value::of(Vec3{1, -2.5f, 0}), "(1.0,-2.5,0.0)"},
        {Value::of(Colour{1, 0.5f, 0.25f, 1}), "(1.0,0.5,0.25,1.0)"},
        {Value::of(Quat::euler(0, -90, 0)), "(0.0,270.0,0.0)"},
        {Value::ofEnum(&Reflect::enumInfo<ProbeMode>(), 2), "Done"},
        {Value::ofEnum(&Reflect::enumInfo<ProbeMode>(), 9), "9"},
        {Value::ofList({Value::of(1), Value::of(2)}), "[1,2]"},
        {Value::of(Ref<SceneObject>{}), "none"},
        {Value::ofComponent({}), "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(ValueFormat::format(c.value), c.text);
}

// A name is used only if looking it up leads to this very object; otherwise the path has the
// position among the siblings or roots, counted from 0.
TEST(ValueFormat, PathsUseIndexesWhereANameWouldFindAnotherObject) {
    Engine engine;
    SceneObject& menu = engine.createObject("Menu");
    SceneObject& first = menu.addChild("Item");
    SceneObject& second = menu.addChild("Item");
    SceneObject& spaced = menu.addChild("Play Now");
    SceneObject& dotted = second.addChild("v1.2");
    engine.createObject("Menu");  // a second root of the same name
    SceneObject& root2 = *engine.rootAt(1);
    auto& probeA = first.addComponent<ConsoleProbe>();
    auto& probeB = root2.addComponent<ConsoleProbe>();

    EXPECT_EQ(ValueFormat::objectPath(menu), "/Menu");
    EXPECT_EQ(ValueFormat::objectPath(first), "/Menu/Item");
    // "/Menu/Item" already finds the first child of that name, so the second needs its index.
    EXPECT_EQ(ValueFormat::objectPath(second), "/Menu/#1");
    // This name is unique, but its space keeps it from being written as a path step; the dot in
    // "v1.2" below has the same effect.
    EXPECT_EQ(ValueFormat::objectPath(spaced), "/Menu/#2");
    EXPECT_EQ(ValueFormat::objectPath(dotted), "/Menu/#1/#0");
    EXPECT_EQ(ValueFormat::objectPath(root2), "/#1");
    // The short form names the component type alone and finds the probe on /Menu/Item, so the one
    // on the second root has to be given with its object's path.
    EXPECT_EQ(ValueFormat::componentPath(probeA), "@ConsoleProbe");
    EXPECT_EQ(ValueFormat::componentPath(probeB), "/#1:ConsoleProbe");

    // Every printed path evaluates back to its object.
    for (SceneObject* o : {&menu, &first, &second, &spaced, &dotted, &root2}) {
        Evaluation ev = ExpressionEvaluator::evaluate(ValueFormat::objectPath(*o));
        ASSERT_TRUE(ev.held()) << ev.message;
        // Compares addresses: another object of the same name would not do.
        EXPECT_EQ(ev.value.object.get(), o) << ValueFormat::objectPath(*o);
    }
    Evaluation ev = ExpressionEvaluator::evaluate(ValueFormat::componentPath(probeB));
    ASSERT_TRUE(ev.held()) << ev.message;
    EXPECT_EQ(ev.value.component.get(), &probeB);
}
