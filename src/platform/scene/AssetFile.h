#pragma once
// Looking for an asset file under a root: "not there" (the loader tries the next root, or says no
// such asset) is kept apart from "cannot be looked at" (a folder on the way that may not be read),
// which is an error of its own naming the path and why.
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Result.h"

class AssetFile {
public:
    // True for a regular file (through symbolic links); false when nothing is there, or a folder on
    // the way is missing, or it is something else; a failure "cannot read PATH (permission denied)"
    // when the system will not say.
    static Result<bool> isFile(const std::filesystem::path& file);
    // The system's reason as it goes in an error line: "permission denied".
    static std::string reason(std::error_code error);
    static std::string reason(int error) { return reason(std::error_code(error, std::generic_category())); }
};
