#pragma once
// Reads console literals: integers, floats (always with a '.' or an exponent), true, false, none,
// vectors (x,y,z) and colours (r,g,b,a), quoted strings; a bare word stays a word until the type it
// is meant for is known (a string, or an enum value by name). Also reads `wait` durations exactly.
#include <cstdint>
#include <string>
#include <string_view>

#include "app/console/ConsoleLexer.h"
#include "platform/core/Reflect.h"

// A command argument once read: a value, or a bare word whose meaning its target decides.
struct ConsoleOperand {
    Value value;
    bool bareWord = false;
    std::string word;
};

class ValueParser {
public:
    // A literal of any kind but a bare word; false when the text is not one.
    static bool parseLiteral(const ConsoleWord& word, Value& out);
    static bool parseNumber(std::string_view text, Value& out);
    // "(x,y,z)" as a vector, "(r,g,b,a)" as a colour.
    static bool parseTuple(std::string_view text, Value& out);
    // Whether a bare word is written as an expression (@Class, /path, tagged., Class::field ...).
    static bool isExpression(std::string_view text);
    // Converts an operand for a field or argument of `type`.
    static Result<Value> toType(const ConsoleOperand& operand, const TypeDesc& type);
    // ceil(seconds x 60) from the decimal text, computed on integers ("4.05" is 243 frames);
    // false on text that is not a plain non-negative decimal.
    static bool framesForSeconds(std::string_view text, std::int64_t& frames);
};
