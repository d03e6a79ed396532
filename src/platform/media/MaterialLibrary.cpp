/*
 * Keeps one shared instance for each material name, next to the definition it can be put back to.
 * A materials file is parsed into a list and checked whole before its entries go through define(),
 * which writes both the definition and the live instance. Game code then reads and changes the
 * live one through shared(), and reset() copies the definitions back over it. A single map,
 * created on first use, holds the state for all these calls.
 */
#include "platform/media/MaterialLibrary.h"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/JsonAsset.h"
#include "platform/scene/AssetFile.h"

namespace {
struct Entry {
    Material definition;
    std::unique_ptr<Material> live;  // stable address for renderers' references
};
// The transparent comparator lets find() search by string_view without building a string.
std::map<std::string, Entry, std::less<>>& entries() {
    static std::map<std::string, Entry, std::less<>> e;
    return e;
}
bool colourOf(const nlohmann::json& j, Colour& out) {
    if (!j.is_array() || j.size() < 3 || j.size() > 4) return false;
    // Alpha starts at 1, so [0.5, 0, 0] comes out as (0.5, 0, 0, 1). `out` is written only once
    // each channel has passed.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        // Each channel runs from 0 to 1.
        if (!j[i].is_number()) return false;
        double d = j[i].get<double>();
        if (!std::isfinite(d) || d < 0 || d > 1) return false;
        c[i] = static_cast<float>(d);
    }
    out = Colour{c[0], c[1], c[2], c[3]};
    return true;
}

// One entry of a materials file.
Result<Material> materialOf(const nlohmann::json& j) {
    if (!j.is_object()) return Failure("expected an object");
    Material out;
    for (const auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string() || v.get_ref<const std::string&>().empty())
                return Failure("\"name\" is a non-empty string");
            out.name = v.get<std::string>();
        } else if (key == "colour" || key == "horizonColour") {
            if (!colourOf(v, key == "colour" ? out.colour : out.horizonColour))
                return Failure("\"" + key + "\" is [r, g, b] or [r, g, b, a], each from 0 to 1");
        } else if (key == "texture") {
            if (!v.is_string()) return Failure("\"texture\" is a string");
            out.texture = v.get<std::string>();
        } else if (key == "emissive") {
            if (!v.is_boolean()) return Failure("\"emissive\" is a bool");
            out.emissive = v.get<bool>();
        } else {
            // An unknown key fails the entry, so a misspelt "color" is reported and not silently
            // left white.
            return Failure("unknown key '" + key + "'");
        }
    }
    if (out.name.empty()) return Failure("has no \"name\"");
    return out;
}
}  // namespace

Result<> MaterialLibrary::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // errno still has to be the one left by the open, so nothing may come between the two.
    if (!in) return Failure(path + ": cannot be read (" + AssetFile::reason(errno) + ")");
    std::stringstream text;
    text << in.rdbuf();
    Result<nlohmann::json> parsedDoc = JsonAsset::parse<nlohmann::json>(text.str());
    if (!parsedDoc) return Failure(path + ": " + parsedDoc.why());
    const nlohmann::json& doc = *parsedDoc;
    auto list = doc.is_object() ? doc.find("materials") : doc.end();
    if (list == doc.end() || !list->is_array()) return Failure(path + ": expected {\"materials\": [...]}");
    // All or nothing: a file with one bad entry leaves the library as it was.
    std::vector<Material> parsed;
    // Catches repeats within this file only; a name the library already has is replaced by
    // define().
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < list->size(); ++i) {
        Result<Material> m = materialOf((*list)[i]);
        const std::string where = path + ": materials[" + std::to_string(i) + "]: ";
        if (!m) return Failure(where + m.why());
        if (!names.insert(m->name).second) return Failure(where + "a second material named '" + m->name + "'");
        parsed.push_back(std::move(*m));
    }
    for (const Material& m : parsed) define(m);
    return {};
}

Material& MaterialLibrary::shared(std::string_view name) {
    auto& e = entries();
    auto it = e.find(name);
    // The plain default is stored as the definition too, so reset() turns a recoloured undefined
    // name back to white.
    if (it == e.end()) {
        Material m;
        m.name = std::string(name);
        it = e.emplace(m.name, Entry{m, std::make_unique<Material>(m)}).first;
    }
    return *it->second.live;
}

const Material* MaterialLibrary::find(std::string_view name) {
    auto& e = entries();
    auto it = e.find(name);
    return it == e.end() ? nullptr : it->second.live.get();
}

void MaterialLibrary::define(const Material& material) {
    auto& e = entries();
    auto it = e.find(material.name);
    if (it == e.end()) {
        e.emplace(material.name, Entry{material, std::make_unique<Material>(material)});
        return;
    }
    // Both are assigned in place: replacing the live pointer would leave references handed out by
    // shared() dangling.
    it->second.definition = material;
    *it->second.live = material;
}

void MaterialLibrary::reset(bool forgetDefinitions) {
    if (forgetDefinitions) {
        // Destroys the live instances, so references and pointers from shared() and find() must
        // not be used afterwards.
        entries().clear();
        return;
    }
    // Copies into the existing instances, so references held by callers stay good and see the
    // restored look.
    for (auto& [name, entry] : entries()) *entry.live = entry.definition;
}
