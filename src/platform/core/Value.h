/*
 * Holds one value of any supported kind in a plain struct, with kind telling which member counts.
 * The factory functions set kind and its member together and leave the rest at their defaults, so
 * a reader checks kind first. Lists and records both keep their parts in list, which lets values
 * nest to any depth.
 */
#pragma once
// A dynamically typed value: what scene files, delayed calls, buttons and the console pass to
// fields and handlers through the reflection registry.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Quat.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vec3.h"

// Declared only, since Value just points at them and never looks inside.
struct EnumInfo;
struct RecordInfo;

enum class ValueKind : std::uint8_t {
    None,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Colour,
    Vec3,
    Quat,
    Object,
    Component,
    List,
    Record  // a plain record: `list` holds its fields' values in the record's field order
};

// The members are separate, not a union, so copying a Value copies its string, references and list
// whatever its kind. The two info pointers are not owned and must outlive the value.
struct Value {
    ValueKind kind = ValueKind::None;
    bool b = false;
    std::int64_t i = 0;  // ints and enum numbers
    float f = 0;
    std::string s;
    Colour colour;
    Vec3 vec;
    Quat quat;
    Ref<SceneObject> object;
    Ref<Component> component;
    std::vector<Value> list;
    const EnumInfo* enumInfo = nullptr;
    const RecordInfo* recordInfo = nullptr;  // Record

    static Value none() { return {}; }
    static Value of(bool v) {
        Value x;
        x.kind = ValueKind::Bool;
        x.b = v;
        return x;
    }
    static Value of(int v) {
        Value x;
        x.kind = ValueKind::Int;
        x.i = v;
        return x;
    }
    // Has its own name because a 64-bit argument to of() would be ambiguous between the bool, int
    // and float overloads.
    static Value ofInt(std::int64_t v) {
        Value x;
        x.kind = ValueKind::Int;
        x.i = v;
        return x;
    }
    static Value of(float v) {
        Value x;
        x.kind = ValueKind::Float;
        x.f = v;
        return x;
    }
    static Value of(std::string v) {
        Value x;
        x.kind = ValueKind::String;
        x.s = std::move(v);
        return x;
    }
    // Without this overload a string literal would become a bool, as pointer to bool is a built-in
    // conversion and wins over building a std::string.
    static Value of(const char* v) { return of(std::string(v)); }
    static Value of(Colour v) {
        Value x;
        x.kind = ValueKind::Colour;
        x.colour = v;
        return x;
    }
    static Value of(Vec3 v) {
        Value x;
        x.kind = ValueKind::Vec3;
        x.vec = v;
        return x;
    }
    static Value of(Quat v) {
        Value x;
        x.kind = ValueKind::Quat;
        x.quat = v;
        return x;
    }
    // An empty reference still gives kind Object, not None, so readers have to test the reference
    // as well as the kind.
    static Value of(Ref<SceneObject> v) {
        Value x;
        x.kind = ValueKind::Object;
        x.object = v;
        return x;
    }
    static Value ofComponent(Ref<Component> v) {
        Value x;
        x.kind = ValueKind::Component;
        x.component = v;
        return x;
    }
    static Value ofEnum(const EnumInfo* info, std::int64_t v) {
        Value x;
        x.kind = ValueKind::Enum;
        x.enumInfo = info;
        x.i = v;
        return x;
    }
    static Value ofList(std::vector<Value> items) {
        Value x;
        x.kind = ValueKind::List;
        x.list = std::move(items);
        return x;
    }
    static Value ofRecord(const RecordInfo* info, std::vector<Value> fields) {
        Value x;
        x.kind = ValueKind::Record;
        x.recordInfo = info;
        x.list = std::move(fields);
        return x;
    }

    bool isNumber() const { return kind == ValueKind::Int || kind == ValueKind::Float || kind == ValueKind::Enum; }
    // Kinds other than Float read i, so Value::of(7) gives 7.0 and a string value gives 0. Call
    // isNumber() first to tell a real zero from that.
    double number() const { return kind == ValueKind::Float ? static_cast<double>(f) : static_cast<double>(i); }
};

const char* valueKindName(ValueKind k);
