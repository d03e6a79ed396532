/*
 * Holds what the stores share: the nesting of transactions, the size limits, the console's listing
 * and the store in current use. A store supplies the typed reads and writes, and may hook the
 * outermost begin and commit.
 */
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/MemoryPrefs.h"

namespace {
std::unique_ptr<Prefs>& currentSlot() {
    static std::unique_ptr<Prefs> store;
    return store;
}
}  // namespace

std::vector<Prefs::Entry> Prefs::entries() {
    std::vector<Entry> out;
    // The list is this loop's own, so its keys can be moved out once the reads are done.
    for (std::string& key : keys()) {
        std::optional<Type> type = typeOf(key);
        // A key deleted by another store between the two reads is simply left out.
        if (!type) continue;
        std::string text;
        switch (*type) {
            case Type::Int: text = fmt::format("{}", getInt(key)); break;
            case Type::Float: text = fmt::format("{}", getFloat(key)); break;
            case Type::String: text = getString(key); break;
        }
        out.push_back({std::move(key), *type, std::move(text)});
    }
    return out;
}

void Prefs::begin() {
    // With begin, begin, commit, commit the depth runs 1, 2, 1, 0: only the first and last calls
    // reach the store.
    if (depth_++ == 0) beginWrites();
}

void Prefs::commit() {
    // An unmatched commit is ignored, which keeps the depth from going negative.
    if (depth_ == 0) return;
    if (--depth_ == 0) commitWrites();
}

std::string_view Prefs::typeName(Type type) {
    switch (type) {
        case Type::Int: return "int";
        case Type::Float: return "float";
        case Type::String: return "string";
    }
    return "int";
}

std::string Prefs::oversized(std::string_view key, std::string_view value) {
    // Checked first, so the message about a value can quote the key whole.
    if (key.size() > kMaxKeyBytes)
        return fmt::format("a key of {} bytes starting '{}' (a key is at most {})", key.size(), key.substr(0, 32),
                           kMaxKeyBytes);
    if (value.size() > kMaxValueBytes)
        return fmt::format("'{}': a value of {} bytes (a stored value is at most {})", key, value.size(),
                           kMaxValueBytes);
    return {};
}

bool Prefs::fits(std::string_view key, std::string_view value) {
    std::string why = oversized(key, value);
    if (why.empty()) return true;
    Log::errorf("prefs: cannot store {}; the store is left as it was", why);
    return false;
}

Prefs& Prefs::current() {
    std::unique_ptr<Prefs>& store = currentSlot();
    if (!store) store = std::make_unique<MemoryPrefs>();
    return *store;
}

// The old store is destroyed here, so no reference from current() and no open Transaction may
// outlast this call.
void Prefs::setCurrent(std::unique_ptr<Prefs> store) { currentSlot() = std::move(store); }
