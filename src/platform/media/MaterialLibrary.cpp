#include "platform/media/MaterialLibrary.h"

#include <map>
#include <memory>
#include <string>

namespace {
struct Entry {
    Material definition;
    std::unique_ptr<Material> live;  // stable address for renderers' references
};
std::map<std::string, Entry, std::less<>>& entries() {
    static std::map<std::string, Entry, std::less<>> e;
    return e;
}
}  // namespace

Material& MaterialLibrary::shared(std::string_view name) {
    auto& e = entries();
    auto it = e.find(name);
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
    it->second.definition = material;
    *it->second.live = material;
}

void MaterialLibrary::reset(bool forgetDefinitions) {
    if (forgetDefinitions) {
        entries().clear();
        return;
    }
    for (auto& [name, entry] : entries()) *entry.live = entry.definition;
}
