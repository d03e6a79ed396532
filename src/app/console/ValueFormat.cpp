/*
 * Builds the text the console shows for a value. format chooses by kind and calls itself for the
 * items of lists and records, with floats going through formatFloat, strings through quote, and
 * references through objectPath or componentPath. Those two look in the scene to see whether a
 * short form finds the very same object or component, and fall back to an index or a longer path
 * when it does not. A path is therefore true for the scene as it stands at the call.
 */
#include "app/console/ValueFormat.h"

#include <charconv>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

std::string ValueFormat::formatFloat(float value) {
    char buf[64];
    // to_chars without a precision gives the shortest text that reads back as the same float: 0.1f
    // gives 0.1, while 3.0f gives 3 and needs the suffix below. The letters in the search set
    // leave 1e+20, inf and nan as they are.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    std::string text(buf, res.ptr);
    // A float always shows it is one, so that it reads back as a float.
    if (text.find_first_of(".eninf") == std::string::npos) text += ".0";
    return text;
}

std::string ValueFormat::quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    out += '"';
    return out;
}

bool ValueFormat::isPlainName(std::string_view name) {
    // A leading # would read as an index, and the characters below separate path steps or end a
    // word.
    if (name.empty() || name.front() == '#') return false;
    return name.find_first_of(" \t./:[]\"") == std::string_view::npos;
}

std::string ValueFormat::objectPath(const SceneObject& object) {
    if (object.isTemplateAsset()) {
        const SceneObject* root = &object;
        while (root->parent()) root = root->parent();
        // The text names the topmost parent, so each object inside one template prints alike.
        return "<template " + root->name + ">";
    }
    std::string path;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        std::string segment;
        if (const SceneObject* p = o->parent()) {
            const auto& kids = p->children();
            std::size_t index = 0;
            const SceneObject* firstNamed = nullptr;
            for (std::size_t i = 0; i < kids.size(); ++i) {
                // The index counts destroyed siblings, while the name search passes over them.
                // With two live children named Crate at 0 and 1, the first prints as Crate and the
                // second as #1.
                if (kids[i].get() == o) index = i;
                if (!firstNamed && !kids[i]->isDestroyed() && kids[i]->name == o->name) firstNamed = kids[i].get();
            }
            segment = isPlainName(o->name) && firstNamed == o ? o->name : fmt::format("#{}", index);
        } else {
            std::size_t index = 0;
            bool found = false;
            if (Engine::exists()) {
                const Engine& e = Engine::get();
                // rootAt is read until it gives null; a root it does not list, or any root when no
                // engine exists, ends up as <name>.
                for (std::size_t i = 0; SceneObject* r = e.rootAt(i); ++i)
                    if (r == o) {
                        index = i;
                        found = true;
                        break;
                    }
                if (found && isPlainName(o->name) && e.findRoot(o->name) == o) segment = o->name;
            }
            if (segment.empty()) segment = found ? fmt::format("#{}", index) : fmt::format("<{}>", o->name);
        }
        // The walk goes from the object up to its root, so each segment is put in front: /Lamp
        // first, then /House/Lamp.
        path.insert(0, segment);
        path.insert(0, 1, '/');
    }
    return path;
}

std::string ValueFormat::componentPath(const Component& component) {
    const ClassInfo& cls = component.classInfo();
    if (Engine::exists() && Engine::get().findSingle(cls, true).get() == &component) return "@" + cls.name;
    return objectPath(component.object()) + ":" + cls.name;
}

std::string ValueFormat::format(const Value& v) {
    switch (v.kind) {
        case ValueKind::None: return "none";
        case ValueKind::Bool: return v.b ? "true" : "false";
        case ValueKind::Int: return std::to_string(v.i);
        case ValueKind::Float: return formatFloat(v.f);
        case ValueKind::String: return quote(v.s);
        case ValueKind::Enum:
            // A number with no name in the enum, or a value without enum info, prints as the
            // number.
            if (v.enumInfo)
                if (const std::string* n = v.enumInfo->nameOf(v.i)) return *n;
            return std::to_string(v.i);
        case ValueKind::Colour:
            return fmt::format("({},{},{},{})", formatFloat(v.colour.r), formatFloat(v.colour.g),
                               formatFloat(v.colour.b), formatFloat(v.colour.a));
        case ValueKind::Vec3:
            return fmt::format("({},{},{})", formatFloat(v.vec.x), formatFloat(v.vec.y), formatFloat(v.vec.z));
        case ValueKind::Quat: {
            Vec3 e = v.quat.eulerAngles();
            return fmt::format("({},{},{})", formatFloat(e.x), formatFloat(e.y), formatFloat(e.z));
        }
        case ValueKind::Object: {
            const SceneObject* o = v.object.get();
            return o ? objectPath(*o) : "none";
        }
        case ValueKind::Component: {
            const Component* c = v.component.get();
            return c ? componentPath(*c) : "none";
        }
        case ValueKind::List: {
            std::string out = "[";
            for (std::size_t i = 0; i < v.list.size(); ++i) {
                if (i) out += ",";
                out += format(v.list[i]);
            }
            return out + "]";
        }
        case ValueKind::Record: {
            // Field by field, as a scene file writes it.
            std::string out = "{";
            for (std::size_t i = 0; i < v.list.size(); ++i) {
                if (i) out += ",";
                // Item i belongs to field i; an item beyond the known fields is printed without a
                // name.
                if (v.recordInfo && i < v.recordInfo->fields.size()) out += v.recordInfo->fields[i].name + "=";
                out += format(v.list[i]);
            }
            return out + "}";
        }
    }
    return "none";
}
