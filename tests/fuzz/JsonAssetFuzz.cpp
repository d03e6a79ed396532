// Asset JSON of any bytes: the quick reader reads exactly what the JSON library reads, to the same
// document, and what it gives up on the library answers for.
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzTargets.h"
#include "platform/core/JsonAsset.h"
#include "platform/core/JsonReader.h"

namespace {
template <class Json>
void compare(std::string_view text) {
    Json fast;
    const bool read = JsonReader<Json>(text).read(fast);
    Result<Json> library = JsonAsset::parseByLibrary<Json>(text);
    if (read && !library.ok()) FuzzTargets::broken("the quick reader takes only what the library takes");
    if (read && !JsonReader<Json>::same(fast, *library)) FuzzTargets::broken("the quick reader reads the same document");
    Result<Json> asset = JsonAsset::parse<Json>(text);
    if (asset.ok() != library.ok() || (!asset.ok() && asset.why() != library.why()))
        FuzzTargets::broken("an asset's JSON is refused with the library's message");
}

void run(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    compare<nlohmann::json>(text);
    compare<nlohmann::ordered_json>(text);
}

FuzzTargets::Add add("json_asset", run);
}  // namespace
