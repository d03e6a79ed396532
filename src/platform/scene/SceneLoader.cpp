#include "platform/scene/SceneLoader.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflect.h"
#include "platform/scene/ClickListFields.h"

namespace {
// Ordered, so fields are set and errors found in the order the file gives them.
using Json = nlohmann::ordered_json;

// Only run once a parse has failed, to say where and why: the DOM parse without exceptions
// reports nothing but the failure itself.
struct SyntaxErrorProbe : Json::json_sax_t {
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(Json::number_integer_t) override { return true; }
    bool number_unsigned(Json::number_unsigned_t) override { return true; }
    bool number_float(Json::number_float_t, const Json::string_t&) override { return true; }
    bool string(Json::string_t&) override { return true; }
    bool binary(Json::binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(Json::string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override {
        std::string_view what = ex.what();
        std::size_t tagEnd = what.find("] ");  // drop the library's "[json.exception...]" prefix
        message = tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2);
        return false;
    }
};

bool parseJson(std::string_view text, Json& out, std::string& why) {
    out = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (!out.is_discarded()) return true;
    SyntaxErrorProbe probe;
    Json::sax_parse(text.begin(), text.end(), &probe, nlohmann::detail::input_format_t::json, /*strict=*/true);
    why = "malformed JSON: " + (probe.message.empty() ? std::string("syntax error") : probe.message);
    return false;
}

struct PendingComponent {
    Component* component;
    const ClassInfo* cls;
    const Json* spec;
};

// One file's build: the trees made so far, the components whose fields wait for the whole file,
// and the first error.
struct Build {
    std::string_view file;
    const SceneLoader::TemplateSource* templates = nullptr;
    std::vector<SceneObject*> roots;
    std::vector<PendingComponent> components;
    std::string error;
};

// The name an object carries until its own is read, so an error before then still has a path.
std::string indexName(std::size_t i) { return fmt::format("#{}", i); }

std::string objectPath(const SceneObject* o) {
    std::string path;
    for (; o; o = o->parent()) path.insert(0, "/" + o->name);
    return path;
}

bool fail(Build& b, const SceneObject* at, std::string_view where, std::string_view why) {
    b.error = std::string(b.file) + ": ";
    if (at) b.error += objectPath(at) + ": ";
    if (!where.empty()) b.error += std::string(where) + ": ";
    b.error += why;
    return false;
}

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

bool floatOf(const Json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(FLT_MAX)) return false;
    out = static_cast<float>(d);
    return true;
}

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

bool colourOf(const Json& j, Colour& out) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return false;
        out.a = 1;
        return floatOf(j[0], out.r) && floatOf(j[1], out.g) && floatOf(j[2], out.b) &&
               (j.size() == 3 || floatOf(j[3], out.a));
    }
    if (!j.is_object()) return false;
    bool r = false, g = false, bl = false;
    out.a = 1;
    for (const auto& [k, v] : j.items()) {
        bool ok = false;
        if (k == "r")
            ok = r = floatOf(v, out.r);
        else if (k == "g")
            ok = g = floatOf(v, out.g);
        else if (k == "b")
            ok = bl = floatOf(v, out.b);
        else if (k == "a")
            ok = floatOf(v, out.a);
        if (!ok) return false;
    }
    return r && g && bl;
}

// Walks a path: "/" starts at the file's roots, anything else at `self`; "#N" is child N, ".."
// the parent (from a root, the roots themselves), "." stays put.
SceneObject* resolvePath(std::string_view path, SceneObject& self, const Build& b, std::string& why) {
    if (path.empty()) {
        why = "empty path";
        return nullptr;
    }
    bool atRoots = path.front() == '/';
    SceneObject* cur = atRoots ? nullptr : &self;
    std::string_view rest = atRoots ? path.substr(1) : path;
    while (true) {
        std::size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        if (step.empty()) {
            why = "path '" + std::string(path) + "' has an empty step";
            return nullptr;
        }
        if (step == "..") {
            if (atRoots) {
                why = "path '" + std::string(path) + "' climbs above the scene";
                return nullptr;
            }
            cur = cur->parent();
            atRoots = cur == nullptr;
        } else if (step != ".") {
            SceneObject* next = nullptr;
            if (step.front() == '#' && step.size() > 1 && step.size() < 10 &&
                step.find_first_not_of("0123456789", 1) == std::string_view::npos) {
                std::size_t index = std::stoul(std::string(step.substr(1)));
                if (atRoots)
                    next = index < b.roots.size() ? b.roots[index] : nullptr;
                else
                    next = cur->child(index);
            } else if (atRoots) {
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
            if (!next) {
                why = "no object at path '" + std::string(path) + "'";
                return nullptr;
            }
            cur = next;
            atRoots = false;
        }
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    if (atRoots) {
        why = "path '" + std::string(path) + "' names no object";
        return nullptr;
    }
    return cur;
}

Component* componentOfClass(const SceneObject& o, const ClassInfo& cls) {
    for (const auto& c : o.components())
        if (!c->isDestroyed() && c->classInfo().isA(cls)) return c.get();
    return nullptr;
}

// A reference: a path, {"ref": path}, {"template": name}, either with "component", or null.
bool referenceValue(const Json& j, SceneObject& owner, Build& b, Value& out, std::string& why) {
    if (j.is_null()) {
        out = Value::none();
        return true;
    }
    SceneObject* target = nullptr;
    if (j.is_string()) {
        target = resolvePath(j.get_ref<const std::string&>(), owner, b, why);
        if (!target) return false;
        out = Value::of(Ref<SceneObject>(target));
        return true;
    }
    if (!j.is_object()) {
        why = std::string("expected a reference, found ") + jsonKind(j);
        return false;
    }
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
        else {
            why = "unknown key '" + k + "' in a reference";
            return false;
        }
    }
    if ((ref != nullptr) == (templ != nullptr)) {
        why = "a reference has either \"ref\" or \"template\"";
        return false;
    }
    if (ref) {
        if (!ref->is_string()) {
            why = "\"ref\" is a path string";
            return false;
        }
        target = resolvePath(ref->get_ref<const std::string&>(), owner, b, why);
        if (!target) return false;
    } else {
        if (!templ->is_string()) {
            why = "\"template\" is a template name";
            return false;
        }
        if (!*b.templates) {
            why = "templates cannot be loaded here";
            return false;
        }
        const std::string& name = templ->get_ref<const std::string&>();
        std::string templError;
        Ref<SceneObject> root = (*b.templates)(name, templError);
        if (!root) {
            why = "template '" + name + "': " + (templError.empty() ? std::string("cannot be loaded") : templError);
            return false;
        }
        target = root.get();
    }
    if (!component) {
        out = Value::of(Ref<SceneObject>(target));
        return true;
    }
    if (!component->is_string()) {
        why = "\"component\" is a class name";
        return false;
    }
    const std::string& className = component->get_ref<const std::string&>();
    const ClassInfo* cls = Reflect::find(className);
    if (!cls || !cls->create) {
        why = "unknown component class '" + className + "'";
        return false;
    }
    Component* c = componentOfClass(*target, *cls);
    if (!c) {
        why = "object '" + target->name + "' has no " + className;
        return false;
    }
    out = Value::ofComponent(Ref<Component>(c));
    return true;
}

// The file's value for a field of `type`, before coercion.
bool fieldValue(const TypeDesc& type, const Json& j, SceneObject& owner, Build& b, Value& out, std::string& why) {
    auto wrong = [&](const char* expected) {
        why = std::string("expected ") + expected + ", found " + jsonKind(j);
        return false;
    };
    switch (type.kind) {
        case ValueKind::Bool:
            if (!j.is_boolean()) return wrong("a bool");
            out = Value::of(j.get<bool>());
            return true;
        case ValueKind::Int: {
            std::int64_t i = 0;
            if (!j.is_number_integer()) return wrong("an int");
            if (!intOf(j, i)) return why = "int out of range", false;
            out = Value::ofInt(i);
            return true;
        }
        case ValueKind::Float: {
            float f = 0;
            if (!j.is_number()) return wrong("a float");
            if (!floatOf(j, f)) return why = "number out of range", false;
            out = Value::of(f);
            return true;
        }
        case ValueKind::String:
            if (!j.is_string()) return wrong("a string");
            out = Value::of(j.get<std::string>());
            return true;
        case ValueKind::Enum: {
            std::int64_t i = 0;
            if (j.is_string())
                out = Value::of(j.get<std::string>());
            else if (intOf(j, i))
                out = Value::ofInt(i);
            else
                return wrong(("a value of " + type.name()).c_str());
            return true;
        }
        case ValueKind::Colour: {
            Colour c;
            if (!colourOf(j, c)) return wrong("a colour [r, g, b, a]");
            out = Value::of(c);
            return true;
        }
        case ValueKind::Vec3: {
            Vec3 v;
            if (!vec3Of(j, v)) return wrong("a vector [x, y, z]");
            out = Value::of(v);
            return true;
        }
        case ValueKind::Quat: {
            Vec3 v;
            if (!vec3Of(j, v)) return wrong("a rotation [x, y, z] in degrees");
            out = Value::of(Quat::euler(v));
            return true;
        }
        case ValueKind::Object:
        case ValueKind::Component: return referenceValue(j, owner, b, out, why);
        case ValueKind::List: {
            if (!j.is_array()) return wrong("a list");
            std::vector<Value> items(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                if (!fieldValue(*type.element, j[i], owner, b, items[i], why)) {
                    why = "item " + std::to_string(i) + ": " + why;
                    return false;
                }
            out = Value::ofList(std::move(items));
            return true;
        }
        case ValueKind::Record: {
            // An object of the record's fields by name; fields it leaves out keep their defaults.
            if (!j.is_object()) return wrong(("an object of " + type.name()).c_str());
            const RecordInfo& info = *type.record;
            out = info.defaults();
            for (const auto& [k, v] : j.items()) {
                int index = info.indexOf(k);
                if (index < 0) {
                    why = "unknown field '" + k + "' of " + info.name;
                    return false;
                }
                if (!fieldValue(*info.fields[index].type, v, owner, b, out.list[index], why)) {
                    why = k + ": " + why;
                    return false;
                }
            }
            return true;
        }
        case ValueKind::None: break;
    }
    why = "this field cannot be set from a file";
    return false;
}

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

bool clickTarget(const Json& j, SceneObject& owner, Build& b, ClickTarget& out, std::string& why) {
    if (!j.is_object()) return why = "a click target is an object", false;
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
            return why = "unknown key '" + k + "' in a click target", false;
    }
    if (!target || !target->is_string()) return why = "\"target\" is a path string", false;
    if (!component || !component->is_string()) return why = "\"component\" is a class name", false;
    if (!handler || !handler->is_string()) return why = "\"handler\" is a handler name", false;
    if (args && !args->is_array()) return why = "\"args\" is an array", false;
    SceneObject* obj = resolvePath(target->get_ref<const std::string&>(), owner, b, why);
    if (!obj) return false;
    out.component = component->get<std::string>();
    out.handler = handler->get<std::string>();
    const ClassInfo* cls = Reflect::find(out.component);
    if (!cls || !cls->create) return why = "unknown component class '" + out.component + "'", false;
    int argc = args ? static_cast<int>(args->size()) : 0;
    const HandlerInfo* h = cls->findHandler(out.handler, argc);
    if (!h)
        return why = out.component + " has no handler '" + out.handler + "' taking " + std::to_string(argc) +
                     (argc == 1 ? " argument" : " arguments"),
               false;
    if (!componentOfClass(*obj, *cls)) return why = "object '" + obj->name + "' has no " + out.component, false;
    for (int i = 0; i < argc; ++i) {
        Value raw;
        if (!literalValue((*args)[static_cast<std::size_t>(i)], raw))
            return why = "argument " + std::to_string(i) + " is not an int, float, bool or string", false;
        Result<Value> arg = coerceValue(*h->args[static_cast<std::size_t>(i)], raw);
        if (!arg) return why = "argument " + std::to_string(i) + ": " + arg.why(), false;
        out.args.push_back(std::move(*arg));
    }
    out.target = Ref<SceneObject>(obj);
    return true;
}

const ClickListFields::Setter* clickSetter(const ClassInfo* cls, std::string_view field) {
    for (; cls; cls = cls->base)
        if (const ClickListFields::Setter* s = ClickListFields::find(cls->name, field)) return s;
    return nullptr;
}

bool setFields(const PendingComponent& p, Build& b) {
    SceneObject& owner = p.component->object();
    for (const auto& [key, v] : p.spec->items()) {
        if (key == "type") continue;
        std::string where = p.cls->name + "." + key;
        std::string why;
        if (const ClickListFields::Setter* setter = clickSetter(p.cls, key)) {
            if (!v.is_array()) return fail(b, &owner, where, "expected a list of click targets");
            std::vector<ClickTarget> list(v.size());
            for (std::size_t i = 0; i < v.size(); ++i)
                if (!clickTarget(v[i], owner, b, list[i], why))
                    return fail(b, &owner, where + "[" + std::to_string(i) + "]", why);
            if (Result<> set = (*setter)(*p.component, std::move(list)); !set) return fail(b, &owner, where, set.why());
            continue;
        }
        const FieldInfo* f = p.cls->findField(key);
        if (!f) return fail(b, &owner, where, "unknown field");
        if (f->secret) return fail(b, &owner, where, "a secret field is never set from a file");
        Value raw;
        if (!fieldValue(*f->type, v, owner, b, raw, why)) return fail(b, &owner, where, why);
        Result<Value> coerced = coerceValue(*f->type, raw);
        if (!coerced) return fail(b, &owner, where, coerced.why());
        if (Result<> set = f->set(p.component, *coerced); !set) return fail(b, &owner, where, set.why());
    }
    return true;
}

bool addComponents(SceneObject& o, const Json& list, Build& b) {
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
        b.components.push_back({&c, cls, &spec});
    }
    return true;
}

bool fillObject(SceneObject& o, const Json& j, int depth, Build& b);

bool addChildren(SceneObject& o, const Json& list, int depth, Build& b) {
    if (!list.is_array()) return fail(b, &o, "children", "expected an array");
    if (depth + 1 > SceneLoader::kMaxDepth && !list.empty())
        return fail(b, &o, "children", "nested deeper than " + std::to_string(SceneLoader::kMaxDepth));
    for (std::size_t i = 0; i < list.size(); ++i) {
        SceneObject& child = o.adoptChild(std::make_unique<SceneObject>(indexName(i)));
        if (!fillObject(child, list[i], depth + 1, b)) return false;
    }
    return true;
}

// `o` is already in its tree, named "#N" until its own name is read, so errors name its path.
bool fillObject(SceneObject& o, const Json& j, int depth, Build& b) {
    if (!j.is_object()) return fail(b, &o, "", std::string("an object is a JSON object, found ") + jsonKind(j));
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
            if (!addComponents(o, v, b)) return false;
        } else if (key == "children") {
            if (!addChildren(o, v, depth, b)) return false;
        } else {
            return fail(b, &o, key, "unknown object key");
        }
    }
    return true;
}

// Second pass, once every object of the file exists: fields (and so references), then tell each
// component its fields are in, only when the whole file is good.
bool finish(Build& b) {
    for (const PendingComponent& p : b.components)
        if (!setFields(p, b)) return false;
    for (const PendingComponent& p : b.components) p.component->onFieldsLoaded();
    return true;
}
}  // namespace

SceneLoader::SceneLoader(TemplateSource templates) : templates_(std::move(templates)) {}

bool SceneLoader::parseScene(std::string_view text, std::string_view fileLabel, Scene& out) {
    out = {};
    error_.clear();
    Build b;
    b.file = fileLabel;
    b.templates = &templates_;
    Json doc;
    std::string why;
    bool ok = parseJson(text, doc, why) || fail(b, nullptr, "", why);
    if (ok && !doc.is_object()) ok = fail(b, nullptr, "", "a scene file is a JSON object {\"name\", \"objects\"}");
    for (auto it = doc.begin(); ok && it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        if (key == "name") {
            if (!v.is_string())
                ok = fail(b, nullptr, "name", "expected a string");
            else
                out.name = v.get<std::string>();
        } else if (key == "objects") {
            if (!v.is_array()) {
                ok = fail(b, nullptr, "objects", "expected an array");
                break;
            }
            out.roots.reserve(v.size());
            b.roots.reserve(v.size());
            for (std::size_t i = 0; ok && i < v.size(); ++i) {
                out.roots.push_back(std::make_unique<SceneObject>(indexName(i)));
                b.roots.push_back(out.roots.back().get());
                ok = fillObject(*out.roots.back(), v[i], 1, b);
            }
        } else {
            ok = fail(b, nullptr, key, "unknown scene key");
        }
    }
    if (ok) ok = finish(b);
    if (!ok) {
        out = {};
        error_ = std::move(b.error);
    }
    return ok;
}

std::unique_ptr<SceneObject> SceneLoader::parseTemplate(std::string_view text, std::string_view fileLabel) {
    error_.clear();
    Build b;
    b.file = fileLabel;
    b.templates = &templates_;
    Json doc;
    std::string why;
    if (!parseJson(text, doc, why)) {
        fail(b, nullptr, "", why);
        error_ = std::move(b.error);
        return nullptr;
    }
    auto root = std::make_unique<SceneObject>("#0");
    b.roots.push_back(root.get());
    if (!fillObject(*root, doc, 1, b) || !finish(b)) {
        error_ = std::move(b.error);
        return nullptr;
    }
    return root;
}

bool SceneLoader::parseNameList(std::string_view text, std::vector<std::string>& out, std::string& error) {
    out.clear();
    Json doc;
    if (!parseJson(text, doc, error)) return false;
    if (!doc.is_array()) return error = "expected an array of scene names", false;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (!doc[i].is_string()) return out.clear(), error = "item " + std::to_string(i) + " is not a name", false;
        std::string name = doc[i].get<std::string>();
        for (const std::string& seen : out)
            if (seen == name) return out.clear(), error = "'" + name + "' is listed twice", false;
        out.push_back(std::move(name));
    }
    return true;
}
