#pragma once
// The one registry of classes, fields, handlers, static fields, static operations and enums. Scene
// files, delayed calls, button wiring and the console all go through it.
//
// Registration sits beside each class, in its .cpp:
//   REGISTER_CLASS(TimeManage, Behaviour) {
//       c.field("totalTime", &TimeManage::totalTime);
//       c.handler("StartTime", &TimeManage::StartTime);
//   }
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Result.h"
#include "platform/core/Value.h"

class Behaviour;

struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
    const std::string* nameOf(std::int64_t v) const {
        for (auto& [n, x] : values)
            if (x == v) return &n;
        return nullptr;
    }
    bool valueOf(std::string_view n, int& out) const {
        for (auto& [k, x] : values)
            if (k == n) {
                out = x;
                return true;
            }
        return false;
    }
};

struct TypeDesc;

// A plain record held by value in a field (a list of settings): its fields in order. Its values
// travel as a Record Value whose list holds one value per field.
struct RecordInfo {
    struct Field {
        std::string name;
        const TypeDesc* type = nullptr;
        std::function<Value(const void*)> get;
        std::function<Result<>(void*, const Value&)> set;
    };
    std::string name;
    std::vector<Field> fields;
    std::function<Value()> defaults;  // a default-constructed record
    int indexOf(std::string_view n) const {
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (fields[i].name == n) return static_cast<int>(i);
        return -1;
    }
};

// What a field or argument holds.
struct TypeDesc {
    ValueKind kind = ValueKind::None;
    const EnumInfo* enumInfo = nullptr;            // Enum
    const RecordInfo* record = nullptr;            // Record
    std::type_index componentType = typeid(void);  // Component: the referenced class
    bool (*accepts)(const Component*) = nullptr;   // Component: is this one of that class?
    const TypeDesc* element = nullptr;             // List
    std::string name() const;
};

struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    bool secret = false;
    std::function<Value(const Object*)> get;  // Object is null for statics
    // Fails, leaving the field as it was, when the value does not fit.
    std::function<Result<>(Object*, const Value&)> set;
    Value initial;  // statics: the app-start value
};

struct HandlerInfo {
    std::string name;
    std::vector<const TypeDesc*> args;
    const TypeDesc* result = nullptr;                            // null for void
    std::function<Value(Object*, std::span<const Value>)> call;  // Object is null for statics
};

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index baseType = typeid(void);
    const ClassInfo* base = nullptr;                     // resolved after registration
    std::function<std::unique_ptr<Component>()> create;  // null for classes that are not components
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    std::vector<FieldInfo> staticFields;
    std::vector<HandlerInfo> staticOps;
    // Run by resetStatics after the static fields: state that is not a registered field (caches,
    // queues of a service) goes back to its app-start form here.
    std::vector<void (*)()> resetHooks;

    // Own first, then the base's.
    const FieldInfo* findField(std::string_view n) const;
    const HandlerInfo* findHandler(std::string_view n, int argc) const;  // argc -1: any count
    std::vector<const HandlerInfo*> handlersNamed(std::string_view n) const;
    const FieldInfo* findStaticField(std::string_view n) const;
    const HandlerInfo* findStaticOp(std::string_view n, int argc) const;
    bool isA(const ClassInfo& other) const;
    // Every field including inherited ones, base first.
    std::vector<const FieldInfo*> allFields() const;
};

// Converts between C++ values and Values; specialised below for every field type.
template <class T, class = void>
struct ValueTraits;

class Reflect {
public:
    static const ClassInfo* find(std::string_view name);
    static const ClassInfo* find(std::type_index type);
    static const ClassInfo& of(const Component& c);
    static const std::vector<std::unique_ptr<ClassInfo>>& classes();
    static const EnumInfo* findEnum(std::string_view name);
    // Restores every static field to its app-start value and runs every reset hook, as a new start
    // of the app would.
    static void resetStatics();

    // Registration internals.
    static ClassInfo& define(std::string name, std::type_index type, std::type_index base);
    template <class R>
    static RecordInfo& recordInfo() {
        static RecordInfo info;
        return info;
    }
    template <class E>
    static EnumInfo& enumInfo() {
        static EnumInfo info;
        return info;
    }
    template <class E>
    static void defineEnum(std::string name, std::vector<std::pair<std::string, int>> values) {
        EnumInfo& e = enumInfo<E>();
        e.name = std::move(name);
        e.values = std::move(values);
        enums()[e.name] = &e;
    }

private:
    static std::map<std::string, const EnumInfo*, std::less<>>& enums();
    static void resolve();
};

// Builds one class's registration.
template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    template <class M>
    ClassBuilder& field(std::string name, M T::*member, bool secret = false) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.secret = secret;
        f.get = [member](const Object* o) { return ValueTraits<M>::toValue(static_cast<const T*>(o)->*member); };
        f.set = [member](Object* o, const Value& v) -> Result<> {
            Result<M> x = ValueTraits<M>::fromValue(v);
            if (!x) return x.failure();
            static_cast<T*>(o)->*member = std::move(*x);
            return {};
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class M>
    ClassBuilder& secretField(std::string name, M T::*member) {
        return field(std::move(name), member, true);
    }
    // A field read and written through accessor functions. A setter that returns a Result<> may
    // refuse a value (a file it names cannot be read): the scene load or the console then fails
    // with its reason.
    template <class G, class S>
    ClassBuilder& property(std::string name, G getter, S setter) {
        using M = std::decay_t<std::invoke_result_t<G, const T&>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.get = [getter](const Object* o) {
            return ValueTraits<M>::toValue(std::invoke(getter, *static_cast<const T*>(o)));
        };
        f.set = [setter](Object* o, const Value& v) -> Result<> {
            Result<M> x = ValueTraits<M>::fromValue(v);
            if (!x) return x.failure();
            if constexpr (std::is_same_v<std::invoke_result_t<S, T&, M>, Result<>>) {
                return std::invoke(setter, *static_cast<T*>(o), std::move(*x));
            } else {
                std::invoke(setter, *static_cast<T*>(o), std::move(*x));
                return {};
            }
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class R, class... A>
    ClassBuilder& handler(std::string name, R (T::*fn)(A...)) {
        info_.handlers.push_back(makeHandler<R, A...>(std::move(name), [fn](Object* o, std::decay_t<A>... a) {
            return (static_cast<T*>(o)->*fn)(std::move(a)...);
        }));
        return *this;
    }
    template <class R, class... A>
    ClassBuilder& handler(std::string name, R (T::*fn)(A...) const) {
        info_.handlers.push_back(makeHandler<R, A...>(std::move(name), [fn](Object* o, std::decay_t<A>... a) {
            return (static_cast<const T*>(o)->*fn)(std::move(a)...);
        }));
        return *this;
    }
    template <class V>
    ClassBuilder& staticField(std::string name, V* ptr) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<V>::type();
        f.get = [ptr](const Object*) { return ValueTraits<V>::toValue(*ptr); };
        f.set = [ptr](Object*, const Value& v) -> Result<> {
            Result<V> x = ValueTraits<V>::fromValue(v);
            if (!x) return x.failure();
            *ptr = std::move(*x);
            return {};
        };
        f.initial = f.get(nullptr);
        info_.staticFields.push_back(std::move(f));
        return *this;
    }
    // A static read and written through functions (a write that must reach a device as well); its
    // app-start value is what the getter reads at registration, written back through the setter.
    template <class V>
    ClassBuilder& staticProperty(std::string name, V (*getter)(), void (*setter)(V)) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<V>::type();
        f.get = [getter](const Object*) { return ValueTraits<V>::toValue(getter()); };
        f.set = [setter](Object*, const Value& v) -> Result<> {
            Result<V> x = ValueTraits<V>::fromValue(v);
            if (!x) return x.failure();
            setter(std::move(*x));
            return {};
        };
        f.initial = f.get(nullptr);
        info_.staticFields.push_back(std::move(f));
        return *this;
    }
    ClassBuilder& onAppStart(void (*reset)()) {
        info_.resetHooks.push_back(reset);
        return *this;
    }
    template <class R, class... A>
    ClassBuilder& staticOp(std::string name, R (*fn)(A...)) {
        info_.staticOps.push_back(
            makeHandler<R, A...>(std::move(name), [fn](Object*, std::decay_t<A>... a) { return fn(std::move(a)...); }));
        return *this;
    }

private:
    template <class R, class... A, class F>
    static HandlerInfo makeHandler(std::string name, F f) {
        static_assert(sizeof...(A) <= 4, "handlers take at most four arguments");
        HandlerInfo h;
        h.name = std::move(name);
        h.args = {ValueTraits<std::decay_t<A>>::type()...};
        if constexpr (!std::is_void_v<R>) h.result = ValueTraits<std::decay_t<R>>::type();
        h.call = [f](Object* o, std::span<const Value> args) -> Value {
            return callWith<R, std::decay_t<A>...>(f, o, args, std::index_sequence_for<A...>{});
        };
        return h;
    }
    template <class R, class... A, class F, std::size_t... I>
    static Value callWith(const F& f, Object* o, [[maybe_unused]] std::span<const Value> args,
                          std::index_sequence<I...>) {
        std::tuple<A...> converted{};
        (convertInto(args[I], std::get<I>(converted)), ...);
        if constexpr (std::is_void_v<R>) {
            f(o, std::move(std::get<I>(converted))...);
            return Value::none();
        } else {
            return ValueTraits<std::decay_t<R>>::toValue(f(o, std::move(std::get<I>(converted))...));
        }
    }
    // Callers coerce arguments to the handler's types first, so one that still does not convert
    // keeps its default value.
    template <class A>
    static void convertInto(const Value& v, A& out) {
        if (Result<A> x = ValueTraits<A>::fromValue(v)) out = std::move(*x);
    }
    ClassInfo& info_;
};

// Converts a Value for an argument or field of type `type`: checks and coerces (ints to floats,
// enum names to numbers, objects to their component of the right class).
Result<Value> coerceValue(const TypeDesc& type, const Value& in);

template <class T, class Base>
struct ClassRegistrar {
    ClassRegistrar(const char* name, void (*body)(ClassBuilder<T>&)) {
        ClassInfo& info = Reflect::define(name, typeid(T), typeid(Base));
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.create = [] { return std::unique_ptr<Component>(new T()); };
        ClassBuilder<T> b(info);
        body(b);
    }
};

// Builds one plain record's registration.
template <class T>
class RecordBuilder {
public:
    explicit RecordBuilder(RecordInfo& info) : info_(info) {}
    template <class M>
    RecordBuilder& field(std::string name, M T::*member) {
        RecordInfo::Field f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.get = [member](const void* r) { return ValueTraits<M>::toValue(static_cast<const T*>(r)->*member); };
        f.set = [member](void* r, const Value& v) -> Result<> {
            Result<M> x = ValueTraits<M>::fromValue(v);
            if (!x) return x.failure();
            static_cast<T*>(r)->*member = std::move(*x);
            return {};
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

private:
    RecordInfo& info_;
};

template <class T>
struct RecordRegistrar {
    RecordRegistrar(const char* name, void (*body)(RecordBuilder<T>&)) {
        RecordInfo& info = Reflect::recordInfo<T>();
        info.name = name;
        info.defaults = [] { return ValueTraits<T>::toValue(T{}); };
        RecordBuilder<T> b(info);
        body(b);
    }
};

// A plain record's fields, registered beside it; its header declares
//   template <> struct ValueTraits<Record> : RecordTraits<Record> {};
#define REGISTER_RECORD(Record)                                                                               \
    static void curbsideRecord_##Record(RecordBuilder<Record>& r);                                            \
    static const RecordRegistrar<Record> curbsideRecordRegistrar_##Record(#Record, &curbsideRecord_##Record); \
    static void curbsideRecord_##Record([[maybe_unused]] RecordBuilder<Record>& r)

#define REGISTER_CLASS(Class, Base)                                                                        \
    static void curbsideRegister_##Class(ClassBuilder<Class>& c);                                          \
    static const ClassRegistrar<Class, Base> curbsideRegistrar_##Class(#Class, &curbsideRegister_##Class); \
    static void curbsideRegister_##Class([[maybe_unused]] ClassBuilder<Class>& c)

#include "platform/core/ValueTraits.h"
