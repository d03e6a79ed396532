/*
 * Stores class descriptions registered during static initialisation and answers lookups by name or
 * C++ type. define() records only the base's type, because the base may register later; the first
 * lookup afterwards runs resolve(), which links the base pointers that the ClassInfo searches
 * walk. coerceValue() is separate from the registry tables except for naming component types: it
 * fits a loose Value to a TypeDesc before a field or handler receives it.
 */
#include "platform/core/Reflect.h"

#include "platform/core/Log.h"

namespace {
// classes owns the entries and both maps point into it. The unique_ptr keeps each ClassInfo at a
// fixed address while the vector grows.
struct Registry {
    std::vector<std::unique_ptr<ClassInfo>> classes;
    std::unordered_map<std::string, ClassInfo*> byName;
    std::unordered_map<std::type_index, ClassInfo*> byType;
    bool resolved = false;
};
// Built on first use, because registrars in other source files run in no fixed order relative to
// this one.
Registry& reg() {
    static Registry r;
    return r;
}
}  // namespace

// Used in failure messages, so an unnamed enum or record and an unregistered component class fall
// back to a generic word.
std::string TypeDesc::name() const {
    switch (kind) {
        case ValueKind::Enum: return enumInfo && !enumInfo->name.empty() ? enumInfo->name : "enum";
        case ValueKind::Component: {
            const ClassInfo* c = Reflect::find(componentType);
            return c ? c->name : "component";
        }
        case ValueKind::List: return "list of " + (element ? element->name() : std::string("?"));
        case ValueKind::Record: return record && !record->name.empty() ? record->name : "record";
        default: return valueKindName(kind);
    }
}

// The nearest class wins, so a derived field hides a base field of the same name. The result
// points into a vector, and registering another field on that class can invalidate it.
const FieldInfo* ClassInfo::findField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// A count mismatch does not end the search: a base handler with the right number of arguments is
// found past a derived one of the same name. Any negative argc accepts every count.
const HandlerInfo* ClassInfo::findHandler(std::string_view n, int argc) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const HandlerInfo& h : c->handlers)
            if (h.name == n && (argc < 0 || static_cast<int>(h.args.size()) == argc)) return &h;
    return nullptr;
}

// Derived handlers come first, and base ones of the same name are kept, not hidden.
std::vector<const HandlerInfo*> ClassInfo::handlersNamed(std::string_view n) const {
    std::vector<const HandlerInfo*> out;
    for (const ClassInfo* c = this; c; c = c->base)
        for (const HandlerInfo& h : c->handlers)
            if (h.name == n) out.push_back(&h);
    return out;
}

const FieldInfo* ClassInfo::findStaticField(std::string_view n) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->staticFields)
            if (f.name == n) return &f;
    return nullptr;
}

const HandlerInfo* ClassInfo::findStaticOp(std::string_view n, int argc) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const HandlerInfo& h : c->staticOps)
            if (h.name == n && (argc < 0 || static_cast<int>(h.args.size()) == argc)) return &h;
    return nullptr;
}

// Compares addresses, not names; a class counts as its own kind.
bool ClassInfo::isA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

// The chain is gathered from derived to base, then read backwards to put base fields first.
std::vector<const FieldInfo*> ClassInfo::allFields() const {
    std::vector<const ClassInfo*> chain;
    for (const ClassInfo* c = this; c; c = c->base) chain.push_back(c);
    std::vector<const FieldInfo*> out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
    return out;
}

// Registering a name or type again redirects its map entry to the new ClassInfo, while the old one
// stays in classes. Clearing resolved makes the next lookup relink the bases, including those of
// classes defined earlier.
ClassInfo& Reflect::define(std::string name, std::type_index type, std::type_index base) {
    Registry& r = reg();
    auto info = std::make_unique<ClassInfo>();
    info->name = std::move(name);
    info->type = type;
    info->baseType = base;
    ClassInfo* p = info.get();
    // Uses p->name because the name parameter has been moved from.
    r.byName[p->name] = p;
    r.byType[type] = p;
    r.classes.push_back(std::move(info));
    r.resolved = false;
    return *p;
}

void Reflect::resolve() {
    Registry& r = reg();
    if (r.resolved) return;
    for (auto& c : r.classes) {
        auto it = r.byType.find(c->baseType);
        // A base that was never registered leaves null here, which ends every walk up the chain.
        c->base = it == r.byType.end() ? nullptr : it->second;
    }
    r.resolved = true;
}

const ClassInfo* Reflect::find(std::string_view name) {
    resolve();
    auto it = reg().byName.find(std::string(name));
    return it == reg().byName.end() ? nullptr : it->second;
}

const ClassInfo* Reflect::find(std::type_index type) {
    resolve();
    auto it = reg().byType.find(type);
    return it == reg().byType.end() ? nullptr : it->second;
}

const ClassInfo& Reflect::of(const Component& c) { return c.classInfo(); }

const std::vector<std::unique_ptr<ClassInfo>>& Reflect::classes() {
    resolve();
    return reg().classes;
}

// std::less<> lets findEnum() search with a string_view without building a string.
std::map<std::string, const EnumInfo*, std::less<>>& Reflect::enums() {
    static std::map<std::string, const EnumInfo*, std::less<>> m;
    return m;
}

const EnumInfo* Reflect::findEnum(std::string_view name) {
    auto it = enums().find(name);
    return it == enums().end() ? nullptr : it->second;
}

// Hooks run in a second pass, so a hook sees the static fields of all classes already restored,
// not just its own class's.
void Reflect::resetStatics() {
    // Each app-start value was read from its own field, so it always fits.
    for (auto& c : classes())
        for (FieldInfo& f : c->staticFields) (void)f.set(nullptr, f.initial);
    for (auto& c : classes())
        for (auto hook : c->resetHooks) hook();
}

// Returns the value in the kind the type asks for, or a Failure with the reason. Ints widen to
// floats, but floats are never narrowed to ints.
Result<Value> coerceValue(const TypeDesc& type, const Value& in) {
    switch (type.kind) {
        case ValueKind::Bool:
            if (in.kind != ValueKind::Bool) return Failure("expected a bool");
            return in;
        case ValueKind::Int:
            if (in.kind != ValueKind::Int) return Failure("expected an int");
            return in;
        case ValueKind::Float:
            if (in.kind == ValueKind::Float) return in;
            if (in.kind == ValueKind::Int) return Value::of(static_cast<float>(in.i));
            return Failure("expected a float");
        case ValueKind::String:
            if (in.kind != ValueKind::String) return Failure("expected a string");
            return in;
        case ValueKind::Enum: {
            const EnumInfo* e = type.enumInfo;
            // A value of a different enum is refused even if its number would fit. Plain ints and
            // names are checked against the enum's list; with no EnumInfo an int passes unchecked
            // and a name fails.
            if (in.kind == ValueKind::Enum && in.enumInfo == e) return in;
            if (in.kind == ValueKind::Int) {
                if (e && !e->nameOf(in.i)) return Failure("no value " + std::to_string(in.i) + " in " + e->name);
                return Value::ofEnum(e, in.i);
            }
            if (in.kind == ValueKind::String && e) {
                int n = 0;
                if (!e->valueOf(in.s, n)) return Failure("no value '" + in.s + "' in " + e->name);
                return Value::ofEnum(e, n);
            }
            return Failure("expected a value of " + type.name());
        }
        case ValueKind::Colour:
            if (in.kind != ValueKind::Colour) return Failure("expected a colour");
            return in;
        case ValueKind::Vec3:
            if (in.kind != ValueKind::Vec3) return Failure("expected a vector");
            return in;
        case ValueKind::Quat:
            if (in.kind == ValueKind::Quat) return in;
            // The vector is read as Euler degrees: x pitch, y yaw, z roll.
            if (in.kind == ValueKind::Vec3) return Value::of(Quat::euler(in.vec));
            return Failure("expected a rotation");
        case ValueKind::Object:
            // None turns into an empty reference, which is how a reference field is cleared.
            if (in.kind == ValueKind::None) return Value::of(Ref<SceneObject>{});
            if (in.kind == ValueKind::Object) return in;
            if (in.kind == ValueKind::Component) {
                Component* c = in.component.get();
                return Value::of(c ? Ref<SceneObject>(&c->object()) : Ref<SceneObject>{});
            }
            return Failure("expected an object reference");
        case ValueKind::Component: {
            if (in.kind == ValueKind::None) return Value::ofComponent({});
            // Stays null when the incoming reference is empty or its target destroyed; the result
            // is then an empty reference, not a failure.
            Component* c = nullptr;
            if (in.kind == ValueKind::Component) {
                c = in.component.get();
                if (c && type.accepts && !type.accepts(c)) return Failure("expected a " + type.name() + " component");
            } else if (in.kind == ValueKind::Object) {
                SceneObject* o = in.object.get();
                if (o) {
                    // Takes the first live component that fits, in the object's own order, so a
                    // second one of the same class is not reachable this way. A type without
                    // accepts takes any component.
                    for (auto& comp : o->components())
                        if (!comp->isDestroyed() && (!type.accepts || type.accepts(comp.get()))) {
                            c = comp.get();
                            break;
                        }
                    if (!c) return Failure("object '" + o->name + "' has no " + type.name());
                }
            } else {
                return Failure("expected a " + type.name() + " reference");
            }
            return Value::ofComponent(Ref<Component>(c));
        }
        case ValueKind::List: {
            if (in.kind != ValueKind::List) return Failure("expected a list");
            std::vector<Value> items;
            items.reserve(in.list.size());
            for (std::size_t i = 0; i < in.list.size(); ++i) {
                // The first bad item rejects the whole list. Nested failures stack their
                // positions, counted from 0: "item 2: item 0: expected an int".
                Result<Value> item = coerceValue(*type.element, in.list[i]);
                if (!item) return Failure("item " + std::to_string(i) + ": " + item.why());
                items.push_back(std::move(*item));
            }
            return Value::ofList(std::move(items));
        }
        case ValueKind::Record: {
            // Values are matched to fields by position, so the counts must agree. The null test is
            // needed because two missing records would compare equal, and it comes before the
            // field count is read.
            if (in.kind != ValueKind::Record || in.recordInfo != type.record || !type.record ||
                in.list.size() != type.record->fields.size())
                return Failure("expected a " + type.name());
            std::vector<Value> fields;
            fields.reserve(in.list.size());
            for (std::size_t i = 0; i < in.list.size(); ++i) {
                Result<Value> field = coerceValue(*type.record->fields[i].type, in.list[i]);
                if (!field) return Failure(type.record->fields[i].name + ": " + field.why());
                fields.push_back(std::move(*field));
            }
            return Value::ofRecord(type.record, std::move(fields));
        }
        case ValueKind::None: return Failure("no value expected");
    }
    // Reached only by a kind with no case above, as every case returns.
    return Failure("unknown type");
}
