/*
 * Holds the preferences in one sorted map, a single typed value to a key. Setters pass the size
 * check first and then overwrite the slot, so setting a key as another type replaces what it held.
 * Typed getters share one lookup that also compares the type.
 */
#include "platform/prefs/MemoryPrefs.h"

MemoryPrefs::Value& MemoryPrefs::slot(std::string_view key) {
    auto it = values_.find(key);
    // The key is copied into a string only when it is new.
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    return it->second;
}

const MemoryPrefs::Value* MemoryPrefs::find(std::string_view key, Type type) const {
    auto it = values_.find(key);
    // A wrong type looks like a missing key: after setInt("a", 5), getFloat("a", 1.5f) gives 1.5.
    return it != values_.end() && it->second.type == type ? &it->second : nullptr;
}

int MemoryPrefs::getInt(std::string_view key, int defaultValue) {
    const Value* v = find(key, Type::Int);
    return v ? v->intValue : defaultValue;
}

float MemoryPrefs::getFloat(std::string_view key, float defaultValue) {
    const Value* v = find(key, Type::Float);
    return v ? v->floatValue : defaultValue;
}

std::string MemoryPrefs::getString(std::string_view key, std::string_view defaultValue) {
    const Value* v = find(key, Type::String);
    return v ? v->stringValue : std::string(defaultValue);
}

bool MemoryPrefs::hasKey(std::string_view key) { return values_.find(key) != values_.end(); }

std::optional<Prefs::Type> MemoryPrefs::typeOf(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second.type;
}

void MemoryPrefs::setInt(std::string_view key, int value) {
    if (!fits(key)) return;
    Value& v = slot(key);
    v.type = Type::Int;
    v.intValue = value;
    // Old text goes, but an old floatValue may stay: it is unreachable while type says Int.
    v.stringValue.clear();
}

void MemoryPrefs::setFloat(std::string_view key, float value) {
    if (!fits(key)) return;
    Value& v = slot(key);
    v.type = Type::Float;
    v.floatValue = value;
    v.stringValue.clear();
}

void MemoryPrefs::setString(std::string_view key, std::string_view value) {
    if (!fits(key, value)) return;
    Value& v = slot(key);
    v.type = Type::String;
    v.stringValue.assign(value);
}

void MemoryPrefs::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> MemoryPrefs::keys() {
    std::vector<std::string> out;
    out.reserve(values_.size());
    // The map's order is already the byte order that keys() promises.
    for (const auto& [key, value] : values_) out.push_back(key);
    return out;
}
