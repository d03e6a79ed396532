#pragma once
// How a surface looks: a base colour, an optional texture and an emissive flag (sky materials use a
// second, horizon colour). A plain value: fields of this type name a shared material of the library
// in scene files ("CarRed") and copy its look; the sharing itself lives in MaterialLibrary.
#include <string>
#include <string_view>

#include "platform/core/Colour.h"
#include "platform/core/Reflect.h"

struct Material {
    std::string name;
    Colour colour = Colour::white();
    Colour horizonColour = Colour::white();  // sky materials: colour at the horizon (`colour` is the top)
    std::string texture;                     // a name under assets/, empty for none
    bool emissive = false;

    // A copy of the library's material of that name (an empty name gives a plain default).
    static Material named(std::string_view name);
    bool operator==(const Material&) const = default;
};

template <>
struct ValueTraits<Material> {
    static const TypeDesc* type() { return ValueTraits<std::string>::type(); }
    static Value toValue(const Material& m) { return Value::of(m.name); }
    static Result<Material> fromValue(const Value& v) {
        if (v.kind != ValueKind::String) return Failure("expected a material name");
        return Material::named(v.s);
    }
};
