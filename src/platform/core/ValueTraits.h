/*
 * Connects C++ field types to the dynamic Value, one specialization per type or family of types.
 * Each offers a type descriptor, a toValue that cannot refuse, and a fromValue that checks the
 * kind and returns either the converted value or a Failure with a readable reason. Lists call the
 * traits of their element type and records go through their registered fields, so nested data
 * converts recursively and errors gain their position on the way out. Descriptors are function
 * statics, built on first use and shared by pointer afterwards.
 */
#pragma once
// ValueTraits<T>: the TypeDesc of a field type and its conversions to and from Value.
// Included at the end of Reflect.h.
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Result.h"

// T is not used in the body, but gives each type a descriptor of its own. The static is built on
// the first call only, so a given T must come with the same kind each time.
template <class T>
inline const TypeDesc* simpleType(ValueKind k) {
    static const TypeDesc d{k};
    return &d;
}

template <>
struct ValueTraits<bool> {
    static const TypeDesc* type() { return simpleType<bool>(ValueKind::Bool); }
    static Value toValue(bool v) { return Value::of(v); }
    static Result<bool> fromValue(const Value& v) {
        if (v.kind != ValueKind::Bool) return Failure("expected a bool");
        return v.b;
    }
};

template <>
struct ValueTraits<int> {
    static const TypeDesc* type() { return simpleType<int>(ValueKind::Int); }
    static Value toValue(int v) { return Value::of(v); }
    static Result<int> fromValue(const Value& v) {
        // An enum value passes as its number, whichever enum it belongs to.
        if (v.kind != ValueKind::Int && v.kind != ValueKind::Enum) return Failure("expected an int");
        // Value keeps 64 bits, so the range is tested before narrowing: 3000000000 fails here
        // instead of wrapping to a negative int.
        if (v.i < INT32_MIN || v.i > INT32_MAX) return Failure("int out of range");
        return static_cast<int>(v.i);
    }
};

template <>
struct ValueTraits<float> {
    static const TypeDesc* type() { return simpleType<float>(ValueKind::Float); }
    static Value toValue(float v) { return Value::of(v); }
    static Result<float> fromValue(const Value& v) {
        if (v.kind == ValueKind::Float) return v.f;
        // Lets a whole number such as 2 fill a float field. Above 16777216 not every int has an
        // exact float, so large ones may round. Enums are refused, although Value::isNumber()
        // counts them as numbers.
        if (v.kind == ValueKind::Int) return static_cast<float>(v.i);
        return Failure("expected a float");
    }
};

template <>
struct ValueTraits<std::string> {
    static const TypeDesc* type() { return simpleType<std::string>(ValueKind::String); }
    static Value toValue(const std::string& v) { return Value::of(v); }
    static Result<std::string> fromValue(const Value& v) {
        if (v.kind != ValueKind::String) return Failure("expected a string");
        return v.s;
    }
};

template <>
struct ValueTraits<Colour> {
    static const TypeDesc* type() { return simpleType<Colour>(ValueKind::Colour); }
    static Value toValue(Colour v) { return Value::of(v); }
    static Result<Colour> fromValue(const Value& v) {
        if (v.kind != ValueKind::Colour) return Failure("expected a colour");
        return v.colour;
    }
};

template <>
struct ValueTraits<Vec3> {
    static const TypeDesc* type() { return simpleType<Vec3>(ValueKind::Vec3); }
    static Value toValue(Vec3 v) { return Value::of(v); }
    static Result<Vec3> fromValue(const Value& v) {
        if (v.kind != ValueKind::Vec3) return Failure("expected a vector");
        return v.vec;
    }
};

template <>
struct ValueTraits<Quat> {
    static const TypeDesc* type() { return simpleType<Quat>(ValueKind::Quat); }
    static Value toValue(Quat v) { return Value::of(v); }
    static Result<Quat> fromValue(const Value& v) {
        if (v.kind == ValueKind::Quat) return v.quat;
        // A vector is read as Euler angles. toValue writes a Quat, so a rotation read this way
        // comes back as the other kind.
        if (v.kind == ValueKind::Vec3) return Quat::euler(v.vec);
        return Failure("expected a rotation");
    }
};

template <>
struct ValueTraits<Ref<SceneObject>> {
    static const TypeDesc* type() { return simpleType<Ref<SceneObject>>(ValueKind::Object); }
    static Value toValue(const Ref<SceneObject>& v) { return Value::of(v); }
    static Result<Ref<SceneObject>> fromValue(const Value& v) {
        // None is the way to clear a reference: it converts to an empty one and is not an error.
        if (v.kind == ValueKind::None) return Ref<SceneObject>{};
        if (v.kind == ValueKind::Object) return v.object;
        if (v.kind == ValueKind::Component) {
            Component* c = v.component.get();
            // A component stands for the object it sits on. The null test comes first because
            // object() needs a live component; an empty reference stays empty.
            return c ? Ref<SceneObject>(&c->object()) : Ref<SceneObject>{};
        }
        return Failure("expected an object reference");
    }
};

template <class T>
struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc* type() {
        // The lambda fills the descriptor once, on the first call, and later calls return the same
        // address.
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::Component};
            t.componentType = typeid(T);
            // Lets code that has only the descriptor, and not T, test a component's class. Derived
            // classes pass; null gives false, while fromValue takes an empty reference.
            t.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            return t;
        }();
        return &d;
    }
    static Value toValue(const Ref<T>& v) { return Value::ofComponent(Ref<Component>(v)); }
    static Result<Ref<T>> fromValue(const Value& v) {
        if (v.kind == ValueKind::None) return Ref<T>{};
        if (v.kind == ValueKind::Component) {
            Component* c = v.component.get();
            // This check is what makes the static_cast below valid. Null skips it and becomes an
            // empty reference.
            if (c && !dynamic_cast<T*>(c)) return Failure("component of the wrong class");
            return Ref<T>(static_cast<T*>(c));
        }
        if (v.kind == ValueKind::Object) {
            SceneObject* o = v.object.get();
            Ref<T> found = o ? o->getComponent<T>() : Ref<T>{};
            // An object stands for its component of class T. Only a live object lacking one is an
            // error; an empty object reference gives an empty component reference.
            if (o && !found) return Failure("object has no component of that class");
            return found;
        }
        return Failure("expected a component reference");
    }
};

template <class E>
struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::Enum};
            t.enumInfo = &Reflect::enumInfo<E>();
            return t;
        }();
        return &d;
    }
    static Value toValue(E v) { return Value::ofEnum(&Reflect::enumInfo<E>(), static_cast<std::int64_t>(v)); }
    static Result<E> fromValue(const Value& v) {
        const EnumInfo& info = Reflect::enumInfo<E>();
        // Numbers are cast as they are, without a look at the enum's names or at v.enumInfo; only
        // strings are looked up.
        if (v.kind == ValueKind::Enum || v.kind == ValueKind::Int) return static_cast<E>(v.i);
        if (v.kind == ValueKind::String) {
            int n = 0;
            if (!info.valueOf(v.s, n)) return Failure("no value '" + v.s + "' in " + info.name);
            return static_cast<E>(n);
        }
        return Failure("expected a value of " + info.name);
    }
};

template <class X>
struct ValueTraits<std::vector<X>> {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::List};
            // Descriptors chain through element: a vector of vectors of int gives List, then List,
            // then Int.
            t.element = ValueTraits<X>::type();
            return t;
        }();
        return &d;
    }
    static Value toValue(const std::vector<X>& v) {
        std::vector<Value> items;
        items.reserve(v.size());
        for (const auto& x : v) items.push_back(ValueTraits<X>::toValue(x));
        return Value::ofList(std::move(items));
    }
    // Converts all items or none: the first failure ends the loop and the partial vector is
    // dropped.
    static Result<std::vector<X>> fromValue(const Value& v) {
        if (v.kind != ValueKind::List) return Failure("expected a list");
        std::vector<X> items;
        items.reserve(v.list.size());
        for (std::size_t i = 0; i < v.list.size(); ++i) {
            Result<X> x = ValueTraits<X>::fromValue(v.list[i]);
            // Each level adds its index in front, so a bad entry in a nested list reads like "item
            // 1: item 0: expected an int". Indices count from 0.
            if (!x) return Failure("item " + std::to_string(i) + ": " + x.why());
            items.push_back(std::move(*x));
        }
        return items;
    }
};

// The traits of a plain record registered with REGISTER_RECORD.
template <class T>
struct RecordTraits {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::Record};
            t.record = &Reflect::recordInfo<T>();
            return t;
        }();
        return &d;
    }
    static Value toValue(const T& v) {
        const RecordInfo& info = Reflect::recordInfo<T>();
        std::vector<Value> fields;
        fields.reserve(info.fields.size());
        // The values follow the order of info.fields, and fromValue relies on that since it
        // matches them by index, not by name.
        for (const auto& f : info.fields) fields.push_back(f.get(&v));
        return Value::ofRecord(&info, std::move(fields));
    }
    static Result<T> fromValue(const Value& v) {
        const RecordInfo& info = Reflect::recordInfo<T>();
        // Record types are compared by the address of their info, so a different record with
        // identical fields is refused. The size test keeps v.list[i] in range in the loop below.
        if (v.kind != ValueKind::Record || v.recordInfo != &info || v.list.size() != info.fields.size())
            return Failure("expected a " + info.name);
        // Fields are written into a temporary, so a failure halfway leaves the caller with an
        // error and no half-filled record.
        T tmp{};
        for (std::size_t i = 0; i < info.fields.size(); ++i) {
            // The setter works on an untyped pointer to the record and does its own checking; its
            // reason is passed on with the field's name in front.
            Result<> set = info.fields[i].set(&tmp, v.list[i]);
            if (!set) return Failure(info.fields[i].name + ": " + set.why());
        }
        return tmp;
    }
};
