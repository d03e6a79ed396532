#pragma once
// Compares console values: numbers numerically whatever their type (== and != within 1e-4
// relative, absolute below 1; the orderings exactly), vectors and colours component by component,
// rotations equal within 0.01 degree, enums with their name or number, references with none.
#include <string>
#include <string_view>

#include "app/console/ValueParser.h"

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

class ValueCompare {
public:
    static bool parseOp(std::string_view text, CompareOp& op);
    static const char* opText(CompareOp op);
    // Reads the right-hand side for a comparison with `left`: a bare word is a string beside a
    // string and a value name beside an enum.
    static Result<Value> resolve(const Value& left, const ConsoleOperand& right);
    // Whether `left op right` holds; fails when the two cannot be compared with `op`.
    static Result<bool> compare(const Value& left, CompareOp op, const Value& right);
    // The float rule of == on its own.
    static bool nearlyEqual(double a, double b);
};
