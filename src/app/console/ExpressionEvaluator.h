#pragma once
// Evaluates console expressions over the running engine and the registry: @Class, /A/B/#2 paths,
// tagged.TAG[i], Class::field statics, scene., time., prefs., clock.; then :Class, .field, [i] and
// .size steps. It also writes through the place an expression names (`set`).
#include <cstddef>
#include <string>
#include <string_view>

#include "app/console/ConsoleResult.h"
#include "app/console/ValueParser.h"
#include "platform/core/Reflect.h"

// An expression's result: its outcome, and when it held, its value and where the value lives.
struct Evaluation : ConsoleResult {
    // Where the value lives, so that `set` can write it.
    struct Place {
        enum class Kind { None, Field, ListItem, TimeScale, ObjectProperty, BehaviourEnabled };
        Kind kind = Kind::None;
        Object* owner = nullptr;  // null for statics
        const FieldInfo* field = nullptr;
        std::string property;
        std::size_t index = 0;
    };

    Value value;
    bool secret = false;
    Place place;
};

class ExpressionEvaluator {
public:
    static Evaluation evaluate(std::string_view expression);
    // Reads an argument: a literal, an expression, or a bare word left for its target to decide.
    static Evaluation operand(const ConsoleWord& word, ConsoleOperand& out);
    // Writes `value` to the place `target` names.
    static Result<> assign(const Evaluation& target, std::string_view expression, const ConsoleOperand& value);
};
