/*
 * Gives each value kind a fixed lower-case name as a string literal, so the returned pointer stays
 * valid for the whole run.
 */
#include "platform/core/Value.h"

const char* valueKindName(ValueKind k) {
    switch (k) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Enum: return "enum";
        case ValueKind::Colour: return "colour";
        case ValueKind::Vec3: return "vector3";
        case ValueKind::Quat: return "quaternion";
        case ValueKind::Object: return "object";
        case ValueKind::Component: return "component";
        case ValueKind::List: return "list";
        case ValueKind::Record: return "record";
    }
    // Reached only by a number outside the enum, which a cast can produce.
    return "?";
}
