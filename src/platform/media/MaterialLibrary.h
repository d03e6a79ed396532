#pragma once
// The shared materials by name (as assets/materials.json defines them). Renderers that use a shared
// material see every change made to it, so recolouring the chosen car's body material recolours
// every part that wears it. A name never defined gets a plain white material on first use.
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/media/Material.h"

class MaterialLibrary {
public:
    // The one shared instance of that name; the reference stays valid until reset().
    static Material& shared(std::string_view name);
    static const Material* find(std::string_view name);
    // Adds or replaces a definition (and the shared instance's look with it).
    static void define(const Material& material);
    // Defines every material of a materials file ({"materials": [{"name", "colour": [r, g, b, a],
    // "horizonColour", "texture", "emissive"}, ...]}). On bad content nothing is defined and the
    // failure names the file, the entry and why.
    static Result<> loadFile(const std::string& path);
    // Back to the definitions as given to define(): changes made at run time are undone, as at a
    // new start of the app. With `forgetDefinitions`, the library is emptied.
    static void reset(bool forgetDefinitions = false);
};
