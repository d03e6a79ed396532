/*
 * Keeps one process-wide map from class and field name to setter, built on first use so add() can
 * run from other files' static initialisers; find() matches the exact pair, without walking up
 * base classes.
 */
#include "platform/scene/ClickListFields.h"

#include <map>

namespace {
std::map<std::pair<std::string, std::string>, ClickListFields::Setter, std::less<>>& table() {
    static std::map<std::pair<std::string, std::string>, ClickListFields::Setter, std::less<>> t;
    return t;
}
}  // namespace

void ClickListFields::add(std::string className, std::string field, Setter setter) {
    table()[{std::move(className), std::move(field)}] = std::move(setter);
}

const ClickListFields::Setter* ClickListFields::find(std::string_view className, std::string_view field) {
    auto it = table().find(std::pair<std::string, std::string>(className, field));
    return it == table().end() ? nullptr : &it->second;
}
