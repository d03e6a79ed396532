#pragma once
// ValueTraits<T>: the TypeDesc of a field type and its conversions to and from Value.
// Included at the end of Reflect.h.
#include <string>
#include <type_traits>
#include <vector>

template <class T>
inline const TypeDesc* simpleType(ValueKind k) {
    static const TypeDesc d{k};
    return &d;
}

template <>
struct ValueTraits<bool> {
    static const TypeDesc* type() { return simpleType<bool>(ValueKind::Bool); }
    static Value toValue(bool v) { return Value::of(v); }
    static std::string fromValue(const Value& v, bool& out) {
        if (v.kind != ValueKind::Bool) return "expected a bool";
        out = v.b;
        return {};
    }
};

template <>
struct ValueTraits<int> {
    static const TypeDesc* type() { return simpleType<int>(ValueKind::Int); }
    static Value toValue(int v) { return Value::of(v); }
    static std::string fromValue(const Value& v, int& out) {
        if (v.kind != ValueKind::Int && v.kind != ValueKind::Enum) return "expected an int";
        if (v.i < INT32_MIN || v.i > INT32_MAX) return "int out of range";
        out = static_cast<int>(v.i);
        return {};
    }
};

template <>
struct ValueTraits<float> {
    static const TypeDesc* type() { return simpleType<float>(ValueKind::Float); }
    static Value toValue(float v) { return Value::of(v); }
    static std::string fromValue(const Value& v, float& out) {
        if (v.kind == ValueKind::Float) return out = v.f, std::string{};
        if (v.kind == ValueKind::Int) return out = static_cast<float>(v.i), std::string{};
        return "expected a float";
    }
};

template <>
struct ValueTraits<std::string> {
    static const TypeDesc* type() { return simpleType<std::string>(ValueKind::String); }
    static Value toValue(const std::string& v) { return Value::of(v); }
    static std::string fromValue(const Value& v, std::string& out) {
        if (v.kind != ValueKind::String) return "expected a string";
        out = v.s;
        return {};
    }
};

template <>
struct ValueTraits<Colour> {
    static const TypeDesc* type() { return simpleType<Colour>(ValueKind::Colour); }
    static Value toValue(Colour v) { return Value::of(v); }
    static std::string fromValue(const Value& v, Colour& out) {
        if (v.kind != ValueKind::Colour) return "expected a colour";
        out = v.colour;
        return {};
    }
};

template <>
struct ValueTraits<Vec3> {
    static const TypeDesc* type() { return simpleType<Vec3>(ValueKind::Vec3); }
    static Value toValue(Vec3 v) { return Value::of(v); }
    static std::string fromValue(const Value& v, Vec3& out) {
        if (v.kind != ValueKind::Vec3) return "expected a vector";
        out = v.vec;
        return {};
    }
};

template <>
struct ValueTraits<Quat> {
    static const TypeDesc* type() { return simpleType<Quat>(ValueKind::Quat); }
    static Value toValue(Quat v) { return Value::of(v); }
    static std::string fromValue(const Value& v, Quat& out) {
        if (v.kind == ValueKind::Quat) return out = v.quat, std::string{};
        if (v.kind == ValueKind::Vec3) return out = Quat::euler(v.vec), std::string{};
        return "expected a rotation";
    }
};

template <>
struct ValueTraits<Ref<SceneObject>> {
    static const TypeDesc* type() { return simpleType<Ref<SceneObject>>(ValueKind::Object); }
    static Value toValue(const Ref<SceneObject>& v) { return Value::of(v); }
    static std::string fromValue(const Value& v, Ref<SceneObject>& out) {
        if (v.kind == ValueKind::None) return out = {}, std::string{};
        if (v.kind == ValueKind::Object) return out = v.object, std::string{};
        if (v.kind == ValueKind::Component) {
            Component* c = v.component.get();
            out = c ? Ref<SceneObject>(&c->object()) : Ref<SceneObject>{};
            return {};
        }
        return "expected an object reference";
    }
};

template <class T>
struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::Component};
            t.componentType = typeid(T);
            t.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
            return t;
        }();
        return &d;
    }
    static Value toValue(const Ref<T>& v) { return Value::ofComponent(Ref<Component>(v)); }
    static std::string fromValue(const Value& v, Ref<T>& out) {
        if (v.kind == ValueKind::None) return out = {}, std::string{};
        if (v.kind == ValueKind::Component) {
            Component* c = v.component.get();
            if (c && !dynamic_cast<T*>(c)) return "component of the wrong class";
            out = Ref<T>(static_cast<T*>(c));
            return {};
        }
        if (v.kind == ValueKind::Object) {
            SceneObject* o = v.object.get();
            out = o ? o->getComponent<T>() : Ref<T>{};
            if (o && !out) return "object has no component of that class";
            return {};
        }
        return "expected a component reference";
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
    static std::string fromValue(const Value& v, E& out) {
        const EnumInfo& info = Reflect::enumInfo<E>();
        if (v.kind == ValueKind::Enum || v.kind == ValueKind::Int) return out = static_cast<E>(v.i), std::string{};
        if (v.kind == ValueKind::String) {
            int n = 0;
            if (!info.valueOf(v.s, n)) return "no value '" + v.s + "' in " + info.name;
            out = static_cast<E>(n);
            return {};
        }
        return "expected a value of " + info.name;
    }
};

template <class X>
struct ValueTraits<std::vector<X>> {
    static const TypeDesc* type() {
        static const TypeDesc d = [] {
            TypeDesc t{ValueKind::List};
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
    static std::string fromValue(const Value& v, std::vector<X>& out) {
        if (v.kind != ValueKind::List) return "expected a list";
        std::vector<X> tmp(v.list.size());
        for (std::size_t i = 0; i < v.list.size(); ++i) {
            X x{};
            std::string err = ValueTraits<X>::fromValue(v.list[i], x);
            if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
            tmp[i] = std::move(x);
        }
        out = std::move(tmp);
        return {};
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
        for (const auto& f : info.fields) fields.push_back(f.get(&v));
        return Value::ofRecord(&info, std::move(fields));
    }
    static std::string fromValue(const Value& v, T& out) {
        const RecordInfo& info = Reflect::recordInfo<T>();
        if (v.kind != ValueKind::Record || v.recordInfo != &info || v.list.size() != info.fields.size())
            return "expected a " + info.name;
        T tmp{};
        for (std::size_t i = 0; i < info.fields.size(); ++i) {
            std::string err = info.fields[i].set(&tmp, v.list[i]);
            if (!err.empty()) return info.fields[i].name + ": " + err;
        }
        out = std::move(tmp);
        return {};
    }
};
