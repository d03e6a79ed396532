/*
 * Builds trees of scene objects from JSON text in two passes. The first, fillObject with
 * addChildren and addComponents, creates the objects, attaches their components and notes each
 * component with its piece of JSON in a Build. The second, finish, sets the fields through
 * reflection, so a reference may name an object that stands later in the file, and then tells the
 * components. The noted pieces point into the parsed document, which must therefore stay alive and
 * unchanged until finish returns. Failures travel up as Result values, and the unfinished trees
 * are destroyed on the way out.
 */
#include "platform/scene/SceneLoader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/JsonAsset.h"
#include "platform/core/Reflect.h"
#include "platform/scene/ClickListFields.h"

namespace {
// Ordered, so fields are set and errors found in the order the file gives them.
using Json = nlohmann::ordered_json;

Result<Json> parseJson(std::string_view text) { return JsonAsset::parse<Json>(text); }

// The last scene file's document, kept with its text: the career and the tests load the same city
// again and again, and a read-only walk of the kept document builds the same scene as a fresh parse.
struct KeptScene {
    // The whole text is the key, not the file's label, so an edited file is parsed afresh even
    // under the same name.
    std::string text;
    Json doc;
};

KeptScene kept;

// The pointer returned aims into `kept` and holds until a different text is parsed here or
// forgetKeptDocument runs. parseTemplate keeps a document of its own and does not come through
// here, so a template it parses halfway through a scene's second pass leaves the scene's document
// in place.
Result<const Json*> sceneDocument(std::string_view text) {
    // Before the first load both the text and the document are empty; without the first test an
    // empty file would match that state and skip the parser.
    if (!kept.text.empty() && kept.text == text) return &kept.doc;
    Result<Json> doc = parseJson(text);
    if (!doc) return doc.failure();
    // Reached after a successful parse, so a broken file leaves the earlier document kept.
    kept.text.assign(text);
    kept.doc = std::move(*doc);
    return &kept.doc;
}

// A component waiting for the second pass. The pointers are borrowed: the component belongs to its
// object, and the spec is a node inside the document being read.
struct PendingComponent {
    Component* component;
    const ClassInfo* cls;
    const Json* spec;
};

// One file's build: the trees made so far and the components whose fields wait for the whole file.
struct Build {
    std::string_view file;
    const SceneLoader::TemplateSource* templates = nullptr;
    // In file order and not owned here: the parse functions hold the owning pointers. resolvePath
    // searches this list for paths that start with "/".
    std::vector<SceneObject*> roots;
    std::vector<PendingComponent> components;
};

// The name an object carries until its own is read, so an error before then still has a path.
std::string indexName(std::size_t i) { return fmt::format("#{}", i); }

// Climbs from the object to its root and puts each name in front, so "Door" under "House" gives
// "/House/Door".
std::string objectPath(const SceneObject* o) {
    std::string path;
    for (; o; o = o->parent()) path.insert(0, "/" + o->name);
    return path;
}

// The file's failure: the file, the object path and the key, then why.
Failure fail(const Build& b, const SceneObject* at, std::string_view where, std::string_view why) {
    std::string error = std::string(b.file) + ": ";
    if (at) error += objectPath(at) + ": ";
    if (!where.empty()) error += std::string(where) + ": ";
    error += why;
    return Failure(std::move(error));
}

// The kind comes with its article because callers place it straight after "found ".
const char* jsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        case Json::value_t::number_float: return "a float";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an int";
        default: return "something else";
    }
}

// Takes ints as well as floats. The range is tested on the double, since converting a value beyond
// FLT_MAX to float is undefined: 1e39 is refused here instead of becoming something arbitrary.
bool floatOf(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

// The parser stores non-negative integers as unsigned, so the upper bound has to be tested before
// the cast: 9223372036854775808 is one too many and is refused. Floats are refused even when
// whole, such as 3.0.
bool intOf(const Json& j, std::int64_t& out) {
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return true;
}

bool vec3Of(const Json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    return floatOf(j[0], out.x) && floatOf(j[1], out.y) && floatOf(j[2], out.z);
}

// A colour's channels run from 0 to 1.
bool channelOf(const Json& j, float& out) { return floatOf(j, out) && out >= 0 && out <= 1; }

// Accepts [r, g, b], [r, g, b, a] or an object with the same letters as keys; alpha is 1 when left
// out. On false, `out` may already hold some channels, so callers must not use it.
bool colourOf(const Json& j, Colour& out) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return false;
        out.a = 1;
        return channelOf(j[0], out.r) && channelOf(j[1], out.g) && channelOf(j[2], out.b) &&
               (j.size() == 3 || channelOf(j[3], out.a));
    }
    if (!j.is_object()) return false;
    bool r = false, g = false, bl = false;
    out.a = 1;
    for (const auto& [k, v] : j.items()) {
        bool ok = false;
        if (k == "r")
            ok = r = channelOf(v, out.r);
        else if (k == "g")
            ok = g = channelOf(v, out.g);
        else if (k == "b")
            ok = bl = channelOf(v, out.b);
        else if (k == "a")
            ok = channelOf(v, out.a);
        // An unknown key leaves `ok` false, so it is refused in the same way as a channel out of
        // range.
        if (!ok) return false;
    }
    return r && g && bl;
}

// Walks a path: "/" starts at the file's roots, anything else at `self`; "#N" is child N, ".."
// the parent (from a root, the roots themselves), "." stays put.
Result<SceneObject*> resolvePath(std::string_view path, SceneObject& self, const Build& b) {
    if (path.empty()) return Failure("empty path");
    bool atRoots = path.front() == '/';
    // `cur` is null exactly while `atRoots` is true: the level above the roots has no object of
    // its own, and each step below keeps the two in agreement.
    SceneObject* cur = atRoots ? nullptr : &self;
    std::string_view rest = atRoots ? path.substr(1) : path;
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        // Catches "/" alone, a doubled slash and a trailing one, as in "House/".
        if (step.empty()) return Failure("path '" + std::string(path) + "' has an empty step");
        if (step == "..") {
            if (atRoots) return Failure("path '" + std::string(path) + "' climbs above the scene");
            // The parent of a root is null, which moves the walk to the root level. From the root
            // "House", "../Yard" thus finds its sibling "Yard", while "../.." fails on the second
            // step.
            cur = cur->parent();
            atRoots = cur == nullptr;
        } else if (step != ".") {
            SceneObject* next = nullptr;
            // At most eight digits count as an index, which keeps stoul from overflowing; a longer
            // run is looked up as a name. The index form wins over names, so "#2" means the third
            // child even if some object is called "#2".
            if (step.front() == '#' && step.size() > 1 && step.size() < 10 &&
                step.find_first_not_of("0123456789", 1) == std::string_view::npos) {
                std::size_t index = std::stoul(std::string(step.substr(1)));
                if (atRoots)
                    next = index < b.roots.size() ? b.roots[index] : nullptr;
                else
                    next = cur->child(index);
            } else if (atRoots) {
                // Among objects of the same name the first in order is taken; the others can be
                // reached by their index.
                for (SceneObject* r : b.roots)
                    if (r->name == step) {
                        next = r;
                        break;
                    }
            } else {
                for (const auto& ch : cur->children())
                    if (ch->name == step) {
                        next = ch.get();
                        break;
                    }
            }
            if (!next) return Failure("no object at path '" + std::string(path) + "'");
            cur = next;
            atRoots = false;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    // A path such as "/." or ".." from a root ends at the root level, where there is no object to
    // return.
    if (atRoots) return Failure("path '" + std::string(path) + "' names no object");
    return cur;
}

// The first living component that is of the class or derives from it, so a reference that names a
// base class also finds a derived component.
Component* componentOfClass(const SceneObject& o, const ClassInfo& cls) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

// A reference: a path, {"ref": path}, {"template": name}, either with "component", or null.
Result<Value> referenceValue(const Json& j, SceneObject& owner, Build& b) {
    if (j.is_null()) return Value::none();
    if (j.is_string()) {
        Result<SceneObject*> target = resolvePath(j.get_ref<const std::string&>(), owner, b);
        if (!target) return target.failure();
        return Value::of(Ref<SceneObject>(*target));
    }
    if (!j.is_object()) return Failure(std::string("expected a reference, found ") + jsonKind(j));
    const Json* ref = nullptr;
    const Json* templ = nullptr;
    const Json* component = nullptr;
    for (const auto& [k, v] : j.items()) {
        if (k == "ref")
            ref = &v;
        else if (k == "template")
            templ = &v;
        else if (k == "component")
            component = &v;
        else
            return Failure("unknown key '" + k + "' in a reference");
    }
    // True when both keys are given and also when neither is, so one test refuses both mistakes.
    if ((ref != nullptr) == (templ != nullptr)) return Failure("a reference has either \"ref\" or \"template\"");
    SceneObject* target = nullptr;
    if (ref) {
        if (!ref->is_string()) return Failure("\"ref\" is a path string");
        Result<SceneObject*> found = resolvePath(ref->get_ref<const std::string&>(), owner, b);
        if (!found) return found.failure();
        target = *found;
    } else {
        if (!templ->is_string()) return Failure("\"template\" is a template name");
        // This tests the loader's template source itself: a SceneLoader made with an empty one
        // still reads files that use no templates.
        if (!*b.templates) return Failure("templates cannot be loaded here");
        const std::string& name = templ->get_ref<const std::string&>();
        Result<Ref<SceneObject>> root = (*b.templates)(name);
        // The source may also succeed with a null reference. There is no reason to quote then, so
        // the message falls back to "cannot be loaded".
        if (!root || !*root)
            return Failure("template '" + name +
                           "': " + (root.why().empty() ? std::string("cannot be loaded") : root.why()));
        target = root->get();
    }
    if (!component) return Value::of(Ref<SceneObject>(target));
    if (!component->is_string()) return Failure("\"component\" is a class name");
    const std::string& className = component->get_ref<const std::string&>();
    const ClassInfo* cls = Reflect::find(className);
    // A class that is registered but has no create function is refused like an unknown one, here
    // as in clickTarget and addComponents.
    if (!cls || !cls->create) return Failure("unknown component class '" + className + "'");
    Component* c = componentOfClass(*target, *cls);
    if (!c) return Failure("object '" + target->name + "' has no " + className);
    return Value::ofComponent(Ref<Component>(c));
}

// The file's value for a field of `type`, before coercion.
Result<Value> fieldValue(const TypeDesc& type, const Json& j, SceneObject& owner, Build& b) {
    auto wrong = [&](const std::string& expected) {
        return Failure("expected " + expected + ", found " + jsonKind(j));
    };
    switch (type.kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) return wrong("a bool");
            return Value::of(j.get<bool>());
        case ValueKind::Int: {
            std::int64_t i = 0;
            // Kind and range are tested apart so that 2.5 is reported as "found a float" and a
            // huge whole number as "int out of range".
            if (!j.is_number_integer()) return wrong("an int");
            if (!intOf(j, i)) return Failure("int out of range");
            return Value::ofInt(i);
        }
        case ValueKind::Float: {
            float f = 0;
            // Any JSON number will do, so a file may write 2 for 2.0; the Int case above does not
            // accept 2.0 for 2.
            if (!j.is_number()) return wrong("a float");
            if (!floatOf(j, f)) return Failure("number out of range");
            return Value::of(f);
        }
        case ValueKind::String:
            if (!j.is_string()) return wrong("a string");
            return Value::of(j.get<std::string>());
        case ValueKind::Enum: {
            std::int64_t i = 0;
            // The text or number passes through unchecked here; setFields then hands it to
            // coerceValue together with the field's type.
            if (j.is_string()) return Value::of(j.get<std::string>());
            if (intOf(j, i)) return Value::ofInt(i);
            return wrong("a value of " + type.name());
        }
        case ValueKind::Colour: {
            Colour c;
            if (!colourOf(j, c)) return wrong("a colour [r, g, b, a], each from 0 to 1");
            return Value::of(c);
        }
        case ValueKind::Vec3: {
            Vec3 v;
            if (!vec3Of(j, v)) return wrong("a vector [x, y, z]");
            return Value::of(v);
        }
        case ValueKind::Quat: {
            Vec3 v;
            if (!vec3Of(j, v)) return wrong("a rotation [x, y, z] in degrees");
            // The file gives Euler angles, which become a quaternion here, so the field receives
            // the type it declares.
            return Value::of(Quat::euler(v));
        }
        case ValueKind::Object:
        case ValueKind::Component: return referenceValue(j, owner, b);
        case ValueKind::List: {
            if (!j.is_array()) return wrong("a list");
            std::vector<Value> items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                Result<Value> item = fieldValue(*type.element, j[i], owner, b);
                // Each level of nesting adds its own prefix, so a bad entry in a list of lists
                // reads "item 1: item 0: expected ...".
                if (!item) return Failure("item " + std::to_string(i) + ": " + item.why());
                items.push_back(std::move(*item));
            }
            return Value::ofList(std::move(items));
        }
        case ValueKind::Record: {
            // An object of the record's fields by name; fields it leaves out keep their defaults.
            if (!j.is_object()) return wrong(("an object of " + type.name()).c_str());
            const RecordInfo& info = *type.record;
            // Starts from a full set of defaults whose list runs parallel to info.fields; the keys
            // present then overwrite their own slots by index.
            Value out = info.defaults();
            for (const auto& [k, v] : j.items()) {
                int index = info.indexOf(k);
                if (index < 0) return Failure("unknown field '" + k + "' of " + info.name);
                Result<Value> field = fieldValue(*info.fields[index].type, v, owner, b);
                if (!field) return Failure(k + ": " + field.why());
                out.list[index] = std::move(*field);
            }
            return out;
        }
        case ValueKind::None: break;
    }
    return Failure("this field cannot be set from a file");
}

// Here the JSON spelling alone decides the type, as no field type is at hand: 3 gives an int and
// 3.0 a float. Null, arrays, objects and numbers out of range give false.
bool literalValue(const Json& j, Value& out) {
    std::int64_t i = 0;
    float f = 0;
    if (j.is_boolean())
        out = Value::of(j.get<bool>());
    else if (j.is_number_integer() && intOf(j, i))
        out = Value::ofInt(i);
    else if (j.is_number_float() && floatOf(j, f))
        out = Value::of(f);
    else if (j.is_string())
        out = Value::of(j.get<std::string>());
    else
        return false;
    return true;
}

// Checks a listener completely at load time, so a misspelt object, class or handler is reported
// with the file rather than at the first click. What is kept is the object and the two names, not
// a pointer to the component.
Result<ClickTarget> clickTarget(const Json& j, SceneObject& owner, Build& b) {
    if (!j.is_object()) return Failure("a click target is an object");
    const Json* target = nullptr;
    const Json* component = nullptr;
    const Json* handler = nullptr;
    const Json* args = nullptr;
    for (const auto& [k, v] : j.items()) {
        if (k == "target")
            target = &v;
        else if (k == "component")
            component = &v;
        else if (k == "handler")
            handler = &v;
        else if (k == "args")
            args = &v;
        else
            return Failure("unknown key '" + k + "' in a click target");
    }
    if (!target || !target->is_string()) return Failure("\"target\" is a path string");
    if (!component || !component->is_string()) return Failure("\"component\" is a class name");
    if (!handler || !handler->is_string()) return Failure("\"handler\" is a handler name");
    if (args && !args->is_array()) return Failure("\"args\" is an array");
    Result<SceneObject*> obj = resolvePath(target->get_ref<const std::string&>(), owner, b);
    if (!obj) return obj.failure();
    ClickTarget out;
    out.component = component->get<std::string>();
    out.handler = handler->get<std::string>();
    const ClassInfo* cls = Reflect::find(out.component);
    if (!cls || !cls->create) return Failure("unknown component class '" + out.component + "'");
    int argc = args ? static_cast<int>(args->size()) : 0;
    // The argument count is part of the lookup, so a handler of the right name that takes another
    // number of arguments is reported as missing, with the count in the message.
    const HandlerInfo* h = cls->findHandler(out.handler, argc);
    if (!h)
        return Failure(out.component + " has no handler '" + out.handler + "' taking " + std::to_string(argc) +
                       (argc == 1 ? " argument" : " arguments"));
    if (!componentOfClass(**obj, *cls)) return Failure("object '" + (*obj)->name + "' has no " + out.component);
    for (int i = 0; i < argc; ++i) {
        Value raw;
        if (!literalValue((*args)[static_cast<std::size_t>(i)], raw))
            return Failure("argument " + std::to_string(i) + " is not an int, float, bool or string");
        // Converts the literal to the type the handler declares for that position, so `out.args`
        // holds values already fitted to the handler found above.
        Result<Value> arg = coerceValue(*h->args[static_cast<std::size_t>(i)], raw);
        if (!arg) return Failure("argument " + std::to_string(i) + ": " + arg.why());
        out.args.push_back(std::move(*arg));
    }
    out.target = Ref<SceneObject>(*obj);
    return out;
}

// Goes from the class itself up through its bases, so a setter registered for a derived class is
// found before one registered for its base.
const ClickListFields::Setter* clickSetter(const ClassInfo* cls, std::string_view field) {
    for (; cls; cls = cls->base)
        if (const ClickListFields::Setter* s = ClickListFields::find(cls->name, field)) return s;
    return nullptr;
}

// Applies one component's JSON keys in file order and stops at the first that fails. Fields set
// before that keep their values, which does no harm because the caller then gives up the whole
// tree.
Result<> setFields(const PendingComponent& p, Build& b) {
    SceneObject& owner = p.component->object();
    for (const auto& [key, v] : p.spec->items()) {
        if (key == "type") continue;
        std::string where = p.cls->name + "." + key;
        // Asked before reflection, so a field with a registered setter is handled here and does
        // not reach findField.
        if (const ClickListFields::Setter* setter = clickSetter(p.cls, key)) {
            if (!v.is_array()) return fail(b, &owner, where, "expected a list of click targets");
            std::vector<ClickTarget> list;
            list.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                Result<ClickTarget> target = clickTarget(v[i], owner, b);
                if (!target) return fail(b, &owner, where + "[" + std::to_string(i) + "]", target.why());
                list.push_back(std::move(*target));
            }
            if (Result<> set = (*setter)(*p.component, std::move(list)); !set) return fail(b, &owner, where, set.why());
            continue;
        }
        const FieldInfo* f = p.cls->findField(key);
        if (!f) return fail(b, &owner, where, "unknown field");
        if (f->secret) return fail(b, &owner, where, "a secret field is never set from a file");
        // Two steps: fieldValue reads the JSON according to the field's type and resolves
        // references, then coerceValue fits the result to that type before it is set.
        Result<Value> raw = fieldValue(*f->type, v, owner, b);
        if (!raw) return fail(b, &owner, where, raw.why());
        Result<Value> coerced = coerceValue(*f->type, *raw);
        if (!coerced) return fail(b, &owner, where, coerced.why());
        if (Result<> set = f->set(p.component, *coerced); !set) return fail(b, &owner, where, set.why());
    }
    return {};
}

// First pass for components: creates and attaches them but sets no fields, because their
// references may name objects that have not been made yet.
Result<> addComponents(SceneObject& o, const Json& list, Build& b) {
    if (!list.is_array()) return fail(b, &o, "components", "expected an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& spec = list[i];
        std::string where = "components[" + std::to_string(i) + "]";
        if (!spec.is_object()) return fail(b, &o, where, "expected an object");
        auto type = spec.find("type");
        if (type == spec.end() || !type->is_string()) return fail(b, &o, where, "\"type\" names the class");
        const std::string& className = type->get_ref<const std::string&>();
        const ClassInfo* cls = Reflect::find(className);
        if (!cls || !cls->create) return fail(b, &o, where, "unknown component class '" + className + "'");
        Component& c = o.attach(cls->create());
        // The order of this list is the order in which finish sets fields and later calls
        // onFieldsLoaded. `spec` points into the document, so the JSON must not be copied or
        // changed in between.
        b.components.push_back({&c, cls, &spec});
    }
    return {};
}

Result<> fillObject(SceneObject& o, const Json& j, int depth, Build& b);

Result<> addChildren(SceneObject& o, const Json& list, int depth, Build& b) {
    if (!list.is_array()) return fail(b, &o, "children", "expected an array");
    // Bounds the recursion between this function and fillObject. Roots are at depth 1, so objects
    // at kMaxDepth may still carry an empty list, but not a child.
    if (depth + 1 > SceneLoader::kMaxDepth && !list.empty())
        return fail(b, &o, "children", "nested deeper than " + std::to_string(SceneLoader::kMaxDepth));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The child joins the tree before it is filled, so that an error inside it can already
        // climb to its root for the path.
        SceneObject& child = o.adoptChild(std::make_unique<SceneObject>(indexName(i)));
        if (Result<> filled = fillObject(child, list[i], depth + 1, b); !filled) return filled;
    }
    return {};
}

// `o` is already in its tree, named "#N" until its own name is read, so errors name its path.
Result<> fillObject(SceneObject& o, const Json& j, int depth, Build& b) {
    if (!j.is_object()) return fail(b, &o, "", std::string("an object is a JSON object, found ") + jsonKind(j));
    // The name is read ahead of the other keys wherever it stands in the object, so errors from
    // its children and components show the real name: "/Yard/#0" even when "children" comes before
    // "name".
    auto name = j.find("name");
    if (name != j.end()) {
        if (!name->is_string()) return fail(b, &o, "name", "expected a string");
        o.name = name->get<std::string>();
    } else {
        o.name = "Object";
    }
    for (const auto& [key, v] : j.items()) {
        if (key == "name") continue;
        if (key == "tag") {
            if (!v.is_string()) return fail(b, &o, key, "expected a string");
            o.tag = v.get<std::string>();
        } else if (key == "layer") {
            std::int64_t layer = -1;
            // Strings, floats and integers too large for 64 bits already fail in intOf; the bounds
            // then leave 0 to 31, which fits the cast to int below.
            if (!intOf(v, layer) || layer < 0 || layer > 31) return fail(b, &o, key, "expected an int from 0 to 31");
            o.layer = static_cast<int>(layer);
        } else if (key == "active") {
            if (!v.is_boolean()) return fail(b, &o, key, "expected a bool");
            o.setActive(v.get<bool>());
        } else if (key == "position" || key == "scale" || key == "rotation") {
            Vec3 x;
            if (!vec3Of(v, x)) return fail(b, &o, key, "expected [x, y, z]");
            if (key == "position")
                o.setLocalPosition(x);
            else if (key == "scale")
                o.setLocalScale(x);
            else
                o.setLocalEulerAngles(x);
        } else if (key == "components") {
            if (Result<> added = addComponents(o, v, b); !added) return added;
        } else if (key == "children") {
            if (Result<> added = addChildren(o, v, depth, b); !added) return added;
        } else {
            return fail(b, &o, key, "unknown object key");
        }
    }
    return {};
}

// Second pass, once every object of the file exists: fields (and so references), then tell each
// component its fields are in, only when the whole file is good.
Result<> finish(Build& b) {
    // A separate loop from the one below: onFieldsLoaded may look at other components of the file,
    // and by then all of them have their fields.
    for (const PendingComponent& p : b.components)
        if (Result<> set = setFields(p, b); !set) return set;
    for (const PendingComponent& p : b.components) p.component->onFieldsLoaded();
    return {};
}
}  // namespace

// Assigns new empty values instead of clearing, which would leave the string's buffer allocated.
// The empty text also makes the next sceneDocument call parse again. Must not run while a scene is
// being built, since the pending components point into this document.
void SceneLoader::forgetKeptDocument() {
    kept.text = std::string();
    kept.doc = Json();
}

SceneLoader::SceneLoader(TemplateSource templates) : templates_(std::move(templates)) {}

// Both keys are optional: without "objects" the scene has no roots. `out` owns the trees
// throughout, so each early return destroys whatever was built.
Result<SceneLoader::Scene> SceneLoader::parseScene(std::string_view text, std::string_view fileLabel) {
    Build b;
    b.file = fileLabel;
    b.templates = &templates_;
    Result<const Json*> parsed = sceneDocument(text);
    if (!parsed) return fail(b, nullptr, "", parsed.why());
    const Json* doc = *parsed;
    if (!doc->is_object()) return fail(b, nullptr, "", "a scene file is a JSON object {\"name\", \"objects\"}");
    Scene out;
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") {
            if (!v.is_string()) return fail(b, nullptr, "name", "expected a string");
            out.name = v.get<std::string>();
        } else if (key == "objects") {
            if (!v.is_array()) return fail(b, nullptr, "objects", "expected an array");
            out.roots.reserve(v.size());
            b.roots.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                out.roots.push_back(std::make_unique<SceneObject>(indexName(i)));
                // Listed before it is filled, in step with out.roots, so that "/#N" in a path
                // means the N-th entry of "objects", counted from 0.
                b.roots.push_back(out.roots.back().get());
                if (Result<> filled = fillObject(*out.roots.back(), v[i], 1, b); !filled) return filled.failure();
            }
        } else {
            return fail(b, nullptr, key, "unknown scene key");
        }
    }
    if (Result<> done = finish(b); !done) return done.failure();
    return out;
}

// The document is the root object itself, with no scene wrapper around it. `doc` is a local that
// must outlive finish, because the pending components point into it.
Result<std::unique_ptr<SceneObject>> SceneLoader::parseTemplate(std::string_view text, std::string_view fileLabel) {
    Build b;
    b.file = fileLabel;
    b.templates = &templates_;
    Result<Json> doc = parseJson(text);
    if (!doc) return fail(b, nullptr, "", doc.why());
    auto root = std::make_unique<SceneObject>("#0");
    // As the single root, it is where absolute paths inside the template start: "/Panel/Title"
    // needs the template's root to be named "Panel".
    b.roots.push_back(root.get());
    if (Result<> filled = fillObject(*root, *doc, 1, b); !filled) return filled.failure();
    if (Result<> done = finish(b); !done) return done.failure();
    return root;
}

// Returns the names in file order, or fails at the first bad entry. "level2" passes, "007" is
// refused for being all digits.
Result<std::vector<std::string>> SceneLoader::parseNameList(std::string_view text) {
    Result<Json> doc = parseJson(text);
    if (!doc) return doc.failure();
    if (!doc->is_array()) return Failure("expected an array of scene names");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < doc->size(); ++i) {
        const Json& item = (*doc)[i];
        if (!item.is_string()) return Failure("item " + std::to_string(i) + " is not a name");
        std::string name = item.get<std::string>();
        // The name is a file's under scenes/, and a word of digits would be read as a build index.
        if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
            name.find_first_not_of("0123456789") == std::string::npos)
            return Failure("item " + std::to_string(i) + " '" + name +
                           "' is not a scene name (not empty, not only digits, no '/', '\\' or NUL)");
        // Compares exact text, so names that differ in case alone count as two. The scan over all
        // earlier names grows with the square of the list, which is fine for a short one.
        for (const std::string& seen : names)
            if (seen == name) return Failure("'" + name + "' is listed twice");
        names.push_back(std::move(name));
    }
    return names;
}
