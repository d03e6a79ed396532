// Literals read back what the console prints; waits turn decimal seconds into frames exactly.
#include <gtest/gtest.h>

#include "app/console/ValueFormat.h"
#include "app/console/ValueParser.h"

TEST(ValueParser, WaitFramesAreExactFromTheDecimalText) {
    struct Case {
        const char* text;
        std::int64_t frames;
    };
    // A second has 60 frames and a part of a frame counts as a whole one: 0.0166 s is 0.996 frames
    // and gives 1, 0.01667 s is 1.0002 and gives 2. 4.05 s is exactly 243; a binary fraction
    // slightly above it would be rounded up to 244, which is why the decimal text itself is used.
    const Case cases[] = {
        {"0", 0},         {"1", 60},      {"4.05", 243},  {"0.5", 30},  {"1.", 60},           {".5", 30},
        {"0.001", 1},     {"0.0166", 1},  {"0.01667", 2}, {"60", 3600}, {"2.999999999", 180}, {"0.1", 6},
        {"123.45", 7407}, {"4.050", 243},
    };
    for (const Case& c : cases) {
        // Starts at a value that no case expects, so a call that reports success without writing a
        // result is noticed.
        std::int64_t frames = -1;
        ASSERT_TRUE(ValueParser::framesForSeconds(c.text, frames)) << c.text;
        EXPECT_EQ(frames, c.frames) << c.text;
    }
    // Only digits with at most one point are taken, and at least one digit is needed: no sign,
    // exponent or comma. The last one is made of digits alone and is refused for its size.
    for (const char* bad : {"", ".", "-1", "1e3", "1.2.3", "abc", "1,5", "12345678901"}) {
        std::int64_t frames = 0;
        EXPECT_FALSE(ValueParser::framesForSeconds(bad, frames)) << bad;
    }
}

TEST(ValueParser, ReadsLiteralsOfEveryKind) {
    Value v;
    // The flag beside the text says whether the word was in quotes.
    ASSERT_TRUE(ValueParser::parseLiteral({"42", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Int);
    EXPECT_EQ(v.i, 42);
    ASSERT_TRUE(ValueParser::parseLiteral({"-7", false}, v));
    EXPECT_EQ(v.i, -7);
    // The point alone makes this a Float, although the value is whole; "42" above stays an Int. In
    // "1e-05" the exponent does the same.
    ASSERT_TRUE(ValueParser::parseLiteral({"5.0", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Float);
    EXPECT_EQ(v.f, 5.0f);
    ASSERT_TRUE(ValueParser::parseLiteral({"1e-05", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Float);
    EXPECT_EQ(v.f, 1e-05f);
    ASSERT_TRUE(ValueParser::parseLiteral({"true", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Bool);
    EXPECT_TRUE(v.b);
    ASSERT_TRUE(ValueParser::parseLiteral({"none", false}, v));
    EXPECT_EQ(v.kind, ValueKind::None);
    ASSERT_TRUE(ValueParser::parseLiteral({"(1,-2.5,3)", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Vec3);
    EXPECT_EQ(v.vec, (Vec3{1, -2.5f, 3}));
    // The number of components decides the kind: three make a Vec3, four a Colour, and two, in the
    // list below, are no literal.
    ASSERT_TRUE(ValueParser::parseLiteral({"(1,0.5,0,1)", false}, v));
    EXPECT_EQ(v.kind, ValueKind::Colour);
    // A quoted word is always text, even when it looks like a number.
    ASSERT_TRUE(ValueParser::parseLiteral({"40", true}, v));
    EXPECT_EQ(v.kind, ValueKind::String);
    EXPECT_EQ(v.s, "40");
    // Words and paths are turned down here so that they can be taken as something else, and a
    // number followed by anything unreadable is refused as a whole, not read up to that point.
    for (const char* notLiteral : {"Career", "@A.b", "(1,2)", "(1,2,x)", "1.5.2", "12abc", "-", "+"})
        EXPECT_FALSE(ValueParser::parseLiteral({notLiteral, false}, v)) << notLiteral;
}

TEST(ValueParser, PrintedFloatsReadBackToTheSameFloat) {
    // Includes the largest finite float, a third, which has no exact decimal form, and whole
    // numbers, which must still come back as Float and not Int.
    for (float f : {0.0f, 1.0f, -2.5f, 0.1f, 1e-05f, 3.4028235e38f, 1.0f / 3.0f, 123456.79f, 59.5f}) {
        std::string text = ValueFormat::formatFloat(f);
        Value v;
        ASSERT_TRUE(ValueParser::parseLiteral({text, false}, v)) << text;
        EXPECT_EQ(v.kind, ValueKind::Float) << text;
        // Equality is exact on purpose; a tolerance would hide a printed form that is one digit
        // too short.
        EXPECT_EQ(v.f, f) << text;
    }
}

// toType is told the type that is wanted, so the same word is accepted for a string and refused
// for an int or a bool.
TEST(ValueParser, BareWordsAreStringsOrEnumNamesOnlyWhereTheTargetSaysSo) {
    ConsoleOperand word;
    word.bareWord = true;
    word.word = "Renamed";
    Result<Value> out = ValueParser::toType(word, *ValueTraits<std::string>::type());
    ASSERT_TRUE(out.ok()) << out.why();
    EXPECT_EQ(out->s, "Renamed");
    EXPECT_FALSE(ValueParser::toType(word, *ValueTraits<int>::type()).ok());
    EXPECT_FALSE(ValueParser::toType(word, *ValueTraits<bool>::type()).ok());

    // Five billion fits the 64-bit value but not an int, whose largest value is 2147483647. It has
    // to be refused, not cut down to some other number.
    ConsoleOperand big;
    big.value = Value::ofInt(5'000'000'000);
    EXPECT_FALSE(ValueParser::toType(big, *ValueTraits<int>::type()).ok());

    // parseLiteral keeps quoted text as a string, but a known target type lets it be read as a
    // vector. The quotes are what allow the spaces.
    ConsoleOperand quotedVector;
    quotedVector.value = Value::of(std::string("(1, 2, 3)"));
    out = ValueParser::toType(quotedVector, *ValueTraits<Vec3>::type());
    ASSERT_TRUE(out.ok()) << out.why();
    EXPECT_EQ(out->vec, (Vec3{1, 2, 3}));
}
