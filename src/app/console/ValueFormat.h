#pragma once
// Prints values the way the console shows them, in forms that parse back: ints as integers, floats
// in their shortest round-trip form with a '.' or an exponent, quoted strings, enums by name,
// rotations as Euler degrees, references as a path (or @Class) or none.
#include <string>
#include <string_view>

#include "platform/core/Value.h"

class ValueFormat {
public:
    static std::string format(const Value& value);
    static std::string formatFloat(float value);
    static std::string quote(std::string_view text);
    // "/Root/Child" by names, with "#N" where a name would not find the same object.
    static std::string objectPath(const SceneObject& object);
    // "@Class" when the scene's lookup finds this one, else "PATH:Class".
    static std::string componentPath(const Component& component);
    // Whether a name can stand in a path as it is.
    static bool isPlainName(std::string_view name);
};
