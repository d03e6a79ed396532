/*
 * Words load failures: the path to the entry being read, and the library's message.
 */
#include "platform/core/JsonAsset.h"

std::string JsonAsset::where(const std::vector<Level>& levels) {
    std::string path;
    // Stops before the innermost level, whose place its parents already give: "objects", then one
    // item read, gives "objects[0]".
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        if (levels[i].array)
            path += "[" + std::to_string(levels[i].items - 1) + "]";
        else
            path += (path.empty() ? "" : ".") + levels[i].key;
    }
    return path;
}

std::string JsonAsset::syntaxError(const std::exception& error) {
    std::string_view what = error.what();
    std::size_t tagEnd = what.find("] ");  // drop the library's "[json.exception...]" prefix
    return std::string(tagEnd == std::string_view::npos ? what : what.substr(tagEnd + 2));
}
