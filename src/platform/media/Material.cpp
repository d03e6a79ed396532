/*
 * Copies a library material by name, adding it there if unknown.
 */
#include "platform/media/Material.h"

#include "platform/media/MaterialLibrary.h"

Material Material::named(std::string_view name) {
    if (name.empty()) return {};
    return MaterialLibrary::shared(name);
}
