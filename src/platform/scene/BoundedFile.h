#pragma once
// Reads a content file whole only after its size (and, where the caller checks one, its header)
// says it is what it claims: a file of a gigabyte where a scene or a height map belongs is refused
// before a byte of it is kept, not after it has been read into memory.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

class BoundedFile {
public:
    // How much of the file a header check sees (less when the file is shorter).
    static constexpr std::size_t kHeadBytes = 4096;

    // Why the file is refused from its first bytes and its whole size; empty when it may be read.
    using HeadCheck = std::function<std::string(std::string_view head, std::uintmax_t size)>;

    // The whole of `file`, a regular file of at most `maxBytes`; a refusal names the file.
    static Result<std::string> read(const std::filesystem::path& file, std::uintmax_t maxBytes,
                                    const HeadCheck& checkHead = {});
};
