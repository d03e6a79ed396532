#pragma once
// Writes a file whole or not at all: the bytes go to a file beside it, every write and the close are
// checked, and only a complete file takes the name (a full disk never leaves half a picture, and an
// older file of that name stays as it was). A name that is not a regular file (a device such as
// /dev/stdout, a pipe) is written straight to, still checking every write.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Result.h"

class AtomicFile {
public:
    // The failure says which file and why ("cannot write f.png: No space left on device").
    static Result<> write(const std::string& path, const std::uint8_t* data, std::size_t size);
};
